// The real host running the jukebox headless: A plays the selected song through the
// system's music service (the capture turns from silence to music), the screen follows
// the song's rows, C stops it, and a song further down the list plays after the cursor
// moves there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DemoDevice.h"
#include "HostProcess.h"
#include "Screenshot.h"
#include "TestSupport.h"
#include "WavFile.h"

using namespace tave2e;

namespace {

namespace fs = std::filesystem;

// Idle turns last 20 ms (the descriptor's Sleep); the device plays 8000 frames a second.
constexpr int SAMPLES_PER_TURN = 8000 * 20 / 1000;
// The device queues two buffers of 400 frames: sound follows a key within this many turns.
constexpr int LATENCY_TURNS = 10;

constexpr int PLAY_TURN = 20;
constexpr int STOP_TURN = 150;
constexpr int NEXT_TURN = 200;  // cursor down twice, then A: the third song
constexpr int END_TURN = 320;

// The status lines under the list (canvas coordinates).
constexpr int STATUS_TOP = 150, STATUS_BOTTOM = 200;

// A device whose first module is the jukebox: the built device's system package, game
// folder and table file, with a launcher descriptor that names the game.
class JukeboxDevice {
public:
    JukeboxDevice()
    {
        const fs::path built = DemoDevice::Root();
        const fs::path root = dir_.Path();
        fs::create_directories(root / "Vell" / "Bin");
        fs::create_symlink(built / "Vell" / "Bin" / "System.TAV", root / "Vell" / "Bin" / "System.TAV");
        fs::create_directory_symlink(built / "Vell" / "Game", root / "Vell" / "Game");
        fs::create_directory_symlink(built / "Windows", root / "Windows");
        fs::copy_file(built / "Vell" / "Game" / "Jukebox.ini", root / "Vell" / "Bin" / "Vorela.ini");
    }

    int Run(const std::string& script, const std::vector<int>& shots, int frames)
    {
        dir_.Write("input.txt", script);
        std::vector<std::string> args = {"--root", dir_.Path(), "--headless", "--frames",
                                         std::to_string(frames), "--script", dir_.File("input.txt"),
                                         "--wav", dir_.File("sound.wav")};
        for (int turn : shots) args.insert(args.end(), {"--shot", std::to_string(turn) + ":" + ShotPath(turn)});
        return RunHost(args, dir_.Path());
    }
    // The screenshot of a turn; size 0 when it was not written.
    Screenshot Shot(int turn) const
    {
        Screenshot shot;
        shot.Load(ShotPath(turn));
        return shot;
    }
    WavFile Sound() const
    {
        WavFile wav;
        wav.Load(dir_.File("sound.wav"));
        return wav;
    }

private:
    std::string ShotPath(int turn) const { return dir_.File("shot-" + std::to_string(turn) + ".png"); }

    tavtest::TempDir dir_;
};

std::string Press(int turn, const char* key)
{
    return std::to_string(turn) + " key " + key + " down\n" + std::to_string(turn + 1) + " key " + key +
           " up\n";
}

// Whether any sample between the two turns is not silent.
bool Sounds(const WavFile& wav, int fromTurn, int toTurn)
{
    auto from = wav.samples.begin() + fromTurn * SAMPLES_PER_TURN;
    auto to = wav.samples.begin() + toTurn * SAMPLES_PER_TURN;
    return std::any_of(from, to, [](int16_t v) { return v != 0; });
}

}  // namespace

TEST(JukeboxTest, PlaysStopsAndFollowsTheSong)
{
    JukeboxDevice device;
    const std::string script = Press(PLAY_TURN, "a") + Press(STOP_TURN, "c") +
                               Press(NEXT_TURN, "down") + Press(NEXT_TURN + 4, "down") +
                               Press(NEXT_TURN + 8, "a");
    const std::vector<int> shots = {PLAY_TURN - 1, 80, 100, END_TURN};
    ASSERT_EQ(device.Run(script, shots, END_TURN), 0);

    WavFile wav = device.Sound();
    ASSERT_EQ(wav.rate, 8000);
    ASSERT_EQ(wav.channels, 1);
    ASSERT_GE(wav.samples.size(), size_t(END_TURN - 1) * SAMPLES_PER_TURN);
    EXPECT_FALSE(Sounds(wav, 0, PLAY_TURN)) << "silence until a song is chosen";
    EXPECT_TRUE(Sounds(wav, PLAY_TURN + LATENCY_TURNS, STOP_TURN)) << "the first song plays";
    EXPECT_FALSE(Sounds(wav, STOP_TURN + LATENCY_TURNS, NEXT_TURN)) << "C stops it";
    EXPECT_TRUE(Sounds(wav, NEXT_TURN + 8 + LATENCY_TURNS, END_TURN - 1)) << "the third song plays";

    // The status lines change as the rows go by, and differ from the stopped screen.
    Screenshot stopped = device.Shot(PLAY_TURN - 1), early = device.Shot(80), later = device.Shot(100);
    ASSERT_TRUE(stopped.Width() > 0 && early.Width() > 0 && later.Width() > 0);
    EXPECT_FALSE(stopped.SameCanvasArea(early, 0, STATUS_TOP, 207, STATUS_BOTTOM));
    EXPECT_FALSE(early.SameCanvasArea(later, 0, STATUS_TOP, 207, STATUS_BOTTOM));
    // The list above shows the selection moved to another row.
    Screenshot end = device.Shot(END_TURN);
    ASSERT_GT(end.Width(), 0);
    EXPECT_FALSE(later.SameCanvasArea(end, 0, 30, 185, 145));
}

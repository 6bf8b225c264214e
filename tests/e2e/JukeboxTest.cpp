// The real host running the jukebox headless: A plays the selected song through the
// system's music service (the capture turns from silence to music), the screen follows
// the song's rows, C stops it, and a song further down the list plays after the cursor
// moves there.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDevice.h"
#include "DemoRun.h"

using namespace tave2e;

namespace {

// Idle turns last 20 ms (the descriptor's Sleep); the device plays 8000 frames a second.
constexpr int SAMPLES_PER_TURN = 8000 * 20 / 1000;
// The device queues two buffers of 400 frames: sound follows a key within this many turns.
constexpr int LATENCY_TURNS = 10;

constexpr int PLAY_TURN = 20;
constexpr int STOP_TURN = 150;
constexpr int NEXT_TURN = 200;  // cursor down twice, then A: the third song
constexpr int END_TURN = 320;

// The status lines under the list (canvas coordinates).
constexpr int STATUS_TOP = 105, STATUS_BOTTOM = 150;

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
    const std::string script = Press(PLAY_TURN, "a") + Press(STOP_TURN, "c") +
                               Press(NEXT_TURN, "down") + Press(NEXT_TURN + 4, "down") +
                               Press(NEXT_TURN + 8, "a");
    const std::vector<int> shots = {PLAY_TURN - 1, 80, 100, END_TURN};
    DemoRun run({DemoDevice::Root(), "\\Vell\\Game\\Jukebox.ini"}, script, shots, END_TURN, true);
    ASSERT_EQ(run.ExitCode(), 0);

    WavFile wav = run.Sound();
    ASSERT_EQ(wav.rate, 8000);
    ASSERT_EQ(wav.channels, 1);
    ASSERT_GE(wav.samples.size(), size_t(END_TURN - 1) * SAMPLES_PER_TURN);
    EXPECT_FALSE(Sounds(wav, 0, PLAY_TURN)) << "silence until a song is chosen";
    EXPECT_TRUE(Sounds(wav, PLAY_TURN + LATENCY_TURNS, STOP_TURN)) << "the first song plays";
    EXPECT_FALSE(Sounds(wav, STOP_TURN + LATENCY_TURNS, NEXT_TURN)) << "C stops it";
    EXPECT_TRUE(Sounds(wav, NEXT_TURN + 8 + LATENCY_TURNS, END_TURN - 1)) << "the third song plays";

    // The status lines change as the rows go by, and differ from the stopped screen.
    Screenshot stopped = run.Shot(PLAY_TURN - 1), early = run.Shot(80), later = run.Shot(100);
    ASSERT_TRUE(stopped.Width() > 0 && early.Width() > 0 && later.Width() > 0);
    EXPECT_FALSE(stopped.SameCanvasArea(early, 0, STATUS_TOP, 207, STATUS_BOTTOM));
    EXPECT_FALSE(early.SameCanvasArea(later, 0, STATUS_TOP, 207, STATUS_BOTTOM));
    // The list above shows the selection moved to another row.
    Screenshot end = run.Shot(END_TURN);
    ASSERT_GT(end.Width(), 0);
    EXPECT_FALSE(later.SameCanvasArea(end, 0, 30, 185, 100));
}

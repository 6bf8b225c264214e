// GIF recordings of scripted headless runs, read back with giflib: every turn's picture
// equals the screenshot of that turn, at the time the turn was shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "DemoDevice.h"
#include "DemoRun.h"
#include "GifAnimation.h"
#include "HostProcess.h"

using namespace tave2e;

namespace {

// The demo games' descriptors sleep 20 ms after each frame: 2 centiseconds per turn.
constexpr int CS_PER_TURN = 2;

// Runs `module` headless for `frames` turns with `script`, recording a GIF and saving the
// screenshots of `shots`; then checks that the recording shows each of those screenshots
// at its turn's time and lasts as long as the run.
void ExpectRecordingMatchesShots(const std::string& module, const std::string& script, const std::vector<int>& shots,
                                 int frames, int width, int height, GifAnimation& gif)
{
    tavtest::TempDir dir;
    const std::string file = dir.File("run.gif");
    DemoRun run(RunStart{DemoDevice::Root(), module, {"--gif", file}}, script, shots, frames);
    ASSERT_EQ(run.ExitCode(), 0);
    std::string error;
    ASSERT_TRUE(gif.Load(file, error)) << error;
    ASSERT_EQ(gif.Width(), width);
    ASSERT_EQ(gif.Height(), height);

    int length = 0;
    for (int i = 0; i < gif.Frames(); ++i) length += gif.Delay(i);
    EXPECT_EQ(length, frames * CS_PER_TURN);
    for (int turn : shots) {
        // Turn 1 presents the first frame, at time 0.
        const int frame = gif.FrameAtTime((turn - 1) * CS_PER_TURN);
        ASSERT_GE(frame, 0) << "turn " << turn;
        EXPECT_EQ(gif.Mismatches(frame, run.Shot(turn)), 0) << "turn " << turn;
    }
}

}  // namespace

// Star Catch flies, pauses and takes a tap: the recording is portrait, and the paused turns,
// which change nothing, are one image shown for all of them.
TEST(RecordingTest, PortraitGameFramesAreTheScreenshotsOfTheirTurns)
{
    const std::string script = "10 key right down\n40 key right up\n"
                               "50 key start down\n"   // pause
                               "90 key start down\n"   // resume
                               "100 pen down 150 120\n101 pen up 150 120\n";
    GifAnimation gif;
    ExpectRecordingMatchesShots(DemoRun::STAR_CATCH, script, {1, 2, 9, 25, 45, 60, 89, 95, 110, 120}, 120, 240,
                                320, gif);
    if (HasFatalFailure()) return;
    const int paused = gif.FrameAtTime(60 * CS_PER_TURN);
    EXPECT_GE(gif.Delay(paused), 30 * CS_PER_TURN);
    EXPECT_LT(gif.Frames(), 120 - 30);
}

// A landscape game (Star Catch from a descriptor asking for the landscape canvas) is
// recorded turned, as the window shows it.
TEST(RecordingTest, LandscapeGameIsRecordedUpright)
{
    namespace fs = std::filesystem;
    tavtest::TempDir device;
    const fs::path built = DemoDevice::Root();
    fs::create_directories(fs::path(device.Path()) / "Vell" / "Bin");
    fs::create_symlink(built / "Vell" / "Bin" / "System.TAV", fs::path(device.Path()) / "Vell" / "Bin" / "System.TAV");
    fs::create_directory_symlink(built / "Vell" / "Game", fs::path(device.Path()) / "Vell" / "Game");
    device.Write("Vell/Bin/Sideways.ini",
                 "<Game>\nTAV = \\\\Vell\\\\Game\\\\StarCatch.TAV\nDLL = \\\\Vell\\\\Game\\\\StarCatch.dll\n"
                 "Sleep = 20\nVideo = 5\n");

    tavtest::TempDir dir;
    const std::string file = dir.File("run.gif");
    const std::vector<int> shots = {1, 15, 30, 40};
    DemoRun run(RunStart{device.Path(), "\\Vell\\Bin\\Sideways.ini", {"--gif", file}}, "10 key left down\n",
                shots, 40);
    ASSERT_EQ(run.ExitCode(), 0);
    GifAnimation gif;
    std::string error;
    ASSERT_TRUE(gif.Load(file, error)) << error;
    ASSERT_EQ(gif.Width(), 320);
    ASSERT_EQ(gif.Height(), 240);
    for (int turn : shots) EXPECT_EQ(gif.Mismatches(gif.FrameAtTime((turn - 1) * CS_PER_TURN), run.Shot(turn)), 0);
}

// A recording that cannot be made is a failure, named on stderr, before anything runs; so
// is a run that showed nothing to record.
TEST(RecordingTest, ARecordingThatCannotBeWrittenFailsTheRun)
{
    tavtest::TempDir dir;
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--gif", dir.File("no/such/folder/run.gif"), "--frames", "5"}, "cannot record to " + dir.File("no/such/folder/run.gif")},
        {{"--gif", dir.File("empty.gif"), "--frames", "0"}, "no recording written to " + dir.File("empty.gif")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--root", DemoDevice::Root(), "--headless", "--start", DemoRun::STAR_CATCH};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostProcess host(args, dir.Path());
        EXPECT_EQ(host.Wait(30), 1) << c.error;
        EXPECT_NE(host.Stderr().find(c.error), std::string::npos) << host.Stderr();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("empty.gif")));
}

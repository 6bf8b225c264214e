// The host program's loop around the host: the host keys act there and never reach the
// game; screenshots and recordings they make land in the working folder under
// time-stamped names.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "HostFixture.h"
#include "FrameTimer.h"
#include "HostLoop.h"
#include "InputScript.h"
#include "platform/PngFile.h"
#include "platform/WaveOut.h"

namespace {

using Type = tavplat::DisplayEvent::Type;

// Runs the test in the temporary folder, where the host keys save their files.
class HostLoopTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        HostTest::TearDown();
    }

    void Post(Type type, uint32_t code, bool alt = false)
    {
        tavplat::DisplayEvent e;
        e.type = type;
        e.code = code;
        e.alt = alt;
        display->PostEvent(e);
    }
    void Press(uint32_t code)
    {
        Post(Type::KeyDown, code);
        Post(Type::KeyUp, code);
    }

    int Calls(const std::string& what) const
    {
        return int(std::count_if(script.calls.begin(), script.calls.end(),
                                 [&](const std::string& c) { return c.find(what) != std::string::npos; }));
    }

    int HandledMessages() const
    {
        return int(std::count_if(script.calls.begin(), script.calls.end(),
                                 [](const std::string& c) { return c.find("HandleMsg") != std::string::npos; }));
    }

private:
    std::filesystem::path previous_;
};

constexpr uint32_t F3 = tavplat::VKEY_F1 + 2;
constexpr uint32_t F6 = tavplat::VKEY_F1 + 5;
constexpr uint32_t F7 = tavplat::VKEY_F1 + 6;
constexpr uint32_t F8 = tavplat::VKEY_F1 + 7;
constexpr uint32_t F9 = tavplat::VKEY_F1 + 8;
constexpr uint32_t F11 = tavplat::VKEY_F1 + 10;
constexpr uint32_t F12 = tavplat::VKEY_F1 + 11;

TEST_F(HostLoopTest, HostKeysSaveFilesAndNeverReachTheGame)
{
    MakeHost();
    HostLoop loop(display, *host);
    Press(F12);
    Press(F12);  // the same second: a second name
    Press(F9);   // recording until the run ends
    Press(tavplat::VKEY_RETURN);
    HostLoop::Plan plan;
    plan.frames = 4;
    ASSERT_EQ(loop.Run(plan), 0);

    // Only Enter, the A button, reached the game: its press and its release.
    EXPECT_EQ(HandledMessages(), 2);
    // The virtual clock's date names the files.
    for (const char* name : {"TGSWinCE-20010101-000000.png", "TGSWinCE-20010101-000000-2.png"}) {
        tavplat::PngPicture shot;
        std::string error;
        ASSERT_TRUE(tavplat::ReadPngFile(dir.File(name), shot, error)) << name << ": " << error;
        EXPECT_EQ(shot.width, 240);
        EXPECT_EQ(shot.height, 320);
    }
    int code = 0;
    GifFileType* gif = DGifOpenFileName(dir.File("TGSWinCE-20010101-000000.gif").c_str(), &code);
    ASSERT_NE(gif, nullptr) << GifErrorString(code);
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 240);
    EXPECT_GE(gif->ImageCount, 1);
    DGifCloseFile(gif, &code);
}

// Which key events are host keys, and what they do. A press taken by the host keeps its
// release from the game too, and an auto-repeated press does not act again.
TEST(HostKeysTest, HostKeysAndTheirReleasesStayWithTheHost)
{
    struct Case {
        uint32_t code;
        bool alt;
        std::optional<HostAction> action;
    };
    const Case cases[] = {
        {F3, false, HostAction::FrameTime},
        {F6, false, HostAction::Mute},
        {F7, false, HostAction::VolumeDown},
        {F8, false, HostAction::VolumeUp},
        {F9, false, HostAction::Record},
        {F11, false, HostAction::Fullscreen},
        {tavplat::VKEY_RETURN, true, HostAction::Fullscreen},  // Alt+Enter
        {F12, false, HostAction::Screenshot},
        {tavplat::VKEY_RETURN, false, std::nullopt},  // Enter alone is the A button
        {tavplat::VKEY_F1, false, std::nullopt},
    };
    for (const Case& c : cases) {
        HostKeys keys;
        std::optional<HostAction> action;
        tavplat::DisplayEvent e;
        e.type = Type::KeyDown;
        e.code = c.code;
        e.alt = c.alt;
        EXPECT_EQ(keys.Take(e, action), c.action.has_value()) << c.code;
        EXPECT_EQ(action, c.action) << c.code;
        if (!c.action) continue;
        e.repeat = true;  // only the volume steps repeat
        EXPECT_TRUE(keys.Take(e, action));
        EXPECT_EQ(action.has_value(), c.action == HostAction::VolumeDown || c.action == HostAction::VolumeUp);
        e.type = Type::KeyUp;
        e.alt = false;  // Alt may be let go first
        EXPECT_TRUE(keys.Take(e, action)) << c.code;
        EXPECT_FALSE(keys.Take(e, action)) << c.code;  // a second release is not ours
    }
}

TEST_F(HostLoopTest, FullscreenKeysSwitchTheWindow)
{
    MakeHost();
    HostLoop loop(display, *host);
    Press(F11);
    Post(Type::KeyDown, tavplat::VKEY_RETURN, true);  // Alt+Enter: back
    Post(Type::KeyUp, tavplat::VKEY_RETURN);
    Press(F11);
    HostLoop::Plan plan;
    plan.frames = 1;
    ASSERT_EQ(loop.Run(plan), 0);
    EXPECT_TRUE(display->IsFullscreen());
    EXPECT_EQ(HandledMessages(), 0);
}

// F7 and F8 step the sound output's level by tens (landing on whole tens) and unmute it,
// F6 mutes and unmutes; the level shows over the picture for a moment.
TEST_F(HostLoopTest, VolumeKeysStepTheLevelAndShowIt)
{
    struct Case {
        int level;
        bool muted;
        std::vector<uint32_t> keys;
        int expectedLevel;
        bool expectedMuted;
    };
    const Case cases[] = {
        {100, false, {F8}, 100, false}, {100, false, {F7, F7}, 80, false}, {73, false, {F7}, 70, false},
        {73, false, {F8}, 80, false},   {5, false, {F7}, 0, false},        {0, false, {F7}, 0, false},
        {50, true, {F8}, 60, false},    {50, false, {F6}, 50, true},       {50, true, {F6}, 50, false},
    };
    MakeHost();
    for (const Case& c : cases) {
        tavplat::SetOutputLevel(c.level);
        tavplat::SetOutputMuted(c.muted);
        HostLoop loop(display, *host);
        for (uint32_t key : c.keys) Press(key);
        HostLoop::Plan plan;
        plan.frames = 2;
        ASSERT_EQ(loop.Run(plan), 0);
        EXPECT_EQ(tavplat::GetOutputLevel(), c.expectedLevel) << c.level;
        EXPECT_EQ(tavplat::IsOutputMuted(), c.expectedMuted) << c.level;
        EXPECT_FALSE(display->Overlay().Empty()) << c.level;
    }
    tavplat::SetOutputLevel(100);
    tavplat::SetOutputMuted(false);
    EXPECT_EQ(HandledMessages(), 0);
}

// The volume leaves the picture after a moment; the frame time stays while it is on.
TEST_F(HostLoopTest, OverlaysComeAndGo)
{
    MakeHost();
    struct Case {
        const char* what;
        std::vector<uint32_t> keys;
        bool frameTime;
        long frames;
        bool shown;
    };
    const Case cases[] = {
        {"volume, just changed", {F8}, false, 10, true},
        {"volume, two seconds later", {F8}, false, 100, false},
        {"frame time from the start", {}, true, 60, true},
        {"frame time switched off", {F3}, true, 60, false},
        {"frame time switched on", {F3}, false, 60, true},
        {"nothing", {}, false, 60, false},
    };
    for (const Case& c : cases) {
        HostLoop loop(display, *host);
        for (uint32_t key : c.keys) Press(key);
        HostLoop::Plan plan;
        plan.frames = c.frames;
        plan.frameTime = c.frameTime;
        ASSERT_EQ(loop.Run(plan), 0);
        EXPECT_EQ(!display->Overlay().Empty(), c.shown) << c.what;
    }
}

// While the window has lost the keyboard the game gets no turns (a setting, on by default);
// the turns go on passing, so a scripted run still ends.
TEST_F(HostLoopTest, LosingTheFocusPausesTheGame)
{
    MakeHost();
    for (bool pause : {true, false}) {
        std::vector<ScriptEvent> events;
        std::string error;
        ASSERT_TRUE(ParseInputScript("3 focus lost\n8 focus gained\n", "s", events, error)) << error;
        HostLoop loop(display, *host);
        HostLoop::Plan plan;
        plan.frames = 10;
        plan.script = events;
        plan.pauseOnFocusLoss = pause;
        Take();
        ASSERT_EQ(loop.Run(plan), 0);
        // Turns 3 to 7 pass paused; the first Update follows the start.
        EXPECT_EQ(Calls("launcher:Update"), pause ? 1 + 10 - 5 : 1 + 10) << pause;
    }
    // A run that ends paused shows that it is.
    HostLoop loop(display, *host);
    HostLoop::Plan plan;
    plan.frames = 4;
    std::string error;
    ASSERT_TRUE(ParseInputScript("2 focus lost\n", "s", plan.script, error)) << error;
    ASSERT_EQ(loop.Run(plan), 0);
    EXPECT_FALSE(display->Overlay().Empty());
}

TEST(FrameTimerTest, MeanFrameTimeAndRateOfTheLastHalfSecond)
{
    FrameTimer timer;
    for (uint32_t t = 0; t < 500; t += 20) timer.Presented(t);
    EXPECT_EQ(timer.Text(), "") << "less than half a second";
    timer.Presented(500);
    EXPECT_EQ(timer.Text(), "20.0 MS 50 FPS");
    for (uint32_t t = 530; t <= 1100; t += 30) timer.Presented(t);
    EXPECT_EQ(timer.Text(), "30.0 MS 33 FPS");
    timer.Restart();
    timer.Presented(5000);  // the time since the last frame is no frame's time
    EXPECT_EQ(timer.Text(), "30.0 MS 33 FPS");
}

}  // namespace

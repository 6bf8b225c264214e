// The host program's loop around the host: the host keys act there and never reach the
// game; screenshots and recordings they make land in the working folder under
// time-stamped names.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "HostFixture.h"
#include "HostLoop.h"
#include "platform/PngFile.h"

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

    int HandledMessages() const
    {
        return int(std::count_if(script.calls.begin(), script.calls.end(),
                                 [](const std::string& c) { return c.find("HandleMsg") != std::string::npos; }));
    }

private:
    std::filesystem::path previous_;
};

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
        e.repeat = true;
        EXPECT_TRUE(keys.Take(e, action));
        EXPECT_FALSE(action);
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

}  // namespace

/*
 * Tests the host's command line and its input scripts. The option tests read values in both
 * "--name value" and "--name=value" form, the help and version requests and the exact error texts.
 * The script tests cover files that cannot be read, events sorted by frame, the virtual pad's
 * events, and errors that begin with the script's name and line. Both parsers report failure
 * through a false return with the reason in an error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "InputScript.h"
#include "TestSupport.h"

namespace {

// The arguments are taken by value so that data() yields writable char pointers, which stay valid
// for the whole call because args and program outlive it.
bool Parse(std::vector<std::string> args, HostOptions& options, std::string& error)
{
    std::vector<char*> argv;
    // The first slot holds a program name, as main's argv would, so the parser sees the options
    // from the second slot on.
    std::string program = "TGSWinCE";
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    return ParseHostOptions(int(argv.size()), argv.data(), options, error);
}

TEST(HostOptionsTest, ReadsEveryOption)
{
    HostOptions o;
    std::string error;
    // The option --shot may repeat, and each one is kept in the order given, so shots[1] is the
    // frame-40 shot.
    ASSERT_TRUE(Parse({"--root", "dev", "--scale", "3", "--headless", "--frames", "40", "--script",
                       "s.txt", "--shot", "5:a.png", "--shot", "40:b.png", "--wav", "out.wav"},
                      o, error))
        << error;
    EXPECT_EQ(o.root, "dev");
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 40);
    EXPECT_EQ(o.script, "s.txt");
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[1].frame, 40);
    EXPECT_EQ(o.shots[1].file, "b.png");
    EXPECT_EQ(o.wav, "out.wav");
}

TEST(HostOptionsTest, ReadsTheDesktopOptionsAndTheHelpListsTheHostKeys)
{
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--fullscreen", "--volume", "0", "--fps", "--config", "my.ini", "--print-config", "--gif", "a.gif"},
                      o, error))
        << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.volume, 0);
    EXPECT_TRUE(o.frameTime);
    EXPECT_EQ(o.config, "my.ini");
    EXPECT_TRUE(o.printConfig);
    EXPECT_EQ(o.gif, "a.gif");
    HostOptions none;
    ASSERT_TRUE(Parse({}, none, error));
    // A volume of -1 is the parser's mark for "not given", which leaves the level from the
    // settings in place.
    EXPECT_EQ(none.volume, -1) << "no --volume leaves the settings' level";

    // Only 0 to 100 is accepted; one past either end, a word and an empty value all fail.
    for (const char* bad : {"-1", "101", "loud", ""}) EXPECT_FALSE(Parse({"--volume", bad}, o, error)) << bad;
    const std::string help = HostUsage();
    for (const char* key : {"F3", "F6", "F7/F8", "F9", "F11", "Alt+Enter", "F12", "pad BUTTON", "focus lost"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}

TEST(HostOptionsTest, RejectsBadValues)
{
    // Each set must fail and must also leave a message; a lone --root fails for want of a value.
    const std::vector<std::vector<std::string>> bad = {
        {"--scale", "0"}, {"--scale", "x"}, {"--frames", "-1"}, {"--shot", "a.png"},
        {"--shot", "3:"}, {"--root"},       {"--fly"},
    };
    for (const auto& args : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// The host reads its line with the tools' frame: values after "=", help and the version
// anywhere, and the same errors.
TEST(HostOptionsTest, SharesTheToolsCommandLineHabits)
{
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--scale=2", "--root=dev", "--shot=3:x.png"}, o, error)) << error;
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.root, "dev");
    ASSERT_EQ(o.shots.size(), 1u);
    EXPECT_EQ(o.shots[0].frame, 3);

    // A pointer to a bool member lets one loop check either flag. Help is still reported when an
    // unknown option such as --bogus follows it.
    const std::pair<std::vector<std::string>, bool HostOptions::*> requests[] = {
        {{"--scale", "99", "--version"}, &HostOptions::version},
        {{"-h"}, &HostOptions::help},
        {{"--help", "--bogus"}, &HostOptions::help},
    };
    for (const auto& [args, flag] : requests) {
        HostOptions r;
        EXPECT_TRUE(Parse(args, r, error)) << args[0];
        EXPECT_TRUE(r.*flag) << args[0];
    }

    // These messages are compared whole, unlike the script errors below, which are only checked as
    // prefixes.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--scale"}, "option --scale needs a value"},
    };
    for (const auto& [args, message] : bad) {
        HostOptions r;
        EXPECT_FALSE(Parse(args, r, error)) << args[0];
        EXPECT_EQ(error, message);
    }
}

// A script that cannot be read fails the run, a folder included (it opens as a stream on
// Linux and would read as an empty script).
TEST(InputScriptTest, UnreadableScriptsAndFoldersFail)
{
    tavtest::TempDir dir;
    // The folder is named like a script so that only its kind, not its name, makes the load fail.
    std::filesystem::create_directories(dir.File("folder.txt"));
    for (const char* name : {"folder.txt", "missing.txt"}) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(LoadInputScript(dir.File(name), events, error)) << name;
        // rfind from position 0 checks for a prefix: the message starts with the path, then the
        // reason.
        EXPECT_EQ(error.rfind(dir.File(name) + ": cannot read the script", 0), 0u) << error;
    }
}

TEST(InputScriptTest, ParsesEventsInFrameOrder)
{
    std::vector<ScriptEvent> events;
    std::string error;
    // The comment line and the blank line give no events, and the CRLF ending is accepted. Sorting
    // by frame gives 3 pen, 7 char, the two frame-10 key events in file order, then 12 close: five
    // events.
    ASSERT_TRUE(ParseInputScript("# demo\n"
                                 "10 key a down\r\n"
                                 "3 pen move 20 -4\n"
                                 "\n"
                                 "10 key a up\n"
                                 "7 char hi there\n"
                                 "12 close\n",
                                 "s", events, error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Pen);
    EXPECT_EQ(events[0].pen, ScriptEvent::PenAction::Move);
    EXPECT_EQ(events[0].y, -4);
    EXPECT_EQ(events[1].text, u"hi there");
    EXPECT_TRUE(events[2].down);  // same frame: file order kept
    EXPECT_FALSE(events[3].down);
    // The keyboard key a stands for the A button.
    EXPECT_EQ(events[3].button, Button::A);
    EXPECT_EQ(events[4].kind, ScriptEvent::Kind::Close);
}

TEST(InputScriptTest, ParsesVirtualPadEvents)
{
    std::vector<ScriptEvent> events;
    std::string error;
    // Stick values run from -100 to 100, as the error case for 101 below shows.
    ASSERT_TRUE(ParseInputScript("1 pad plug\n2 pad dpadleft down\n3 pad stick -100 35\n4 pad South up\n5 pad unplug\n",
                                 "s", events, error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    using Pad = ScriptEvent::PadAction;
    EXPECT_EQ(events[0].pad, Pad::Plug);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Pad);
    EXPECT_EQ(events[1].pad, Pad::Button);
    EXPECT_EQ(events[1].padButton, tavplat::PadButton::DpadLeft);  // names ignore case
    EXPECT_TRUE(events[1].down);
    EXPECT_EQ(events[2].pad, Pad::Stick);
    EXPECT_EQ(events[2].x, -100);
    EXPECT_EQ(events[2].y, 35);
    EXPECT_EQ(events[3].padButton, tavplat::PadButton::South);
    EXPECT_FALSE(events[3].down);
    EXPECT_EQ(events[4].pad, Pad::Unplug);
}

TEST(InputScriptTest, ReportsTheLineOfAnError)
{
    // Every message begins with the script name given to the parser and the line number counted
    // over the whole text, so the second line of the second case gives "s:2".
    const std::pair<std::string, std::string> cases[] = {
        {"1 key x down\n", "s:1: unknown key"},
        {"1 close\nfoo close\n", "s:2: expected a frame number"},
        {"1 key up sideways\n", "s:1: key action"},
        {"1 pen down 3\n", "s:1: pen needs"},
        {"1 jump\n", "s:1: unknown event"},
        {"1 close now\n", "s:1: unexpected"},
        {"1 char\n", "s:1: char needs"},
        {"1 pad Trigger down\n", "s:1: unknown pad event"},
        {"1 pad StickUp down\n", "s:1: unknown pad event"},  // the stick moves with "stick"
        {"1 pad South\n", "s:1: pad button action"},
        {"1 pad stick 101 0\n", "s:1: pad stick needs"},
        {"1 pad stick 5\n", "s:1: pad stick needs"},
        {"1 pad plug now\n", "s:1: unexpected"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(ParseInputScript(text, "s", events, error)) << text;
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

}  // namespace

// The host program's command line and single-copy rule, run as a program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "DemoDevice.h"
#include "HostProcess.h"
#include "TestSupport.h"

using namespace tave2e;

// The help text must contain every listed option name, and the host must exit with 0 within 30
// seconds.
TEST(HostCommandLine, HelpListsTheOptionsAndSucceeds)
{
    tavtest::TempDir dir;
    HostProcess host({"--help"}, dir.Path());
    ASSERT_EQ(host.Wait(30), 0);
    for (const char* option : {"--root", "--headless", "--frames", "--script", "--shot", "--wav", "--scale"})
        EXPECT_NE(host.Stdout().find(option), std::string::npos) << option;
}

TEST(HostCommandLine, BadOptionsExitWithTwo)
{
    // Each entry is a malformed command line: an unknown option, --frames missing, non-numeric or
    // negative, a scale of 9, a shot without a path, a shot turn that is not a number, and a stray
    // argument. Each must exit with 2 and print something on stderr.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--scale", "9"},
        {"--shot", "12"},
        {"--shot", "x:shot.png"},
        {"--headless", "stray-argument"},
    };
    // One folder serves every case; HostProcess numbers its output files, so the cases do not
    // overwrite each other's stderr.
    tavtest::TempDir dir;
    for (const auto& args : cases) {
        HostProcess host(args, dir.Path());
        // The failure message names the option and its value, when there is one.
        EXPECT_EQ(host.Wait(30), 2) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(host.Stderr().empty()) << args[0];
    }
}

// Exit code 1, unlike the 2 for malformed lines: the options parse, but the script file or the
// device folder is absent.
TEST(HostCommandLine, AMissingScriptOrDeviceFailsWithOne)
{
    tavtest::TempDir dir;
    EXPECT_EQ(RunHost({"--root", DemoDevice::Root(), "--headless", "--frames", "1", "--script", dir.File("none.txt")},
                      dir.Path()),
              1);
    EXPECT_EQ(RunHost({"--root", dir.File("no-device"), "--headless", "--frames", "1"}, dir.Path()), 1);
}

// What is wrong is named: a file given as the device root, a folder given as the script.
TEST(HostCommandLine, AFileAsTheDeviceOrAFolderAsTheScriptIsNamed)
{
    tavtest::TempDir dir;
    dir.Write("file", "not a folder");
    std::filesystem::create_directories(dir.File("scripts"));
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Stderr must match exactly, including the program-name prefix, the path and the trailing
    // newline.
    const Case cases[] = {
        {{"--root", dir.File("file"), "--headless", "--frames", "1"},
         "TGSWinCE: " + dir.File("file") + ": the device root is a file, not a folder\n"},
        {{"--root", dir.File("none"), "--headless", "--frames", "1"},
         "TGSWinCE: " + dir.File("none") + ": the device folder does not exist\n"},
        {{"--root", DemoDevice::Root(), "--headless", "--frames", "1", "--script", dir.File("scripts")},
         "TGSWinCE: " + dir.File("scripts") + ": cannot read the script: it is a folder\n"},
    };
    for (const Case& c : cases) {
        HostProcess host(c.args, dir.Path());
        // Each message goes with exit code 1.
        EXPECT_EQ(host.Wait(30), 1) << c.error;
        EXPECT_EQ(host.Stderr(), c.error);
    }
}

TEST(HostCommandLine, ASecondCopyOnTheSameDeviceExitsWithZero)
{
    tavtest::TempDir dir;
    // The first copy runs until it is stopped; its splash screenshot says it holds the
    // device (the lock is taken before the display opens).
    HostProcess first({"--root", DemoDevice::Root(), "--headless", "--shot", "0:" + dir.File("first.png")}, dir.Path());
    // Polls for up to 60 seconds for the splash screenshot and stops early if the first copy
    // exits.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(dir.File("first.png")) && first.Running() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(first.Running()) << first.Stderr();
    ASSERT_TRUE(std::filesystem::exists(dir.File("first.png")));

    // Five frames with a shot at turn 1: the second copy must exit with 0 before writing that
    // shot, while the first keeps running.
    HostProcess second({"--root", DemoDevice::Root(), "--headless", "--frames", "5", "--shot", "1:" + dir.File("second.png")},
                       dir.Path());
    EXPECT_EQ(second.Wait(30), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("second.png")));
    EXPECT_TRUE(first.Running());
    // Stopped explicitly because it was started without --frames; the destructor would also kill
    // it.
    first.Kill();
}

// The host's settings file ($XDG_CONFIG_HOME/tavro/host.ini, or --config): what
// --print-config shows of it and of the options that override it, how bad values are
// named, and that its settings apply to a run (the sound level, the gamepad's bindings).
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoDevice.h"
#include "DemoLayout.h"
#include "DemoRun.h"
#include "HostProcess.h"

using namespace tave2e;

namespace {

// Runs the host with `args` and XDG_CONFIG_HOME set to `config`; returns its exit code.
int RunWithConfigHome(const tavtest::TempDir& dir, const std::string& config, const std::vector<std::string>& args,
                      std::string* out = nullptr, std::string* err = nullptr)
{
    HostProcess host(args, dir.Path(), {"XDG_CONFIG_HOME=" + config});
    const int code = host.Wait(30);
    if (out) *out = host.Stdout();
    if (err) *err = host.Stderr();
    return code;
}

bool Has(const std::string& text, const std::string& line)
{
    return text.find("\n" + line) != std::string::npos;
}

}  // namespace

TEST(SettingsTest, PrintConfigShowsTheFileWithTheCommandLineOverIt)
{
    tavtest::TempDir dir;
    dir.Write("config/tavro/host.ini", "; mine\n<Display>\nScale = 3\nFrameTime = yes\n<Sound>\nVolume = 40\n"
                                       "<Key>\nA = 65\n<Gamepad>\nNorth = c\nSouth = none\n");
    std::string out;
    ASSERT_EQ(RunWithConfigHome(dir, dir.File("config"), {"--print-config"}, &out), 0);
    EXPECT_NE(out.find("read from " + dir.File("config/tavro/host.ini")), std::string::npos) << out;
    for (const char* line : {"Scale = 3", "Fullscreen = 0", "FrameTime = 1", "PauseOnFocusLoss = 1", "Volume = 40",
                             "Mute = 0", "A = 65", "B = 27", "North = c", "South = none", "East = b", "StickUp = up"})
        EXPECT_TRUE(Has(out, line)) << line << " in\n" << out;

    ASSERT_EQ(RunWithConfigHome(dir, dir.File("config"),
                                {"--print-config", "--volume", "70", "--scale", "2", "--fullscreen", "--fps"}, &out),
              0);
    for (const char* line : {"Scale = 2", "Fullscreen = 1", "Volume = 70", "A = 65"})
        EXPECT_TRUE(Has(out, line)) << line << " in\n" << out;

    // What it prints is a settings file that reads back as the same settings.
    dir.Write("printed.ini", out);
    std::string again;
    ASSERT_EQ(RunWithConfigHome(dir, dir.File("none"), {"--print-config", "--config", dir.File("printed.ini")}, &again),
              0);
    EXPECT_EQ(again.substr(again.find("<Display>")), out.substr(out.find("<Display>")));
}

TEST(SettingsTest, WithoutAFileTheDefaultsApplyAndSaySo)
{
    tavtest::TempDir dir;
    std::string out;
    // A relative XDG_CONFIG_HOME does not count: the home folder's .config is used.
    HostProcess host({"--print-config"}, dir.Path(), {"XDG_CONFIG_HOME=relative", "HOME=" + dir.File("home")});
    ASSERT_EQ(host.Wait(30), 0);
    out = host.Stdout();
    EXPECT_NE(out.find("no settings file at " + dir.File("home/.config/tavro/host.ini")), std::string::npos) << out;
    for (const char* line : {"Scale = 0", "Volume = 100", "Up = 38", "South = a", "West = c", "North = none"})
        EXPECT_TRUE(Has(out, line)) << line;
}

TEST(SettingsTest, BadValuesAreNamedAndSkipped)
{
    tavtest::TempDir dir;
    dir.Write("config/tavro/host.ini",
              "<Sound>\nVolume = loud\nMute = maybe\n<Display>\nScale = 9\nZoom = 2\n<Gamepad>\nSouth = jump\n"
              "<Key>\nA = 0\n");
    std::string out, err;
    ASSERT_EQ(RunWithConfigHome(dir, dir.File("config"), {"--print-config"}, &out, &err), 0);
    for (const char* problem : {"Sound\\Volume takes a number from 0 to 100, not 'loud'", "Sound\\Mute takes 1 or 0",
                                "Display\\Scale takes a number from 0 to 8, not '9'", "unknown setting 'Display\\Zoom'",
                                "Gamepad\\South takes up, down, left, right, a, b, c, start or none, not 'jump'",
                                "Key\\A takes a virtual-key code from 1 to 255, not '0'"})
        EXPECT_NE(err.find(problem), std::string::npos) << problem << " in\n" << err;
    for (const char* line : {"Volume = 100", "Mute = 0", "Scale = 0", "South = a", "A = 13"})
        EXPECT_TRUE(Has(out, line)) << line;

    // A file named on the command line must be there.
    EXPECT_EQ(RunWithConfigHome(dir, dir.File("config"), {"--print-config", "--config", dir.File("missing.ini")},
                                &out, &err),
              1);
    EXPECT_NE(err.find("missing.ini: no such file"), std::string::npos) << err;
}

// The settings apply to a run, and the command line overrides them: the sound of a tap on
// a gem at half the level, and back at full level with --volume 100.
TEST(SettingsTest, TheSoundLevelAppliesToTheRun)
{
    tavtest::TempDir dir;
    dir.Write("half.ini", "<Sound>\nVolume = 50\n");
    const int x = starcatch::GEM_START[1].x + starcatch::GEM_SIZE / 2 + 16;
    const int y = starcatch::GEM_START[1].y + starcatch::GEM_SIZE / 2 + 25;
    const std::string tap = "80 pen down " + std::to_string(x) + " " + std::to_string(y) + "\n81 pen up " +
                            std::to_string(x) + " " + std::to_string(y) + "\n";
    auto run = [&](std::vector<std::string> options) {
        return DemoRun(RunStart{DemoDevice::Root(), DemoRun::STAR_CATCH, options}, tap, {}, 120, true).Sound();
    };
    const WavFile full = run({});
    const WavFile half = run({"--config", dir.File("half.ini")});
    const WavFile overridden = run({"--config", dir.File("half.ini"), "--volume", "100"});
    ASSERT_FALSE(full.samples.empty());
    ASSERT_EQ(half.samples.size(), full.samples.size());
    int loud = 0;
    for (size_t i = 0; i < full.samples.size(); ++i) {
        ASSERT_NEAR(half.samples[i], full.samples[i] / 2, 1) << i;
        loud += std::abs(full.samples[i]) > 1000;
    }
    EXPECT_GT(loud, 100) << "the tap made no sound to compare";
    EXPECT_EQ(overridden.samples, full.samples);
}

// The gamepad's bindings come from the settings: south bound to B ends the game.
TEST(SettingsTest, GamepadBindingsApplyToTheRun)
{
    tavtest::TempDir dir;
    dir.Write("pad.ini", "<Gamepad>\nSouth = b\n");
    const std::string press = "30 pad South down\n31 pad South up\n";
    const DemoRun bound(RunStart{DemoDevice::Root(), DemoRun::STAR_CATCH, {"--config", dir.File("pad.ini")}}, press,
                        {60}, 60);
    const DemoRun usual(press, {60}, 60);
    EXPECT_EQ(bound.ExitCode(), 0);
    EXPECT_FALSE(bound.HasShot(60)) << "south, bound to B, ended the game";
    EXPECT_TRUE(usual.HasShot(60)) << "south is A by default, which does not end it";
}

/*
 * Drives the host through whole module lifecycles against the recording test module: each test
 * writes descriptors and scripted update results, starts the host, and compares the call lines the
 * module reported with the expected sequence. The fixture's script feeds the module's hooks, so
 * update results, the next descriptor and an after-Init callback must be set before Start. Take
 * returns the lines recorded since its last call. IdleTurn runs one frame, Send injects display
 * events, and Copy lines record the canvas regions the host copies to the window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "TAVApp.h"
#include "TAVAudioDeviceWin32.h"
#include "TAVSystem.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Files.h"

namespace {

using Calls = std::vector<std::string>;
using Type = tavplat::DisplayEvent::Type;

TEST_F(HostTest, StartsTheLauncherAndPresentsEachTurn)
{
    Start();
    // ":Create" has an empty module name because the module learns its name only in Init. Start
    // runs Init(0) and the first Update, whose result is ignored.
    EXPECT_EQ(Take(), (Calls{":Create", "launcher:Init(0)", "launcher:Update(1)"}));
    host->IdleTurn();
    // A presented turn is Update, PrePaint(0,0), Paint, then one copy of the whole canvas:
    // destination (16,25), 208 by 280, source (0,0).
    EXPECT_EQ(Take(), (Calls{"launcher:Update(1)", "launcher:PrePaint(0,0)", "launcher:Paint",
                             "Copy(16,25,208,280,0,0)"}));
    EXPECT_TRUE(host->LauncherRunning());
}

TEST_F(HostTest, FirstUpdateResultIsIgnoredAndNoPresentSkipsTheCopy)
{
    // Results are used in order: CLOSE goes to the Update inside Start and is ignored, NOPRESENT
    // to the first turn, and 12345 to the second.
    script.updateResults["launcher"] = {int(TAVAPP_CLOSE), int(TAVAPP_NOPRESENT), 12345};
    Start();
    Take();
    host->IdleTurn();  // NOPRESENT
    EXPECT_EQ(Take(), (Calls{"launcher:Update(1)"}));
    host->IdleTurn();  // an unknown code presents as usual
    // Update, PrePaint, Paint and the full copy.
    EXPECT_EQ(Take().size(), 4u);
    EXPECT_FALSE(host->Finished());
}

TEST_F(HostTest, ExtraRegionsCountDownOnPresentedFramesOnly)
{
    // Static, because the regions are linked by address and reached from a lambda that captures
    // nothing. Each region is left, top, right and bottom (inclusive), then the next region and a
    // frame count, where -1 never runs out.
    static TAVAPPRECT twice, always;
    twice = {0, 0, 9, 9, &always, 2};
    always = {200, -5, 400, 3, nullptr, -1};  // clipped to the canvas
    script.afterInit = [](const char*, TAVApp* app, TAVSystem*) {
        app->updateRect = {1, 2, 3, 4};
        app->extraRects = &twice;
    };
    // One result for Start's Update, then one for each of the four turns; turn 1 is NOPRESENT.
    script.updateResults["launcher"] = {0, 0, int(TAVAPP_NOPRESENT), 0, 0};
    Start();
    Take();
    std::vector<Calls> copies;
    for (int i = 0; i < 4; ++i) {
        host->IdleTurn();
        Calls c;
        for (const std::string& s : Take())
            if (s.rfind("Copy", 0) == 0) c.push_back(s);
        copies.push_back(c);
    }
    // Copy arguments are destination x and y, width, height, source x and y. The main rect
    // {1,2,3,4} gives 3 by 3 at (16+1, 25+2). The first region gives 10 by 10. The clipped one has
    // its top -5 raised to 0 and its right 400 lowered to 207, so it is 8 wide and 4 high at
    // (16+200, 25).
    const std::string main = "Copy(17,27,3,3,1,2)", first = "Copy(16,25,10,10,0,0)",
                      clipped = "Copy(216,25,8,4,200,0)";
    EXPECT_EQ(copies[0], (Calls{main, first, clipped}));
    EXPECT_EQ(copies[1], (Calls{}));  // NOPRESENT: nothing copied, nothing counted
    EXPECT_EQ(copies[2], (Calls{main, first, clipped}));
    // After two presented frames the first region's count reaches 0 and it is no longer copied,
    // while the -1 region goes on.
    EXPECT_EQ(copies[3], (Calls{main, clipped}));
    EXPECT_EQ(twice.frames, 0);
    EXPECT_EQ(always.frames, -1);
}

TEST_F(HostTest, SwitchCloseAndReturnToTheLauncher)
{
    Descriptor("Vell/Game/Tetris.ini", "tetris", RECORDING_MODULE);
    script.updateResults["launcher"] = {0, int(TAVAPP_SWITCH)};
    script.next["launcher"] = "\\Vell\\Game\\Tetris.ini";
    script.updateResults["tetris"] = {0, int(TAVAPP_CLOSE)};
    Start();
    Take();
    host->IdleTurn();
    // All in one turn: the launcher is asked for the next descriptor (the one-argument HandleMsg
    // form, which the module writes for TAVAPP_GETNEXT), freed and released; then the new module
    // is created, initialised, updated and presented.
    EXPECT_EQ(Take(), (Calls{"launcher:Update(1)", "launcher:HandleMsg(81000003)", "launcher:Free",
                             "launcher:Releasei", ":Create", "tetris:Init(0)", "tetris:Update(1)",
                             "tetris:PrePaint(0,0)", "tetris:Paint", "Copy(16,25,208,280,0,0)"}));
    EXPECT_FALSE(host->LauncherRunning());
    // Tetris's first turn returns CLOSE. Closing a module other than the launcher starts the
    // launcher again and does not end the host.
    host->IdleTurn();
    Calls back = Take();
    ASSERT_GE(back.size(), 5u);
    EXPECT_EQ(Calls(back.begin(), back.begin() + 6),
              (Calls{"tetris:Update(1)", "tetris:Free", "tetris:Releasei", ":Create", "launcher:Init(0)",
                     "launcher:Update(1)"}));
    EXPECT_TRUE(host->LauncherRunning());
    EXPECT_FALSE(host->Finished());
}

TEST_F(HostTest, LauncherCloseAndQuitEndTheHost)
{
    // A launcher CLOSE ends the host with no request for a next module. QUIT in the second half
    // first sends the one-argument quit message.
    script.updateResults["launcher"] = {0, int(TAVAPP_CLOSE)};
    Start();
    Take();
    host->IdleTurn();
    EXPECT_EQ(Take(), (Calls{"launcher:Update(1)", "launcher:Free", "launcher:Releasei"}));
    EXPECT_TRUE(host->Finished());
    EXPECT_FALSE(host->HasApplication());

    // The first host is destroyed before a second Start with new results.
    host.reset();
    script.updateResults["launcher"] = {0, int(TAVAPP_QUIT)};
    Start();
    Take();
    host->IdleTurn();
    EXPECT_EQ(Take(), (Calls{"launcher:Update(1)", "launcher:HandleMsg(81000005)", "launcher:Free",
                             "launcher:Releasei"}));
    EXPECT_TRUE(host->Finished());
}

TEST_F(HostTest, KeysFollowTheButtonTable)
{
    Start();
    Take();
    struct Case {
        uint32_t vk;
        Calls down, up;
    };
    // From these rows the buttons are A 1, B 2, C 3, Up 4 and Start 8. Enter is A, Escape is B,
    // Space is C and Tab is Start. Only A and Up send a key-up, and the unmapped 'Q' sends
    // nothing.
    const Case cases[] = {
        {0x26, {"launcher:HandleMsg(80000002,4)"}, {"launcher:HandleMsg(80000001,4)"}},
        {0x0D, {"launcher:HandleMsg(80000002,1)"}, {"launcher:HandleMsg(80000001,1)"}},
        {0x1B, {"launcher:HandleMsg(80000002,2)"}, {}},  // B: no key-up
        {0x20, {"launcher:HandleMsg(80000002,3)"}, {}},
        {0x09, {"launcher:HandleMsg(80000002,8)"}, {}},
        {'Q', {}, {}},
    };
    for (const Case& c : cases) {
        Send(Type::KeyDown, c.vk);
        EXPECT_EQ(Take(), c.down) << c.vk;
        Send(Type::KeyUp, c.vk);
        EXPECT_EQ(Take(), c.up) << c.vk;
    }
    // A Char event passes the character code, so 'z' arrives as 122.
    Send(Type::Char, u'z');
    EXPECT_EQ(Take(), (Calls{"launcher:HandleMsg(8000000B,122)"}));
}

TEST_F(HostTest, DescriptorKeysRemapButtons)
{
    // Key values are decimal virtual-key codes: 90 is 'Z' and 13 is Enter.
    Descriptor("Vell/Bin/Vorela.ini", "launcher", RECORDING_MODULE, "<Key>\nA = 90\nStart = 13\n");
    Start();
    Take();
    Send(Type::KeyDown, 'Z');
    Send(Type::KeyDown, 0x0D);  // Enter is now start, and no longer A
    // Z now sends A (1) and Enter sends Start (8); Enter no longer sends A.
    EXPECT_EQ(Take(), (Calls{"launcher:HandleMsg(80000002,1)", "launcher:HandleMsg(80000002,8)"}));
}

// The user's keys (the settings file) are where every module starts; a descriptor's own
// keys still win for its module. Buttons worked by something else than a key (a gamepad)
// send the button's message whatever key it has.
TEST_F(HostTest, BaseKeysAreTheUsersAndButtonsWorkWithoutKeys)
{
    Descriptor("Vell/Game/Own.ini", "own", RECORDING_MODULE, "<Key>\nB = 81\n");
    KeyMap keys;
    keys.SetVirtualKey(Button::A, 'X');
    keys.SetVirtualKey(Button::B, 'Y');
    // MakeHost builds the host without starting it, so base keys set here apply to the launcher as
    // well.
    MakeHost();
    host->SetBaseKeys(keys);
    host->Start();
    Take();
    Send(Type::KeyDown, 'X');
    Send(Type::KeyDown, 0x0D);  // Enter is no longer A
    Send(Type::KeyDown, 'Y');
    EXPECT_EQ(Take(), (Calls{"launcher:HandleMsg(80000002,1)", "launcher:HandleMsg(80000002,2)"}));
    host->Teardown();
    // Teardown ends the launcher. Start with a descriptor path runs that module, with its own keys
    // laid over the base keys.
    host->Start(u"\\Vell\\Game\\Own.ini");
    Take();
    Send(Type::KeyDown, 'X');
    Send(Type::KeyDown, 'Y');  // B is Q here
    Send(Type::KeyDown, 'Q');
    EXPECT_EQ(Take(), (Calls{"own:HandleMsg(80000002,1)", "own:HandleMsg(80000002,2)"}));

    // HandleButton skips the key table and sends the button's message directly.
    host->HandleButton(Button::Up, true);
    host->HandleButton(Button::Up, false);
    host->HandleButton(Button::C, true);
    host->HandleButton(Button::C, false);  // C sends no release, as its key does not
    EXPECT_EQ(Take(),
              (Calls{"own:HandleMsg(80000002,4)", "own:HandleMsg(80000001,4)", "own:HandleMsg(80000002,3)"}));
}

TEST_F(HostTest, StylusPressesCountOnlyInsideTheCanvas)
{
    Start();
    Take();
    // x 10 is left of the canvas, which starts at 16. The move and the release that follow are
    // ignored while the pen is up.
    Send(Type::PenDown, 0, 10, 100);  // outside: nothing, and the pen stays up
    Send(Type::PenMove, 0, 50, 100);
    Send(Type::PenUp, 0, 50, 100);
    EXPECT_EQ(Take(), Calls{});
    Send(Type::PenDown, 0, 16, 25);
    Send(Type::PenMove, 0, 223, 304);
    Send(Type::PenMove, 0, 230, 310);  // moves are sent wherever the point is
    Send(Type::PenUp, 0, 20, 30);
    Send(Type::PenUp, 0, 20, 30);
    // Points are canvas-relative, with x in the low 16 bits and y shifted left by 16: (223,304)
    // becomes (207,279), and (230,310), past the canvas, becomes (214,285). The press at the
    // canvas corner sends 0, and only the first of the two releases counts.
    EXPECT_EQ(Take(), (Calls{"launcher:HandleMsg(80000004,0)",
                             "launcher:HandleMsg(80000007," + std::to_string(207 + (279 << 16)) + ")",
                             "launcher:HandleMsg(80000007," + std::to_string(214 + (285 << 16)) + ")",
                             "launcher:HandleMsg(80000003," + std::to_string(4 + (5 << 16)) + ")"}));
}

TEST_F(HostTest, DescriptorSettingsCarryOverBetweenModules)
{
    // With these values the frame delay is 0 and landscape is on. AudioBF counts hundreds of
    // frames, so 3 gives 300, and the audio device takes 300 as its sample count.
    Descriptor("Vell/Bin/Vorela.ini", "launcher", RECORDING_MODULE, "Sleep = 0\nVideo = 5\nAudioBF = 3\n");
    Descriptor("Vell/Game/Plain.ini", "plain", RECORDING_MODULE);
    script.updateResults["launcher"] = {0, int(TAVAPP_SWITCH)};
    script.next["launcher"] = "\\Vell\\Game\\Plain.ini";
    Start();
    EXPECT_EQ(host->Settings().frameDelay, 0);
    EXPECT_TRUE(host->Settings().landscape);
    EXPECT_EQ(host->Settings().AudioBufferFrames(), 300);
    TAVAUDIOFORMAT f{};
    host->AudioDevice()->GetInfo(&f);
    EXPECT_EQ(f.sampleNum, 300);
    EXPECT_EQ(f.sampleRate, 8000);
    EXPECT_EQ(f.channelNum, 8);
    // Plain.ini sets none of these. The delay and landscape keep the launcher's values, but the
    // audio buffer goes back to 1000.
    host->IdleTurn();
    EXPECT_EQ(host->Settings().frameDelay, 0);   // kept
    EXPECT_TRUE(host->Settings().landscape);      // kept
    EXPECT_EQ(host->Settings().AudioBufferFrames(), 1000);
}

// Values a descriptor cannot sensibly mean are taken as the neutral ones: a negative delay
// sleeps not at all (not for weeks), an audio buffer past the limit or below 0 is the
// default, never an overflowed frame count.
TEST_F(HostTest, DescriptorValuesOutOfRangeAreNeutral)
{
    // AudioBF 10000 is in range and gives 1000000, while 99999999 and -3 fall back to 1000. Every
    // negative Sleep, even the lowest int, gives 0.
    const std::pair<const char*, int> cases[] = {{"Sleep = -5\nAudioBF = 99999999\n", 1000},
                                                 {"Sleep = -1\nAudioBF = -3\n", 1000},
                                                 {"Sleep = -2147483648\nAudioBF = 10000\n", 1000000}};
    for (const auto& [extra, frames] : cases) {
        Descriptor("Vell/Bin/Vorela.ini", "launcher", RECORDING_MODULE, extra);
        Start();
        EXPECT_EQ(host->Settings().frameDelay, 0) << extra;
        EXPECT_EQ(host->Settings().AudioBufferFrames(), frames) << extra;
        host.reset();
    }
}

TEST_F(HostTest, SystemObjectDescribesTheModule)
{
    TAVSystem* seen = nullptr;
    // The callback runs during Start and captures by reference, so seen is set before the check
    // that follows Start.
    script.afterInit = [&](const char*, TAVApp* app, TAVSystem* system) {
        seen = system;
        EXPECT_EQ(system->GetVersion(), 0x01000000u);
        EXPECT_EQ(std::u16string(system->GetEngineName().c_str()), u"Tavro Vell Engine V2.0b2");
        // The data path is the module's name followed by "@"; the recording module strips the "@"
        // to get its name.
        EXPECT_EQ(std::u16string(system->GetDataPath().c_str()), u"launcher@");
        EXPECT_EQ(std::u16string(system->GetSystemIni().c_str()), u"\\Vell\\TavroVell.ini");
        EXPECT_NE(system->GetCanvas(), nullptr);
        EXPECT_NE(system->GetAudioDevice(), nullptr);
        // Query {0,1} gives a TAVString path, and an unknown id such as {1,0} gives null.
        auto* path = static_cast<TAVString*>(system->Query(TAVSYSQUERYID{0, 1}));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(std::u16string(path->c_str()), u"\\Vell\\Bin\\System.TAV@");
        EXPECT_EQ(system->Query(TAVSYSQUERYID{1, 0}), nullptr);
        // param holds the argument Init received, 0 here.
        EXPECT_EQ(app->param, 0);
    };
    Start();
    EXPECT_NE(seen, nullptr);
}

TEST_F(HostTest, BadModulesLeaveTheHostRunningWithoutAnApplication)
{
    struct Case {
        std::string library;
    };
    // A module library cut short (as by a failed copy) must not reach the system loader,
    // which would crash on it.
    std::filesystem::copy_file(RECORDING_MODULE, dir.File("Vell/Bin/Cut.so"));
    std::filesystem::resize_file(dir.File("Vell/Bin/Cut.so"), 4096);
    // Four cases: a library with no factory, a path that does not exist, an empty name, and the
    // file cut to 4096 bytes.
    const Case cases[] = {{NOFACTORY_MODULE}, {"/no/such/module.so"}, {""}, {dir.File("Vell/Bin/Cut.so")}};
    for (const Case& c : cases) {
        Descriptor("Vell/Bin/Vorela.ini", "launcher", c.library);
        Start();
        EXPECT_FALSE(host->HasApplication()) << c.library;
        uint32_t before = tavplat::GetTickCount();
        host->IdleTurn();  // nothing presented; the frame delay is slept
        // With no application a turn presents nothing and sleeps the frame delay, 20 ticks on the
        // clock. The key event that follows is dropped and the host does not finish.
        EXPECT_EQ(tavplat::GetTickCount() - before, 20u);
        Send(Type::KeyDown, 0x0D);
        EXPECT_FALSE(host->Finished());
        host.reset();
    }
    std::filesystem::remove(dir.File("Vell/Bin/Vorela.ini"));  // no descriptor at all
    Start();
    EXPECT_FALSE(host->HasApplication());
    // Without a descriptor no module is created, so nothing is recorded.
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(HostTest, ADllNameFallsBackToTheSharedLibrary)
{
    std::string so = RECORDING_MODULE;
    std::filesystem::copy_file(so, dir.File("Vell/Bin/Game.so"));
    // The descriptor names GAME.DLL, yet the host loads Game.so: the name differs both in case and
    // in extension.
    Descriptor("Vell/Bin/Vorela.ini", "launcher", "\\\\Vell\\\\Bin\\\\GAME.DLL");
    Start();
    EXPECT_TRUE(host->HasApplication());
}

// The window is titled with the running module's name: the descriptor's Game\Name, else
// its file name.
TEST_F(HostTest, TheWindowTitleNamesTheRunningModule)
{
    Descriptor("Vell/Game/Named.ini", "named", RECORDING_MODULE, "Name = Star Catch\n");
    Descriptor("Vell/Game/Plain.ini", "plain", RECORDING_MODULE);
    MakeHost();
    host->Start();
    // Start without a path runs Vorela.ini, which has no Name, so the title is the file name
    // without its extension.
    EXPECT_EQ(display->Title(), "Vorela");
    host->Teardown();
    host->Start(u"\\Vell\\Game\\Named.ini");
    EXPECT_EQ(display->Title(), "Star Catch");
    host->Teardown();
    // A path in the host file system, not a \Vell path.
    host->Start(TAVString(dir.U16("Vell/Game/Plain.ini").c_str()));  // a host path
    EXPECT_EQ(display->Title(), "Plain");
}

}  // namespace

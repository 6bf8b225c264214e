// The virtual gamepad (SDL's virtual joystick, driven by the input script) flying Star
// Catch's ship: each pad run shows exactly the screens of the same run made with the keys
// the pad buttons stand for, and differs from a run without input.
#include <gtest/gtest.h>

#include "DemoRun.h"

using namespace tave2e;

TEST(GamepadTest, PadButtonsAndTheStickFlyTheShipAsTheKeysDo)
{
    struct Case {
        const char* what;
        std::string pad, keys;
    };
    const Case cases[] = {
        {"d-pad, and south for A (the boost)",
         "10 pad DpadRight down\n40 pad DpadRight up\n45 pad South down\n46 pad DpadUp down\n60 pad South up\n"
         "61 pad DpadUp up\n",
         "10 key right down\n40 key right up\n45 key a down\n46 key up down\n60 key a up\n61 key up up\n"},
        {"the left stick", "10 pad stick 100 0\n40 pad stick 0 0\n45 pad stick -80 80\n60 pad stick 0 0\n",
         "10 key right down\n40 key right up\n45 key left down\n45 key down down\n60 key left up\n60 key down up\n"},
        {"the d-pad and the stick holding one button", "10 pad DpadLeft down\n20 pad stick -100 0\n30 pad DpadLeft up\n"
                                                        "50 pad stick 0 0\n",
         "10 key left down\n50 key left up\n"},
        {"unplugged while held, plugged in again",
         "10 pad DpadDown down\n25 pad unplug\n40 pad plug\n45 pad DpadRight down\n60 pad DpadRight up\n",
         "10 key down down\n25 key down up\n45 key right down\n60 key right up\n"},
        {"east for B, which ends the game", "30 pad East down\n31 pad East up\n", "30 key b down\n"},
    };
    const std::vector<int> shots = {30, 50, 70};
    const DemoRun idle("", shots, 70);
    for (const Case& c : cases) {
        const DemoRun pad(c.pad, shots, 70);
        const DemoRun keys(c.keys, shots, 70);
        ASSERT_EQ(pad.ExitCode(), 0) << c.what;
        ASSERT_EQ(keys.ExitCode(), 0) << c.what;
        for (int turn : shots) {
            EXPECT_EQ(pad.HasShot(turn), keys.HasShot(turn)) << c.what << ", turn " << turn;
            EXPECT_EQ(pad.ShotBytes(turn), keys.ShotBytes(turn)) << c.what << ", turn " << turn;
        }
        EXPECT_NE(pad.ShotBytes(50), idle.ShotBytes(50)) << c.what << ": nothing moved";
    }
}

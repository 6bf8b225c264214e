// The desktop gamepads through SDL's virtual joystick: plugging in, buttons, the stick's
// directions with their thresholds, and unplugging with buttons held.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Gamepad.h"
#include "platform/SdlBackends.h"

using namespace tavplat;

namespace {

using Type = PadEvent::Type;

// One poll result reduced to its type and button, compared field by field so expected lists can be
// written as literals.
struct Change {
    Type type;
    PadButton button;
    bool operator==(const Change&) const = default;
};

// Lets gtest print readable mismatches.
std::ostream& operator<<(std::ostream& out, const Change& c)
{
    return out << int(c.type) << ":" << int(c.button);
}

// Every event a poll round gives (pads connected or disconnected report South).
std::vector<Change> Drain(Gamepads* pads)
{
    std::vector<Change> out;
    PadEvent e;
    while (pads->Poll(&e)) out.push_back({e.type, e.type == Type::ButtonDown || e.type == Type::ButtonUp ? e.button : PadButton::South});
    return out;
}

class GamepadTest : public testing::Test {
protected:
    // Each test starts with the SDL backends installed, host controllers ignored, and one virtual
    // pad plugged in. Its Connected event is drained here, so the steps below see only their own
    // events. If SDL cannot start controllers, the test is skipped.
    void SetUp() override
    {
        InstallSdlBackends();
        pads = OpenGamepads(Backend::Sdl);
        if (!pads) GTEST_SKIP() << "SDL's game controllers cannot be started here";
        // Controllers of the machine running the tests stay out of the way.
        pads->SetVirtualOnly(true);
        ASSERT_TRUE(pads->PlugVirtualPad());
        ASSERT_EQ(Drain(pads), (std::vector<Change>{{Type::Connected, PadButton::South}}));
    }
    void TearDown() override { CloseGamepads(); }

    Gamepads* pads = nullptr;
};

}  // namespace

TEST_F(GamepadTest, ButtonsAndTheStickBecomePresses)
{
    struct Step {
        const char* what;
        void (*act)(Gamepads*);
        std::vector<Change> expected;
    };
    // The steps run in order on one pad, so each expectation depends on the state the earlier
    // steps left. "nothing new" shows that a held button does not repeat. The stick presses at
    // 100, stays held at 40, releases at 30, and is not pressed again at 45. Unplugging releases
    // everything still held except South, which is already up, before Disconnected.
    const Step steps[] = {
        {"south down", [](Gamepads* p) { p->SetVirtualButton(PadButton::South, true); },
         {{Type::ButtonDown, PadButton::South}}},
        {"nothing new", [](Gamepads*) {}, {}},
        {"south up, start down",
         [](Gamepads* p) {
             p->SetVirtualButton(PadButton::South, false);
             p->SetVirtualButton(PadButton::Start, true);
         },
         {{Type::ButtonUp, PadButton::South}, {Type::ButtonDown, PadButton::Start}}},
        {"d-pad left", [](Gamepads* p) { p->SetVirtualButton(PadButton::DpadLeft, true); },
         {{Type::ButtonDown, PadButton::DpadLeft}}},
        {"stick right, full", [](Gamepads* p) { p->SetVirtualStick(100, 0); },
         {{Type::ButtonDown, PadButton::StickRight}}},
        {"stick at 40%: still held", [](Gamepads* p) { p->SetVirtualStick(40, 0); }, {}},
        {"stick at 30%: let go", [](Gamepads* p) { p->SetVirtualStick(30, 0); },
         {{Type::ButtonUp, PadButton::StickRight}}},
        {"stick at 45%: not yet pressed", [](Gamepads* p) { p->SetVirtualStick(45, 0); }, {}},
        {"stick up and left", [](Gamepads* p) { p->SetVirtualStick(-70, -70); },
         {{Type::ButtonDown, PadButton::StickUp}, {Type::ButtonDown, PadButton::StickLeft}}},
        {"unplugged while holding",
         [](Gamepads* p) { p->UnplugVirtualPad(); },
         {{Type::ButtonUp, PadButton::Start},
          {Type::ButtonUp, PadButton::DpadLeft},
          {Type::ButtonUp, PadButton::StickUp},
          {Type::ButtonUp, PadButton::StickLeft},
          {Type::Disconnected, PadButton::South}}},
        {"plugged in again", [](Gamepads* p) { ASSERT_TRUE(p->PlugVirtualPad()); },
         {{Type::Connected, PadButton::South}}},
    };
    for (const Step& step : steps) {
        step.act(pads);
        EXPECT_EQ(Drain(pads), step.expected) << step.what;
    }
}

TEST(StickTest, PressedPastHalfReleasedBelowThreeEighths)
{
    struct Case {
        int value;
        bool wasHeld, held;
    };
    // Press happens at 16384, which is half of 32768, and 16383 is not enough. Release happens
    // below 12288, which is 32768 x 3 / 8, so 12287 lets go. Fully negative values do not hold
    // this direction.
    const Case cases[] = {
        {16383, false, false}, {16384, false, true}, {32767, false, true}, {-32768, false, false},
        {12288, true, true},   {12287, true, false}, {0, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(StickHeld(c.value, c.wasHeld), c.held) << c.value << " " << c.wasHeld;
}

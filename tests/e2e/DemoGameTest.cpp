// The real host running the demo game headless from scripted input: what the screen shows
// after the fade, key presses and stylus taps, the sound it records, that runs repeat
// exactly, and that button B ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DemoDevice.h"
#include "DemoLayout.h"
#include "DemoPalette.h"
#include "DemoRun.h"

using namespace tave2e;
using namespace starcatch;

namespace {

// Turns after which the fade-in is over.
constexpr int SETTLED = FADE_FRAMES + 8;
// Idle turns last 20 ms (the descriptor's Sleep) and the device plays 8000 frames a second.
constexpr int SAMPLES_PER_TURN = 8000 * 20 / 1000;

// The tap on the gem at the upper right: screen point and canvas point.
constexpr TAVPoint GEM_TARGET = {GEM_START[1].x + GEM_SIZE / 2, GEM_START[1].y + GEM_SIZE / 2};
constexpr int TAP_TURN = 80;
const std::string TAP_SCRIPT = "80 pen down " + std::to_string(GEM_TARGET.x + 16) + " " +
                               std::to_string(GEM_TARGET.y + 25) + "\n81 pen up " +
                               std::to_string(GEM_TARGET.x + 16) + " " + std::to_string(GEM_TARGET.y + 25) + "\n";

int CountColour(const Screenshot& shot, Rgb colour, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += shot.Canvas(x, y) == colour;
    return n;
}

long Brightness(const Screenshot& shot)
{
    long sum = 0;
    for (int y = 0; y < CANVAS_HEIGHT; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x) {
            Rgb c = shot.Canvas(x, y);
            sum += c.r + c.g + c.b;
        }
    return sum;
}

int MaxChannel(const Screenshot& shot)
{
    int most = 0;
    for (int y = 0; y < CANVAS_HEIGHT; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x) {
            Rgb c = shot.Canvas(x, y);
            most = std::max({most, int(c.r), int(c.g), int(c.b)});
        }
    return most;
}

}  // namespace

class DemoGameTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        device_ = std::make_unique<DemoDevice>();
        std::string error;
        if (!device_->Load(error)) {
            device_.reset();
            loadError_ = error;
        }
    }
    static void TearDownTestSuite() { device_.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(device_) << "the demo device cannot be read: " << loadError_;
    }

    static const DemoDevice& Device() { return *device_; }

    // The ship must be drawn exactly at (x, y).
    static void ExpectShipAt(const Screenshot& shot, TAVPoint p, const char* when)
    {
        EXPECT_EQ(Device().Mismatches(shot, "Ship", p.x, p.y), 0) << "ship not at (" << p.x << ", " << p.y << ") " << when;
    }

    static std::unique_ptr<DemoDevice> device_;
    static std::string loadError_;
};

std::unique_ptr<DemoDevice> DemoGameTest::device_;
std::string DemoGameTest::loadError_;

TEST_F(DemoGameTest, FadesInFromBlackThenShowsFieldTitleAndShip)
{
    DemoRun run("", {1, 12, 24, SETTLED}, SETTLED);
    ASSERT_EQ(run.ExitCode(), 0);
    Screenshot first = run.Shot(1), early = run.Shot(12), middle = run.Shot(24), settled = run.Shot(SETTLED);
    ASSERT_EQ(settled.Width(), 240);
    ASSERT_EQ(settled.Height(), 320);

    // The palette starts near black and brightens every step of the way.
    EXPECT_LE(MaxChannel(first), 16);
    EXPECT_LT(Brightness(first), Brightness(early));
    EXPECT_LT(Brightness(early), Brightness(middle));
    EXPECT_LT(Brightness(middle), Brightness(settled));

    // After the fade: the field in its colour (a few stars and sprites aside), the title
    // bar with its line, the title in yellow and the score in light grey, the ship at its
    // start and the gems where a game begins.
    const int fieldPixels = CANVAS_WIDTH * (FIELD_BOTTOM + 1 - FIELD_TOP);
    EXPECT_GT(CountColour(settled, Device().ScreenColour(PAL_NAVY), 0, FIELD_TOP, CANVAS_WIDTH - 1, FIELD_BOTTOM),
              fieldPixels * 9 / 10);
    EXPECT_EQ(settled.Canvas(1, 1), Device().ScreenColour(PAL_HUD));
    EXPECT_EQ(settled.Canvas(CANVAS_WIDTH / 2, HUD_HEIGHT), Device().ScreenColour(PAL_HUD_LINE));
    EXPECT_GT(CountColour(settled, Device().ScreenColour(PAL_YELLOW), 0, 0, CANVAS_WIDTH / 2, HUD_HEIGHT - 1), 40);
    EXPECT_GT(CountColour(settled, Device().ScreenColour(PAL_LIGHT_GREY), CANVAS_WIDTH / 2, 0, CANVAS_WIDTH - 1,
                          HUD_HEIGHT - 1),
              20);
    ExpectShipAt(settled, SHIP_START, "after the fade");
    for (const TAVPoint& gem : GEM_START) EXPECT_EQ(Device().Mismatches(settled, "Gem", gem.x, gem.y), 0);
}

struct MoveCase {
    const char* name;
    std::string script;  // events from turn SETTLED + 1 on
    TAVPoint offset;     // where the ship ends, from its start
};

class DemoMoveTest : public DemoGameTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(DemoMoveTest, ButtonsMoveTheShip)
{
    const MoveCase& c = GetParam();
    constexpr int END = 160;
    DemoRun run(c.script, {SETTLED, END}, END);
    ASSERT_EQ(run.ExitCode(), 0);
    Screenshot before = run.Shot(SETTLED), after = run.Shot(END);
    ExpectShipAt(before, SHIP_START, "before the keys");
    ExpectShipAt(after, {SHIP_START.x + c.offset.x, SHIP_START.y + c.offset.y}, "after the keys");
    if (c.offset.x != 0 || c.offset.y != 0) {
        EXPECT_GT(Device().Mismatches(after, "Ship", SHIP_START.x, SHIP_START.y),
                  Device().Sprite("Ship").OpaqueCount() / 2);
    }
}

// Each turn a held direction moves the ship 2 pixels (4 with A held); a key pressed before
// turn N first moves it in turn N.
INSTANTIATE_TEST_SUITE_P(Keys, DemoMoveTest,
    testing::Values(
        MoveCase{"Right", "41 key right down\n61 key right up\n", {40, 0}},
        MoveCase{"LeftWithBoost", "41 key a down\n41 key left down\n51 key left up\n51 key a up\n", {-40, 0}},
        MoveCase{"UpAndLeftTogether", "41 key up down\n41 key left down\n56 key up up\n56 key left up\n", {-30, -30}},
        MoveCase{"DownStopsAtTheFieldEdge", "41 key down down\n151 key down up\n",
                 {0, FIELD_BOTTOM + 1 - SHIP_SIZE - SHIP_START.y}},
        MoveCase{"PauseHoldsTheShip", "41 key start down\n42 key right down\n61 key start down\n71 key right up\n",
                 {20, 0}},
        MoveCase{"ButtonCDoesNotMove", "41 key c down\n", {0, 0}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(DemoGameTest, StartButtonPausesWithAMessage)
{
    DemoRun run("41 key start down\n42 key right down\n", {SETTLED, 60}, 60);
    ASSERT_EQ(run.ExitCode(), 0);
    Screenshot running = run.Shot(SETTLED), paused = run.Shot(60);
    // The red message across the middle of the field (above the ship, whose cockpit is
    // red too).
    const Rgb red = Device().ScreenColour(PAL_RED);
    const int top = CANVAS_HEIGHT / 2 - 30, bottom = CANVAS_HEIGHT / 2 + 30;
    ASSERT_LT(bottom, SHIP_START.y);
    EXPECT_EQ(CountColour(running, red, 0, top, CANVAS_WIDTH - 1, bottom), 0);
    EXPECT_GT(CountColour(paused, red, 0, top, CANVAS_WIDTH - 1, bottom), 20);
    ExpectShipAt(paused, SHIP_START, "while paused");
}

TEST_F(DemoGameTest, TapSetsATargetTheShipFliesToAndTheGemThereScores)
{
    constexpr int END = 200;
    DemoRun run(TAP_SCRIPT, {TAP_TURN - 10, TAP_TURN + 1, END}, END, true);
    ASSERT_EQ(run.ExitCode(), 0);
    Screenshot before = run.Shot(TAP_TURN - 10), tapped = run.Shot(TAP_TURN + 1), after = run.Shot(END);

    // Right after the tap the ring marks the point and the ship has taken two steps
    // towards it (2 pixels on each axis per turn).
    EXPECT_EQ(Device().Mismatches(tapped, "Ring", GEM_TARGET.x - MARKER_SIZE / 2, GEM_TARGET.y - MARKER_SIZE / 2), 0);
    EXPECT_GT(Device().Mismatches(before, "Ring", GEM_TARGET.x - MARKER_SIZE / 2, GEM_TARGET.y - MARKER_SIZE / 2),
              Device().Sprite("Ring").OpaqueCount() / 2);
    ExpectShipAt(tapped, {SHIP_START.x + 4, SHIP_START.y - 4}, "two turns after the tap");

    // Later the ship rests centred on the point, and the gem it met raised the score: the
    // score changed, the title did not.
    ExpectShipAt(after, {GEM_TARGET.x - SHIP_SIZE / 2, GEM_TARGET.y - SHIP_SIZE / 2}, "at the tapped point");
    EXPECT_FALSE(before.SameCanvasArea(after, CANVAS_WIDTH / 2, 0, CANVAS_WIDTH - 1, HUD_HEIGHT - 1));
    EXPECT_TRUE(before.SameCanvasArea(after, 0, 0, CANVAS_WIDTH / 2 - 1, HUD_HEIGHT - 1));

    // The sound: 8000 Hz mono, silent until the tap's blip, which follows within a second.
    WavFile wav = run.Sound();
    ASSERT_EQ(wav.rate, 8000);
    ASSERT_EQ(wav.channels, 1);
    const size_t tapSample = size_t(TAP_TURN) * SAMPLES_PER_TURN;
    ASSERT_GT(wav.samples.size(), tapSample + 8000);
    EXPECT_TRUE(std::all_of(wav.samples.begin(), wav.samples.begin() + tapSample, [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::any_of(wav.samples.begin() + tapSample, wav.samples.begin() + tapSample + 8000,
                            [](int16_t v) { return v != 0; }));
}

TEST_F(DemoGameTest, IdenticalRunsGiveIdenticalScreensAndSound)
{
    const std::vector<int> shots = {1, SETTLED, TAP_TURN + 1, 150};
    const std::string script = "41 key right down\n61 key right up\n" + TAP_SCRIPT;
    DemoRun first(script, shots, 150, true), second(script, shots, 150, true);
    ASSERT_EQ(first.ExitCode(), 0);
    ASSERT_EQ(second.ExitCode(), 0);
    for (int turn : shots) {
        ASSERT_TRUE(first.HasShot(turn)) << turn;
        EXPECT_EQ(first.ShotBytes(turn), second.ShotBytes(turn)) << "screenshot of turn " << turn;
    }
    EXPECT_FALSE(first.SoundBytes().empty());
    EXPECT_EQ(first.SoundBytes(), second.SoundBytes());
}

TEST_F(DemoGameTest, ButtonBEndsTheGameAndTheHost)
{
    // Until the launcher module joins the device the game is the first module, so
    // closing it ends the host well before its frame limit.
    DemoRun run("45 key b down\n", {44, 47}, 100000);
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_TRUE(run.HasShot(44));
    EXPECT_FALSE(run.HasShot(47));
}

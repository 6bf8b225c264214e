// The two buttons: the shared press and release machine driven by key and stylus (as a
// table of message sequences run on both kinds), state images and sizes, text fonts,
// and a button released from inside its own notification.
#include <gtest/gtest.h>

#include <memory>

#include "TAVButton.h"
#include "TAVTextBtn.h"
#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Each notification a button sends carries this id as its message and 0 as its parameter. RunCase
// checks both for every notification it hears.
constexpr int kId = 42;
// The key bound by every case in kCases except the one that binds key code 0. TAVKEY_B stands for
// any other key.
constexpr int kKey = TAVKEY_A;

// Both buttons sit at (10, 10) and are 20 x 10: the stylus hits [10, 30] x [10, 20].
struct Fixture {
    // Builds the two buttons on one 64 x 64 recording canvas. The picture button is given only a
    // normal image, and the text button uses one font for both its fonts. Both report to the same
    // Recorder, so PressMachine builds a fresh Fixture for each run to keep notification counts
    // from carrying over.
    Fixture()
    {
        canvas.reset(RecordingCanvas::Create(64, 64));
        normal.reset(SolidImage(20, 10, 5));
        button.reset(TAVButton::Create(nullptr, canvas.get(), {10, 10}, kId, normal.get(),
                                       nullptr, nullptr, nullptr));
        font.reset(MakeFont(4, 6));
        textBtn.reset(TAVTextBtn::Create(nullptr, canvas.get(), kId, {10, 10}, TAVString(u"AB"),
                                         font.get(), font.get()));
        // The text button is set to the picture button's 20 x 10, so one table of stylus points
        // fits both kinds.
        textBtn->SetSize({20, 10});
        button->AddObserver(&heard);
        textBtn->AddObserver(&heard);
    }
    // Members are destroyed in reverse order, so both buttons go before the font, the image and
    // the canvas they were made with.
    TAVRef<RecordingCanvas> canvas;
    TAVRef<TAVRLEImage> normal;
    TAVRef<TAVSimpleFont> font;
    TAVRef<TAVButton> button;
    TAVRef<TAVTextBtn> textBtn;
    Recorder heard;
};

// Bit flags: kBoth is kPicture | kText, and PressMachine tests each bit separately.
enum Kind { kPicture = 1, kText = 2, kBoth = 3 };

// One message sent to the button, and what must hold right after it is handled.
struct Step {
    uint32_t msg, param;
    int consumed;  // HandleMsg's result is non-zero
    int state;     // afterwards
    // This count is cumulative over the case, not per step.
    int notes;     // notifications heard so far
};

// Stylus messages carry their point packed into the single parameter word.
uint32_t Pt(int x, int y)
{
    return TAVPackPoint(x, y);
}
constexpr uint32_t KD = TAVMSG_KEYDOWN, KU = TAVMSG_KEYUP, PD = TAVMSG_PENDOWN,
                   PM = TAVMSG_PENMOVE, PU = TAVMSG_PENUP;

// The style, state, enabled, visible and key fields are applied in that order before the first
// step is sent.
struct PressCase {
    const char* name;
    int kinds;
    int style = TAVBTN_RELEASE;
    int state = TAVBTN_NORMAL;
    int enabled = 1, visible = 1;
    int key = kKey;
    std::vector<Step> steps;
};

// State numbers are 0 normal, 1 pressed and 2 disabled. In "dragged out and back", PD at (15, 15)
// presses (state 1), PM to (50, 15) leaves the hit area (state 0, still consumed), PM to (20, 12)
// presses again, PU notifies once, and a second PU is not consumed because nothing holds the
// button.
const PressCase kCases[] = {
    {"key press and release notify on release", kBoth, 0, 0, 1, 1, kKey,
     {{KD, kKey, 1, 1, 0}, {KU, kKey, 1, 0, 1}}},
    {"style 1 notifies on the key press only", kBoth, 1, 0, 1, 1, kKey,
     {{KD, kKey, 1, 1, 1}, {KU, kKey, 1, 0, 1}}},
    {"another key passes", kBoth, 0, 0, 1, 1, kKey, {{KD, TAVKEY_B, 0, 0, 0}, {KU, TAVKEY_B, 0, 0, 0}}},
    {"a second key down while held passes", kBoth, 0, 0, 1, 1, kKey,
     {{KD, kKey, 1, 1, 0}, {KD, kKey, 0, 1, 0}, {KU, kKey, 1, 0, 1}, {KU, kKey, 0, 0, 1}}},
    {"a button without a key ignores key code 0", kBoth, 0, 0, 1, 1, 0, {{KD, 0, 0, 0, 0}}},
    {"stylus tap notifies on lift", kBoth, 0, 0, 1, 1, kKey,
     {{PD, Pt(15, 15), 1, 1, 0}, {PU, Pt(15, 15), 1, 0, 1}}},
    {"far edges are inside", kBoth, 0, 0, 1, 1, kKey,
     {{PD, Pt(30, 20), 1, 1, 0}, {PU, Pt(30, 20), 1, 0, 1}}},
    {"just outside passes", kBoth, 0, 0, 1, 1, kKey,
     {{PD, Pt(31, 20), 0, 0, 0}, {PD, Pt(9, 15), 0, 0, 0}, {PU, Pt(15, 15), 0, 0, 0}}},
    {"dragged out and lifted outside does not notify", kBoth, 0, 0, 1, 1, kKey,
     {{PD, Pt(15, 15), 1, 1, 0}, {PM, Pt(50, 50), 1, 0, 0}, {PU, Pt(50, 50), 0, 0, 0}}},
    {"dragged out and back notifies once on lift", kBoth, 0, 0, 1, 1, kKey,
     {{PD, Pt(15, 15), 1, 1, 0},
      {PM, Pt(50, 15), 1, 0, 0},
      {PM, Pt(20, 12), 1, 1, 0},
      {PU, Pt(20, 12), 1, 0, 1},
      {PU, Pt(20, 12), 0, 0, 1}}},
    {"style 1 stylus notifies on the press only", kBoth, 1, 0, 1, 1, kKey,
     {{PD, Pt(15, 15), 1, 1, 1}, {PU, Pt(15, 15), 1, 0, 1}}},
    {"pen moves without a press pass", kBoth, 0, 0, 1, 1, kKey, {{PM, Pt(15, 15), 0, 0, 0}}},
    {"the key is ignored while the stylus holds the button", kBoth, 0, 0, 1, 1, kKey,
     {{PD, Pt(15, 15), 1, 1, 0}, {KD, kKey, 0, 1, 0}, {PU, Pt(15, 15), 1, 0, 1}}},
    {"a picture button ignores the stylus while its key holds it", kPicture, 0, 0, 1, 1, kKey,
     {{KD, kKey, 1, 1, 0}, {PD, Pt(15, 15), 0, 1, 0}, {KU, kKey, 1, 0, 1}}},
    {"a text button takes the stylus while its key holds it", kText, 0, 0, 1, 1, kKey,
     {{KD, kKey, 1, 1, 0}, {PD, Pt(15, 15), 1, 1, 0}, {KU, kKey, 0, 1, 0}, {PU, Pt(15, 15), 1, 0, 1}}},
    {"a disabled picture button ignores key and stylus", kPicture, 0, TAVBTN_DISABLED, 1, 1, kKey,
     {{KD, kKey, 0, 2, 0}, {KU, kKey, 0, 2, 0}, {PD, Pt(15, 15), 0, 2, 0}}},
    {"a disabled text button ignores the stylus but not its key", kText, 0, TAVBTN_DISABLED, 1, 1,
     kKey, {{PD, Pt(15, 15), 0, 2, 0}, {KD, kKey, 1, 1, 0}, {KU, kKey, 1, 0, 1}}},
    {"not enabled: everything passes", kBoth, 0, 0, 0, 1, kKey,
     {{KD, kKey, 0, 0, 0}, {PD, Pt(15, 15), 0, 0, 0}}},
    {"not visible: everything passes", kBoth, 0, 0, 1, 0, kKey,
     {{KD, kKey, 0, 0, 0}, {PD, Pt(15, 15), 0, 0, 0}}},
    {"other styles notify on release for key and stylus", kBoth, 7, 0, 1, 1, kKey,
     {{KD, kKey, 1, 1, 0}, {KU, kKey, 1, 0, 1}, {PD, Pt(15, 15), 1, 1, 1}, {PU, Pt(15, 15), 1, 0, 2}}},
};

template <typename Btn>
void RunCase(const PressCase& k, Btn* b, Recorder& heard)
{
    // The state is set after the style, and enable and visibility last, so a case can begin
    // disabled, hidden, or both.
    b->SetBtnStyle(TAVBTN_STYLE(k.style));
    b->SetBtnState(TAVBTN_STATE(k.state));
    b->SetBtnKey(k.key);
    b->SetEnabled(k.enabled);
    b->SetVisible(k.visible);
    for (size_t i = 0; i < k.steps.size(); ++i) {
        const Step& s = k.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // Only zero against non-zero is compared, since HandleMsg's consumed value need not be
        // exactly 1.
        EXPECT_EQ(b->HandleMsg(s.msg, s.param) != 0, s.consumed != 0);
        EXPECT_EQ(b->state, s.state);
        EXPECT_EQ(int(heard.heard.size()), s.notes);
    }
    // Every notification must come from the button under test with the fixed id, whichever message
    // triggered it.
    for (const Notification& n : heard.heard) {
        EXPECT_EQ(n.ctrl, b);
        EXPECT_EQ(n.msg, uint32_t(kId));
        EXPECT_EQ(n.param, 0u);
    }
}

// Each case runs once per kind its bits name, each time on a new Fixture. The trace line names the
// kind, so a failure shows which button broke.
TEST(ButtonTest, PressMachine)
{
    for (const PressCase& k : kCases) {
        if (k.kinds & kPicture) {
            SCOPED_TRACE(std::string("picture button: ") + k.name);
            Fixture f;
            RunCase(k, f.button.get(), f.heard);
        }
        if (k.kinds & kText) {
            SCOPED_TRACE(std::string("text button: ") + k.name);
            Fixture f;
            RunCase(k, f.textBtn.get(), f.heard);
        }
    }
}

// Key B first reaches the button while it is bound to kKey, so the message passes to the child and
// then to the next sibling. Once B is bound, the same message is consumed and the journal gains
// nothing more.
TEST(ButtonTest, UnconsumedMessagesTravelOn)
{
    Fixture f;
    std::vector<std::string> journal;
    TAVRef<Probe> kid(Probe::Create("kid", &journal)), after(Probe::Create("after", &journal));
    f.button->AddChild(kid.get());
    f.button->AddNext(after.get());
    f.button->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_B);
    f.button->SetBtnKey(TAVKEY_B);
    f.button->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_B);  // consumed: goes no further
    EXPECT_EQ(journal, (std::vector<std::string>{"msg kid", "msg after"}));
    // The probes are declared after f, so they are destroyed first. Clearing the links leaves the
    // button with no pointers to them.
    f.button->child = f.button->next = nullptr;
}

TEST(ButtonTest, APressedButtonCannotBeDisabled)
{
    Fixture f;
    // SetBtnState returns -1 and keeps the pressed state when asked to disable a held button.
    // Going back to normal first lets the same request succeed.
    EXPECT_EQ(f.button->SetBtnState(TAVBTN_PRESSED), 0);
    EXPECT_EQ(f.button->SetBtnState(TAVBTN_DISABLED), -1);
    EXPECT_EQ(f.button->state, TAVBTN_PRESSED);
    EXPECT_EQ(f.button->SetBtnState(TAVBTN_NORMAL), 0);
    EXPECT_EQ(f.button->SetBtnState(TAVBTN_DISABLED), 0);
    EXPECT_EQ(f.button->state, TAVBTN_DISABLED);
}

TEST(ButtonTest, StateImagesFallBackAndSetTheSize)
{
    Fixture f;
    // Without a normal image Create returns null, even when a pressed image is given.
    EXPECT_EQ(TAVButton::Create(nullptr, f.canvas.get(), {0, 0}, 1, nullptr, f.normal.get(),
                                nullptr, nullptr),
              nullptr);

    // Only a normal image: every state shows it.
    for (int s = 0; s < 4; ++s) {
        // The 20 x 10 image at (10, 10) covers pixels 10..29 by 10..19. (30, 20) lies inside the
        // stylus hit area but outside the painted area, so it stays 0.
        f.button->SetBtnState(TAVBTN_STATE(s));
        f.canvas->ClearPixels();
        f.button->Paint();
        EXPECT_EQ(f.canvas->Pixel(10, 10), 5) << "state " << s;
        EXPECT_EQ(f.canvas->Pixel(29, 19), 5) << "state " << s;
        EXPECT_EQ(f.canvas->Pixel(30, 20), 0) << "state " << s;
    }

    // A pressed image only: state 3 borrows it, disabled borrows normal; sizes follow.
    TAVRef<TAVRLEImage> pressed(SolidImage(24, 12, 6));
    // The size starts at 20 from the normal image. It becomes 24 x 12 only once state 3 selects
    // the pressed image.
    TAVRef<TAVButton> b(TAVButton::Create(nullptr, f.canvas.get(), {2, 3}, 1, f.normal.get(),
                                          pressed.get(), nullptr, nullptr));
    EXPECT_EQ(b->size.x, 20);
    EXPECT_EQ(b->GetStateImagei(TAVBTN_PRESSED), pressed.get());
    EXPECT_EQ(b->GetStateImagei(TAVBTN_STATE3), pressed.get());
    EXPECT_EQ(b->GetStateImagei(TAVBTN_DISABLED), f.normal.get());
    b->SetBtnState(TAVBTN_STATE3);
    EXPECT_EQ(b->size.x, 24);
    EXPECT_EQ(b->size.y, 12);
    f.canvas->ClearPixels();
    b->Paint();
    EXPECT_EQ(f.canvas->Pixel(2, 3), 6);
    // A hidden button paints nothing, so the pixel stays at its cleared value.
    b->SetVisible(0);
    f.canvas->ClearPixels();
    b->Paint();
    EXPECT_EQ(f.canvas->Pixel(2, 3), 0);
}

TEST(ButtonTest, TextButtonDrawsWithThePressedFontInStatesOneAndThree)
{
    Fixture f;
    TAVRef<TAVSimpleFont> bold(MakeFont(5, 6));
    // Slot 1 replaces the pressed font. A null font passed to slot 2 changes nothing, so disabled
    // still draws with the normal font.
    f.textBtn->SetFont(1, bold.get());
    f.textBtn->SetFont(2, nullptr);  // ignored
    const std::pair<int, TAVFont*> cases[] = {
        {TAVBTN_NORMAL, f.font.get()},
        {TAVBTN_PRESSED, bold.get()},
        {TAVBTN_DISABLED, f.font.get()},
        {TAVBTN_STATE3, bold.get()},
    };
    for (const auto& [state, font] : cases) {
        f.canvas->texts.clear();
        f.textBtn->SetBtnState(TAVBTN_STATE(state));
        f.textBtn->Paint();
        // Each paint must issue exactly one text call, so its font can be read.
        ASSERT_EQ(f.canvas->texts.size(), 1u) << "state " << state;
        EXPECT_EQ(f.canvas->texts[0].font, font) << "state " << state;
    }
}

TEST(ButtonTest, EmptyTextButtonDrawsNothingButTakesPresses)
{
    Fixture f;
    f.textBtn->SetText(TAVString());
    f.textBtn->Paint();
    // Any text call made must carry empty text. The following presses show the button still has
    // its 20 x 10 hit area.
    for (const TextCall& t : f.canvas->texts) EXPECT_TRUE(t.text.empty());
    EXPECT_EQ(f.textBtn->HandleMsg(TAVMSG_PENDOWN, Pt(12, 12)), 1);
    EXPECT_EQ(f.textBtn->HandleMsg(TAVMSG_PENUP, Pt(12, 12)), 1);
    EXPECT_EQ(f.heard.heard.size(), 1u);
}

// The observer takes the button out of its tree and drops the last reference from
// inside the notification; the button must not touch itself afterwards (the sanitizer
// build catches any use after free).
template <typename Btn>
void ReleasedInsideItsNotification(Btn* b, uint32_t pressMsg, uint32_t releaseMsg, uint32_t param)
{
    std::vector<std::string> journal;
    TAVRef<Probe> parent(Probe::Create("parent", &journal));
    // The parent is set by hand because AddChild records no parent.
    b->parent = parent.get();
    parent->AddChild(b);
    Recorder obs;
    // The observer unlinks the button and drops the only reference to it, which the caller never
    // took. The button is freed during the release message.
    obs.action = [](TAVControl* c) {
        c->Detach();
        c->Release();
    };
    b->AddObserver(&obs);
    EXPECT_EQ(b->HandleMsg(pressMsg, param), 1);
    EXPECT_EQ(b->HandleMsg(releaseMsg, param), 1);  // notifies; b is gone afterwards
    EXPECT_EQ(obs.heard.size(), 1u);
    EXPECT_EQ(parent->child, nullptr);
    // The parent hears the release through PostMessage before the observer runs. Nothing reaches
    // the journal after that.
    EXPECT_EQ(journal, (std::vector<std::string>{"msg parent"}));
}

// Both buttons are kept as raw pointers on purpose: their single reference belongs to the
// observer, which releases it.
TEST(ButtonTest, AButtonReleasedFromItsOwnNotification)
{
    TAVRef<RecordingCanvas> canvas(RecordingCanvas::Create(64, 64));
    TAVRef<TAVRLEImage> img(SolidImage(20, 10, 5));
    TAVRef<TAVSimpleFont> font(MakeFont(4, 6));

    TAVButton* b = TAVButton::Create(nullptr, canvas.get(), {10, 10}, kId, img.get(), nullptr,
                                     nullptr, nullptr);
    b->SetBtnKey(kKey);
    ReleasedInsideItsNotification(b, TAVMSG_KEYDOWN, TAVMSG_KEYUP, kKey);

    TAVTextBtn* t = TAVTextBtn::Create(nullptr, canvas.get(), kId, {10, 10}, TAVString(u"A"),
                                       font.get(), font.get());
    t->SetSize({20, 10});
    ReleasedInsideItsNotification(t, TAVMSG_PENDOWN, TAVMSG_PENUP, Pt(12, 12));
    // The images and fonts the buttons held were given back.
    EXPECT_EQ(img->refCount, 1);
    EXPECT_EQ(font->refCount, 1);
}

}  // namespace

// Text selectors: construction, values, stepping with wrap-around, key B moving the
// focus along the tab chain, passing messages on, and the "title   value" painting.
#include <gtest/gtest.h>

#include "TAVTextSelector.h"
#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Fixture: a selector at (10, 20), nominally 80 x 12 and titled "Sound", whose normal font has 4 x
// 6 cells and whose focus font has 5 x 7 cells, filled with `values` values named v0, v1, ... and
// focused from the start.
struct SelectorFixture {
    explicit SelectorFixture(int values = 3)
    {
        canvas.reset(RecordingCanvas::Create(200, 100));
        normal.reset(MakeFont(4, 6));
        focus.reset(MakeFont(5, 7));
        sel.reset(TAVTextSelector::Create(nullptr, canvas.get(), 9, {10, 20}, {80, 12}, normal.get(),
                                          focus.get(), TAVString(u"Sound")));
        for (int i = 0; i < values; ++i) sel->AddValue(TAVString(U("v" + std::to_string(i)).c_str()));
        // Focus is on by default so the key cases exercise the stepping path unless a case turns
        // it off.
        sel->SetFocused(1);
    }
    TAVRef<RecordingCanvas> canvas;
    TAVRef<TAVSimpleFont> normal, focus;
    TAVRef<TAVTextSelector> sel;
};

TEST(SelectorTest, CreateMakesAFocusableLabelOfTheGivenSize)
{
    SelectorFixture f(0);
    EXPECT_EQ(f.sel->tabStop, 1);
    EXPECT_EQ(f.sel->size.x, 80);
    EXPECT_EQ(f.sel->size.y, 12);
    EXPECT_EQ(f.sel->GetText(), TAVString(u"Sound"));
    EXPECT_EQ(f.sel->GetFont(), f.normal.get());
    EXPECT_EQ(f.sel->GetStyleFont(0), f.normal.get());
    EXPECT_EQ(f.sel->GetStyleFont(1), f.focus.get());
    EXPECT_EQ(f.sel->GetStyleFont(2), nullptr);
    // A style index outside the two slots is refused with -1, and slot 2 reads back as null.
    EXPECT_EQ(f.sel->SetStyleFont(-1, nullptr), -1);
    EXPECT_EQ(f.sel->GetItemIndex(), 0);
    EXPECT_EQ(f.sel->GetValueCount(), 0);
}

// One key press: how many values there are, the starting index, whether the selector is focused,
// the key, and the index expected afterwards.
struct StepCase {
    const char* name;
    int values, state, focused;
    uint32_t key;
    int stateAfter;
};

TEST(SelectorTest, KeysStepThroughTheValuesWrappingAround)
{
    // An index past the values is not clamped before stepping: with 3 values and index 7, RIGHT
    // lands on 0 and LEFT lands on 2, just as they do from the ends of the list.
    const StepCase cases[] = {
        {"right wraps from the last to the first", 3, 2, 1, TAVKEY_RIGHT, 0},
        {"left wraps from the first to the last", 3, 0, 1, TAVKEY_LEFT, 2},
        {"A steps forward", 3, 0, 1, TAVKEY_A, 1},
        {"right steps forward", 3, 1, 1, TAVKEY_RIGHT, 2},
        {"left steps back", 3, 2, 1, TAVKEY_LEFT, 1},
        {"other keys leave it", 3, 1, 1, TAVKEY_UP, 1},
        {"no values: nothing moves", 0, 0, 1, TAVKEY_RIGHT, 0},
        {"no values: left neither", 0, 0, 1, TAVKEY_LEFT, 0},
        {"without focus nothing moves", 3, 1, 0, TAVKEY_RIGHT, 1},
        {"an index past the values steps forward to the first", 3, 7, 1, TAVKEY_RIGHT, 0},
        {"an index past the values steps back to the last", 3, 7, 1, TAVKEY_LEFT, 2},
    };
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.name);
        SelectorFixture f(k.values);
        std::vector<std::string> journal;
        TAVRef<Probe> kid(Probe::Create("kid", &journal));
        // The probe child shows whether the key was passed on after the selector acted on it,
        // whatever the outcome.
        f.sel->AddChild(kid.get());
        f.sel->SetItemIndex(k.state);
        f.sel->SetFocused(k.focused);
        Recorder heard;
        f.sel->AddObserver(&heard);
        f.sel->HandleMsg(TAVMSG_KEYDOWN, k.key);
        EXPECT_EQ(f.sel->GetItemIndex(), k.stateAfter);
        EXPECT_TRUE(heard.heard.empty());  // a selector posts nothing
        // The key travels on all the same.
        EXPECT_EQ(journal, (std::vector<std::string>{"msg kid"}));
        f.sel->child = nullptr;
    }

    // From the last value, RIGHT wraps to 0 and LEFT wraps back to 2, so the two steps undo each
    // other.
    SelectorFixture f;
    f.sel->SetItemIndex(2);
    f.sel->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_RIGHT);
    f.sel->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_LEFT);
    EXPECT_EQ(f.sel->GetItemIndex(), 2);
}

TEST(SelectorTest, KeyBMovesTheFocusOnAndStops)
{
    SelectorFixture a, b;
    std::vector<std::string> journal;
    TAVRef<Probe> kid(Probe::Create("kid", &journal));
    a.sel->AddChild(kid.get());
    // b starts unfocused so the test can see B hand it the focus.
    b.sel->SetFocused(0);
    a.sel->SetTabNextCtrl(b.sel.get());
    // When focused, B moves the focus to the tab-next control and consumes the key, so the child
    // never sees it.
    EXPECT_EQ(a.sel->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_B), 1);
    EXPECT_EQ(a.sel->IsFocused(), 0);
    EXPECT_EQ(b.sel->IsFocused(), 1);
    EXPECT_TRUE(journal.empty());
    // Unfocused, B is just passed on.
    EXPECT_EQ(a.sel->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_B), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"msg kid"}));
    a.sel->child = nullptr;
}

// The painted text is the title, three spaces and the current value; its measured extent becomes
// the control's size.
TEST(SelectorTest, PaintsTitleAndValueInTheFocusStateFont)
{
    SelectorFixture f;
    f.sel->SetItemIndex(1);
    f.sel->Paint();
    ASSERT_EQ(f.canvas->texts.size(), 1u);
    const TextCall& t = f.canvas->texts[0];
    EXPECT_EQ(t.text, u"Sound   v1");
    EXPECT_EQ(t.font, f.focus.get());
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 20);
    // The control takes the size of the text.
    EXPECT_EQ(f.sel->size.x, 50);
    EXPECT_EQ(f.sel->size.y, 7);
    EXPECT_EQ(t.clip.right, 59);
    // Paint leaves the canvas with no font selected.
    EXPECT_EQ(f.canvas->GetFont(), nullptr);

    f.canvas->texts.clear();
    f.sel->SetFocused(0);
    f.sel->SetItemIndex(5);  // no such value: the title alone
    f.sel->Paint();
    ASSERT_EQ(f.canvas->texts.size(), 1u);
    EXPECT_EQ(f.canvas->texts[0].text, u"Sound   ");
    EXPECT_EQ(f.canvas->texts[0].font, f.normal.get());
    // Unfocused, the 8 characters of "Sound   " in the 4-wide normal font give 32.
    EXPECT_EQ(f.sel->size.x, 32);
}

// GetValue returns 0 and fills the string for an index in range; out of range it returns -1 and
// leaves the string empty. ClearValues also resets the index to 0, so the next AddValue returns
// slot 0.
TEST(SelectorTest, ValuesCanBeReadAndCleared)
{
    SelectorFixture f;
    TAVString v;
    EXPECT_EQ(f.sel->GetValue(2, v), 0);
    EXPECT_EQ(v, TAVString(u"v2"));
    EXPECT_EQ(f.sel->GetValue(3, v), -1);
    EXPECT_EQ(v.Length(), 0);
    f.sel->SetItemIndex(2);
    f.sel->ClearValues();
    EXPECT_EQ(f.sel->GetValueCount(), 0);
    EXPECT_EQ(f.sel->GetItemIndex(), 0);
    EXPECT_EQ(f.sel->AddValue(TAVString(u"again")), 0);
}

}  // namespace

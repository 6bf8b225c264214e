// Text list boxes: rows and their order (plain and sorted), index rules, line
// parameters, keys and taps, scrolling, following the vertical scroll bar, and painting.
#include <gtest/gtest.h>

#include "TAVScrollBar.h"
#include "TAVTextListBox.h"
#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Tests the text list box through its public calls and the messages it handles. Each test builds a
// ListFixture: a list on a recording canvas, filled with rows "row0", "row1", ..., and a Recorder
// attached as observer, so a test can check what was posted and with which id. Tests drive the
// list by direct calls, by key and pen messages sent to HandleMsg, and through a vertical scroll
// bar whose position changes reach the list as control messages. Paint tests read back the text
// calls the canvas records, with their position, font and clip. kId is the id each notification
// carries as its message.
constexpr int kId = 11;

// A list at (4, 8), 60 x 40, fonts with 4 x 6 cells: line height 6, 7 visible lines.
struct ListFixture {
    // Both fonts have 6-pixel cells, so the line height is 6 and 40 / 6 = 6.67 rounds up to 7
    // visible lines, the last one partial. The observer is attached after the rows are added, so
    // nothing posted while filling reaches the recorder.
    explicit ListFixture(int rows = 0, TAVScrollBar* vertical = nullptr)
    {
        canvas.reset(RecordingCanvas::Create(120, 120));
        normal.reset(MakeFont(4, 6));
        select.reset(MakeFont(4, 6));
        list.reset(TAVTextListBox::Create(nullptr, canvas.get(), kId, {4, 8}, {60, 40}, nullptr,
                                          vertical, normal.get(), select.get()));
        for (int i = 0; i < rows; ++i) list->Add(TAVString(U("row" + std::to_string(i)).c_str()), nullptr);
        list->AddObserver(&heard);
    }
    // Reads every row back through GetItem, so a whole list can be compared in one check.
    std::vector<std::u16string> Rows() const
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < list->GetItemCount(); ++i) {
            TAVString s;
            list->GetItem(i, s);
            out.emplace_back(s.c_str());
        }
        return out;
    }
    TAVRef<RecordingCanvas> canvas;
    TAVRef<TAVSimpleFont> normal, select;
    TAVRef<TAVTextListBox> list;
    Recorder heard;
};

TEST(ListBoxTest, AddAppendsOrKeepsAscendingOrder)
{
    ListFixture f;
    EXPECT_EQ(f.list->GetItemIndex(), -1);
    EXPECT_EQ(f.list->GetAlignType(), 1);
    // Without sorting, Add appends and returns the new row's index.
    const std::pair<const char16_t*, int> plain[] = {{u"m", 0}, {u"c", 1}, {u"x", 2}};
    for (const auto& [text, index] : plain) EXPECT_EQ(f.list->Add(TAVString(text), nullptr), index);
    EXPECT_EQ(f.Rows(), (std::vector<std::u16string>{u"m", u"c", u"x"}));

    ListFixture s;
    // Sorted trace: "m" 0, "c" 0 (before "m"), "x" 2, a second "c" 1 (after the equal one), "a" 0,
    // "zz" 5 (after "x"), "" 0 (sorts first). Item data cycles data[0..4], so the first "c" holds
    // data[1] and the second holds data[3].
    EXPECT_EQ(s.list->SetSort(1), 1);
    int data[5];
    const std::pair<const char16_t*, int> sorted[] = {
        {u"m", 0}, {u"c", 0}, {u"x", 2}, {u"c", 1}, {u"a", 0}, {u"zz", 5}, {u"", 0}};
    int k = 0;
    for (const auto& [text, index] : sorted)
        EXPECT_EQ(s.list->Add(TAVString(text), &data[k++ % 5]), index) << "add " << k;
    EXPECT_EQ(s.Rows(), (std::vector<std::u16string>{u"", u"a", u"c", u"c", u"m", u"x", u"zz"}));
    // The second "c" went after the first one.
    EXPECT_EQ(s.list->GetItemData(2), &data[1]);
    EXPECT_EQ(s.list->GetItemData(3), &data[3]);
}

TEST(ListBoxTest, IndexRules)
{
    ListFixture f(3);
    int marker = 0;
    EXPECT_EQ(f.list->InsertLine(3, TAVString(u"end"), nullptr), -1);  // not at the end
    EXPECT_EQ(f.list->InsertLine(-1, TAVString(u"x"), nullptr), -1);
    EXPECT_EQ(f.list->InsertLine(1, TAVString(u"new"), &marker), 1);
    EXPECT_EQ(f.Rows(), (std::vector<std::u16string>{u"row0", u"new", u"row1", u"row2"}));
    EXPECT_EQ(f.list->GetItemData(1), &marker);
    // After the insert there are 4 rows, so index 4 is out of range for both reading and setting
    // item data.
    EXPECT_EQ(f.list->GetItemData(4), nullptr);
    EXPECT_EQ(f.list->SetItemData(4, &marker), -1);

    EXPECT_EQ(f.list->SetItem(0, TAVString(u"first")), 0);
    EXPECT_EQ(f.list->SetItem(9, TAVString(u"x")), -1);
    // A failed GetItem empties the output string rather than leaving the old text in it.
    TAVString out(u"stale");
    EXPECT_EQ(f.list->GetItem(9, out), -1);
    EXPECT_EQ(out.Length(), 0);

    EXPECT_EQ(f.list->Remove(4), -1);
    EXPECT_EQ(f.list->Remove(1), 0);
    EXPECT_EQ(f.Rows(), (std::vector<std::u16string>{u"first", u"row1", u"row2"}));

    // SetItemIndex returns 0 even for an index it refuses; a refused index clears the selection to
    // -1.
    EXPECT_EQ(f.list->SetItemIndex(2), 0);
    EXPECT_EQ(f.list->GetItemIndex(), 2);
    EXPECT_EQ(f.list->SetItemIndex(3), 0);  // invalid: no selection
    EXPECT_EQ(f.list->GetItemIndex(), -1);
    // SetTopIndex returns the new top on success; with 3 rows, 3 is refused with -1 and the top
    // stays at 2.
    EXPECT_EQ(f.list->SetTopIndex(2), 2);
    EXPECT_EQ(f.list->SetTopIndex(3), -1);
    EXPECT_EQ(f.list->GetTopIndex(), 2);

    f.list->SetItemIndex(1);
    // Clear drops the selection and resets the top to 0 along with the rows.
    f.list->Clear();
    EXPECT_EQ(f.list->GetItemCount(), 0);
    EXPECT_EQ(f.list->GetItemIndex(), -1);
    EXPECT_EQ(f.list->GetTopIndex(), 0);

    // Only font slots 0 and 1 and the two scroll-bar styles are accepted; slot 2 is refused in
    // each setter, and its getter returns null.
    EXPECT_EQ(f.list->SetFont(TAVLBFONT(2), nullptr), -1);
    EXPECT_EQ(f.list->GetFont(TAVLBFONT(2)), nullptr);
    EXPECT_EQ(f.list->SetScrollBar(TAVSBARSTYLE(2), nullptr), -1);
}

TEST(ListBoxTest, LineParametersAndShowItem)
{
    ListFixture f(12);
    EXPECT_EQ(f.list->GetLineHeight(), 6);
    EXPECT_EQ(f.list->GetVisibleLines(), 7);
    // (top before, row to show, top after): rows stay within the first 6 lines.
    const struct {
        int top, row, after;
    } cases[] = {{0, 5, 0}, {0, 6, 1}, {0, 11, 6}, {6, 3, 3}, {6, 6, 6}, {3, 8, 3}, {3, 9, 4}};
    for (const auto& k : cases) {
        f.list->SetTopIndex(k.top);
        EXPECT_EQ(f.list->ShowItem(k.row), 0);
        EXPECT_EQ(f.list->GetTopIndex(), k.after) << k.top << " " << k.row;
    }
    // Row 12 does not exist among 12 rows, so the top is left alone.
    EXPECT_EQ(f.list->ShowItem(12), -1);

    // One partial line: the row shown goes to the top rather than out of sight.
    TAVRef<TAVTextListBox> thin(TAVTextListBox::Create(nullptr, f.canvas.get(), 1, {0, 0}, {60, 4},
                                                       nullptr, nullptr, f.normal.get(), nullptr));
    for (int i = 0; i < 4; ++i) thin->Add(TAVString(u"r"), nullptr);
    // A height of 4 is less than one line, yet it still counts as one visible line.
    EXPECT_EQ(thin->GetVisibleLines(), 1);
    thin->ShowItem(2);
    EXPECT_EQ(thin->GetTopIndex(), 2);
}

// selected -1 means no selection. consumed is whether HandleMsg returned nonzero. params lists the
// param of each notification in order: 0 when the selection is set by a key, 1 for activation.
struct KeyCase {
    const char* name;
    int rows, selected, focused, enabled;
    uint32_t key;
    int consumed, selectedAfter;
    std::vector<uint32_t> params;  // notifications posted
};

TEST(ListBoxTest, Keys)
{
    const KeyCase cases[] = {
        {"down moves the selection", 5, 2, 1, 1, TAVKEY_DOWN, 1, 3, {0}},
        {"down on the last row stays and still posts", 5, 4, 1, 1, TAVKEY_DOWN, 1, 4, {0}},
        {"up moves the selection", 5, 2, 1, 1, TAVKEY_UP, 1, 1, {0}},
        {"up on the first row stays", 5, 0, 1, 1, TAVKEY_UP, 1, 0, {0}},
        {"up with no selection picks row 0", 5, -1, 1, 1, TAVKEY_UP, 1, 0, {0}},
        {"down with no selection picks row 0", 5, -1, 1, 1, TAVKEY_DOWN, 1, 0, {0}},
        {"down in an empty list selects nothing", 0, -1, 1, 1, TAVKEY_DOWN, 1, -1, {0}},
        {"A activates", 5, 3, 1, 1, TAVKEY_A, 1, 3, {1}},
        {"other keys are consumed silently", 5, 3, 1, 1, TAVKEY_LEFT, 1, 3, {}},
        {"without focus keys pass on", 5, 2, 0, 1, TAVKEY_DOWN, 0, 2, {}},
        {"disabled lists pass keys on", 5, 2, 1, 0, TAVKEY_DOWN, 0, 2, {}},
    };
    // Each case gets a fresh fixture, with a probe as the list's next sibling. One journal entry
    // means the key was passed on; none means the list kept it.
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        ListFixture f(k.rows);
        std::vector<std::string> journal;
        TAVRef<Probe> after(Probe::Create("after", &journal));
        f.list->AddNext(after.get());
        f.list->SetItemIndex(k.selected);
        f.list->SetFocused(k.focused);
        f.list->SetEnabled(k.enabled);
        EXPECT_EQ(f.list->HandleMsg(TAVMSG_KEYDOWN, k.key) != 0, k.consumed != 0);
        EXPECT_EQ(f.list->GetItemIndex(), k.selectedAfter);
        std::vector<uint32_t> params;
        for (const Notification& n : f.heard.heard) {
            EXPECT_EQ(n.msg, uint32_t(kId));
            params.push_back(n.param);
        }
        EXPECT_EQ(params, k.params);
        EXPECT_EQ(journal.size(), k.consumed ? 0u : 1u);
        // Unlinks the probe so the list no longer refers to it when both are released at the end
        // of the iteration.
        f.list->next = nullptr;
    }
}

TEST(ListBoxTest, KeysScrollTheSelectionIntoView)
{
    // 12 rows, top 0. Moving from row 5 down to row 6 puts the selection on the partial seventh
    // line, so the top becomes 6 - 5 = 1. Then, with top 6, moving up to row 5 puts the selection
    // above the top, so the top becomes 5.
    ListFixture f(12);
    f.list->SetFocused(1);
    f.list->SetItemIndex(5);
    f.list->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_DOWN);
    EXPECT_EQ(f.list->GetTopIndex(), 1);
    f.list->SetTopIndex(6);
    f.list->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_UP);
    EXPECT_EQ(f.list->GetItemIndex(), 5);
    EXPECT_EQ(f.list->GetTopIndex(), 5);
}

TEST(ListBoxTest, Taps)
{
    // List at (4, 8), 60 x 40, lines of 6: (tap y, top, selected afterwards, consumed).
    const struct {
        int y, top, focused, selected, consumed;
    } cases[] = {
        {8, 0, 1, 0, 1},   {13, 0, 1, 0, 1}, {14, 0, 1, 1, 1}, {26, 2, 1, 5, 1},
        {48, 0, 1, 6, 1},  {48, 5, 1, -1, 1},  // below the last row: no selection
        {49, 0, 1, 3, 0},  {20, 0, 0, 3, 0},  // outside; without focus
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.y);
        ListFixture f(8);
        f.list->SetItemIndex(3);
        f.list->SetTopIndex(k.top);
        f.list->SetFocused(k.focused);
        EXPECT_EQ(f.list->HandleMsg(TAVMSG_PENDOWN, TAVPackPoint(30, k.y)) != 0, k.consumed != 0);
        EXPECT_EQ(f.list->GetItemIndex(), k.selected);
        // A consumed tap posts exactly one notification with param 1, even when it clears the
        // selection.
        if (k.consumed) {
            ASSERT_EQ(f.heard.heard.size(), 1u);
            EXPECT_EQ(f.heard.heard[0].param, 1u);
        } else {
            EXPECT_TRUE(f.heard.heard.empty());
        }
    }
}

TEST(ListBoxTest, FollowsItsVerticalBar)
{
    TAVRef<RecordingCanvas> canvas(RecordingCanvas::Create(120, 120));
    TAVRef<TAVRLEImage> thumb(SolidImage(6, 10, 3));
    TAVRef<TAVScrollBar> vbar(TAVScrollBar::Create(nullptr, canvas.get(), 5, TAVSBAR_VERT, 0, 0,
                                                   {70, 8}, {6, 90}, thumb.get()));
    TAVRef<TAVScrollBar> hbar(TAVScrollBar::Create(nullptr, canvas.get(), 6, TAVSBAR_HORZ, 0, 9,
                                                   {4, 50}, {60, 6}, thumb.get()));
    // The list gets the vertical bar at creation and the horizontal one afterwards; only the
    // vertical bar gains the list as observer.
    ListFixture f(0, vbar.get());
    f.list->SetScrollBar(TAVSBAR_HORZ, hbar.get());
    // Each Add raises the bar's maximum, so nine rows give 0 .. 9.
    for (int i = 0; i < 9; ++i) f.list->Add(TAVString(u"r"), nullptr);
    // The bar's range follows the rows: 0 .. count.
    EXPECT_EQ(vbar->GetMin(), 0);
    EXPECT_EQ(vbar->GetMax(), 9);
    EXPECT_EQ(vbar->observers.GetCount(), 1);
    EXPECT_EQ(hbar->observers.GetCount(), 0);

    // Track 80 over 10 positions: 8 pixels each; a tap 3 * 8 + 5 pixels down is 3.
    vbar->HandleMsg(TAVMSG_PENDOWN, TAVPackPoint(72, 8 + 29));
    EXPECT_EQ(vbar->GetPosition(), 3);
    EXPECT_EQ(f.list->GetTopIndex(), 3);
    // Position 9 (the bar's range is 0 .. count) names no row: the top row stays.
    vbar->HandleMsg(TAVMSG_PENMOVE, TAVPackPoint(72, 8 + 89));
    EXPECT_EQ(vbar->GetPosition(), 9);
    EXPECT_EQ(f.list->GetTopIndex(), 3);
    // Ends the drag so the bar is no longer tracking the pen when the test moves on.
    vbar->HandleMsg(TAVMSG_PENUP, 0);
    // The list does not move the bar when it scrolls itself.
    f.list->SetTopIndex(1);
    EXPECT_EQ(vbar->GetPosition(), 9);
    // Other senders are ignored.
    f.list->HandleCtrlMsg(hbar.get(), 6, 2);
    EXPECT_EQ(f.list->GetTopIndex(), 1);

    // A replaced bar stops talking to the list; one the list drops at its release too.
    TAVRef<TAVScrollBar> other(TAVScrollBar::Create(nullptr, canvas.get(), 7, TAVSBAR_VERT, 0, 9,
                                                    {70, 8}, {6, 90}, thumb.get()));
    // Replacing the bar removes the list from the old bar's observers and releases its reference,
    // leaving only the test's.
    f.list->SetScrollBar(TAVSBAR_VERT, other.get());
    EXPECT_EQ(vbar->observers.GetCount(), 0);
    EXPECT_EQ(other->observers.GetCount(), 1);
    EXPECT_EQ(vbar->refCount, 1);
    // Releasing the list unregisters it from its vertical bar and gives back both bar references.
    f.list.reset();
    EXPECT_EQ(other->observers.GetCount(), 0);
    EXPECT_EQ(other->refCount, 1);
    EXPECT_EQ(hbar->refCount, 1);
    other->HandleMsg(TAVMSG_PENDOWN, TAVPackPoint(72, 30));  // tells nobody
}

TEST(ListBoxTest, PaintsTheVisibleRowsAlignedInTheirLines)
{
    ListFixture f(9);
    f.list->SetItemIndex(2);
    f.list->SetTopIndex(1);
    f.list->SetAlignType(0x22);  // right, bottom of each line
    f.list->Paint();
    // Rows 1..7 on lines 0..6 (the seventh line is cut by the clip); "rowN" is 16 wide.
    ASSERT_EQ(f.canvas->texts.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const TextCall& t = f.canvas->texts[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(t.text, U("row" + std::to_string(i + 1)));
        EXPECT_EQ(t.x, 4 + 60 - 16);
        EXPECT_EQ(t.y, 8 + 6 * i);
        EXPECT_EQ(t.font, i == 1 ? f.select.get() : f.normal.get());
        EXPECT_EQ(t.clip.left, 4);
        EXPECT_EQ(t.clip.bottom, 47);
    }
    // After painting, the canvas is back to no font and the full 120 x 120 clip.
    EXPECT_EQ(f.canvas->GetFont(), nullptr);
    EXPECT_EQ(f.canvas->Clip().bottom, 119);

    // Fewer rows than lines: only the rows there are.
    ListFixture few(2);
    few.list->Paint();
    EXPECT_EQ(few.canvas->texts.size(), 2u);
    few.list->SetVisible(0);
    few.canvas->texts.clear();
    few.list->Paint();
    EXPECT_TRUE(few.canvas->texts.empty());
}

TEST(ListBoxTest, AListReleasedFromItsOwnNotification)
{
    ListFixture f(3);
    // Takes the pointer out of the fixture without releasing it, so the observer's Release drops
    // the last reference during the notification. The font count falling to 1 shows the list was
    // freed, while HandleMsg still returns 1.
    TAVTextListBox* list = f.list.release();
    list->SetFocused(1);
    Recorder obs;
    obs.action = [](TAVControl* c) { c->Release(); };
    list->AddObserver(&obs);
    EXPECT_EQ(list->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_DOWN), 1);
    EXPECT_EQ(obs.heard.size(), 1u);
    EXPECT_EQ(f.normal->refCount, 1);
}

}  // namespace

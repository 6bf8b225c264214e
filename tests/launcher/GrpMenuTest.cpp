// The launcher's graphic menu: line layout and scrolling, keys that skip dimmed rows,
// taps on rows, the partial last line and below the last row, icons drawn plainly or
// through the fx tables, and index errors.
#include <gtest/gtest.h>

#include "TAVBlendTable8.h"
#include "TAVGrpMenu.h"
#include "TAVMsgCodes.h"
#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Observers receive this id as the message of every notification the menu sends.
constexpr int MENU_ID = 261;
// Tap coordinates and pixel checks add this origin; item rectangles are relative to it.
constexpr TAVPoint MENU_POS = {6, 36};

class GrpMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The font is 8 pixels per character and 20 high, so "row1" measures 32 x 20 in the layout
        // test.
        canvas_.reset(RecordingCanvas::Create(208, 280));
        font_.reset(MakeFont(8, 20));
    }

    // A menu of `rows` rows, 160 x 210 at (6, 36), with 26-pixel lines and focus.
    TAVRef<TAVGrpMenu> MakeMenu(int rows, bool withIcons = false)
    {
        TAVRef<TAVGrpMenu> menu(TAVGrpMenu::Create(nullptr, canvas_.get(), MENU_ID, MENU_POS, TAVPoint{160, 210},
                                                   font_.get(), font_.get(), font_.get()));
        menu->SetCustomLineHeight(26);
        for (int i = 0; i < rows; ++i) {
            // Each icon is filled with 10 + row index, so row 0's plain icon reads 10 in the paint
            // test.
            TAVRef<TAVRLEImage> icon(withIcons ? SolidImage(24, 24, uint8_t(10 + i)) : nullptr);
            menu->Add(TAVString(U("row" + std::to_string(i)).c_str()), icon.get(), nullptr);
        }
        // Without focus the menu ignores keys, as KeysNeedFocusAndAActivates checks.
        menu->SetFocused(1);
        menu->AddObserver(&heard_);
        return menu;
    }

    static uint32_t Tap(int x, int y) { return TAVPackPoint(x, y); }

    TAVRef<RecordingCanvas> canvas_;
    TAVRef<TAVSimpleFont> font_;
    Recorder heard_;
};

TEST_F(GrpMenuTest, VisibleLinesAndScrolling)
{
    // Nine rows with nine visible lines: eight full 26-pixel lines plus the partial ninth.
    auto menu = MakeMenu(9);
    // A non-zero custom height does not recount the lines; Add does.
    menu->Add(TAVString(u"row9"), nullptr, nullptr);
    menu->Remove(9);
    EXPECT_EQ(menu->GetLineHeight(), 26);
    EXPECT_EQ(menu->visibleLines, 9);  // 210 / 26 + 1
    EXPECT_FALSE(menu->CanScorllDown());
    menu->Add(TAVString(u"row9"), nullptr, nullptr);
    // A tenth row no longer fits the nine lines, so scrolling down becomes possible.
    EXPECT_TRUE(menu->CanScorllDown());

    // Showing row 8 scrolls so that rows 1–8 fill the eight full lines, giving top index 1; index
    // 10 is past the ten rows and fails.
    EXPECT_EQ(menu->ShowItem(8), 0);
    EXPECT_EQ(menu->GetTopIndex(), 1) << "row 8 becomes the eighth line";
    EXPECT_TRUE(menu->CanScorllUp());
    menu->ShowItem(0);
    EXPECT_EQ(menu->GetTopIndex(), 0);
    EXPECT_EQ(menu->ShowItem(10), -1);
}

TEST_F(GrpMenuTest, KeysSkipDimmedRows)
{
    struct Case {
        const char* what;
        int rows;
        std::vector<int> dimmed;
        int from;
        uint32_t key;
        int expected;
    };
    const Case cases[] = {
        {"up over two dimmed rows", 5, {1, 2}, 3, TAVKEY_UP, 0},
        {"up with every row above dimmed keeps", 5, {0, 1, 2}, 3, TAVKEY_UP, 3},
        {"down on the last row keeps", 5, {}, 4, TAVKEY_DOWN, 4},
        {"down with every row below dimmed keeps", 5, {3, 4}, 2, TAVKEY_DOWN, 2},
        {"down from no selection", 3, {}, -1, TAVKEY_DOWN, 0},
        {"down in an empty menu", 0, {}, -1, TAVKEY_DOWN, -1},
        {"up in an empty menu", 0, {}, -1, TAVKEY_UP, -1},
    };
    // Each case builds a fresh menu. Every key press is consumed and sends exactly one
    // notification with param 0, even when the selection stays put or the menu is empty.
    for (const Case& c : cases) {
        auto menu = MakeMenu(c.rows);
        for (int row : c.dimmed) menu->DimItem(row, 1);
        menu->SetItemIndex(c.from);
        heard_.heard.clear();
        EXPECT_EQ(menu->HandleMsg(TAVMSG_KEYDOWN, c.key), 1) << c.what;
        EXPECT_EQ(menu->GetItemIndex(), c.expected) << c.what;
        ASSERT_EQ(heard_.heard.size(), 1u) << c.what;
        EXPECT_EQ(heard_.heard[0].msg, uint32_t(MENU_ID));
        EXPECT_EQ(heard_.heard[0].param, 0u) << c.what;
    }
}

TEST_F(GrpMenuTest, KeysNeedFocusAndAActivates)
{
    auto menu = MakeMenu(3);
    menu->SetItemIndex(1);
    EXPECT_EQ(menu->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_A), 1);
    ASSERT_EQ(heard_.heard.size(), 1u);
    // Activation with A is reported with param 1; moves are reported with param 0.
    EXPECT_EQ(heard_.heard[0].param, 1u);
    EXPECT_EQ(menu->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_LEFT), 1) << "other keys are consumed too";

    // Without focus the key is not consumed, the selection stays at 1 and nothing more is heard.
    menu->SetFocused(0);
    EXPECT_EQ(menu->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_DOWN), 0);
    EXPECT_EQ(menu->GetItemIndex(), 1);
    EXPECT_EQ(heard_.heard.size(), 1u);
}

TEST_F(GrpMenuTest, TapsSelectRowsButNotDimmedOrMissingOnes)
{
    auto menu = MakeMenu(12);
    menu->DimItem(2, 1);
    int x = MENU_POS.x + 20;
    // The partial last line (the ninth) holds row 8.
    EXPECT_EQ(menu->HandleMsg(TAVMSG_PENDOWN, Tap(x, MENU_POS.y + 8 * 26 + 1)), 1);
    EXPECT_EQ(menu->GetItemIndex(), 8);
    ASSERT_EQ(heard_.heard.size(), 1u);
    EXPECT_EQ(heard_.heard[0].param, 1u);

    // Row 2's line is hit, but a dimmed row is not selected and no notification is sent, though
    // the tap is still consumed.
    EXPECT_EQ(menu->HandleMsg(TAVMSG_PENDOWN, Tap(x, MENU_POS.y + 2 * 26 + 5)), 1) << "a dimmed row";
    EXPECT_EQ(menu->GetItemIndex(), 8);
    EXPECT_EQ(heard_.heard.size(), 1u);

    // Outside the control the tap is not the menu's.
    EXPECT_EQ(menu->HandleMsg(TAVMSG_PENDOWN, Tap(x, MENU_POS.y + 211)), 0);

    auto shortMenu = MakeMenu(3);
    heard_.heard.clear();
    EXPECT_EQ(shortMenu->HandleMsg(TAVMSG_PENDOWN, Tap(x, MENU_POS.y + 5 * 26)), 1) << "below the last row";
    EXPECT_EQ(shortMenu->GetItemIndex(), -1);
    EXPECT_TRUE(heard_.heard.empty());
}

TEST_F(GrpMenuTest, RowLayoutFollowsTheAlignment)
{
    auto menu = MakeMenu(2);
    menu->SetAlignType(0x31);  // left, vertically centred
    TAVPoint pos, size;
    ASSERT_EQ(menu->GetItemRect(1, &pos, &size), 0);
    EXPECT_EQ(pos.x, 0);
    // Vertical centring puts (26 - 20) / 2 = 3 pixels above the text, on row 1's line which starts
    // at 26.
    EXPECT_EQ(pos.y, 26 + 3) << "a 20-pixel text sits 3 pixels below its line's top";
    EXPECT_EQ(size.x, 8 * 4);
    EXPECT_EQ(size.y, 20);

    menu->SetAlignType(0x22);  // right, bottom
    ASSERT_EQ(menu->GetItemRect(0, &pos, &size), 0);
    // Right alignment puts the 32-pixel-wide text at 160 - 32 = 128.
    EXPECT_EQ(pos.x, 160 - 32);
    // Bottom alignment puts row 0's 20-pixel text at 26 - 20 = 6.
    EXPECT_EQ(pos.y, 6);

    // An out-of-range row returns -1 and zeroes both output points.
    EXPECT_EQ(menu->GetItemRect(5, &pos, &size), -1);
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(size.y, 0);
}

TEST_F(GrpMenuTest, PaintDrawsUnselectedIconsThroughTheFxTables)
{
    auto menu = MakeMenu(3, true);
    menu->DimItem(2, 1);
    menu->SetItemIndex(0);
    // Table 0 turns every pixel into 200, table 1 into 201.
    TAVRef<TAVBlendTable8> gray(TAVBlendTable8::Create()), dark(TAVBlendTable8::Create());
    gray->SetTableSize(256);
    dark->SetTableSize(256);
    // With a 256 x 256 table, all 65536 entries map to 200, so any pixel drawn through it reads
    // 200.
    std::fill(gray->table, gray->table + 65536, 200);
    std::fill(dark->table, dark->table + 65536, 201);
    menu->SetFxTable(0, gray.get());
    menu->SetFxTable(1, dark.get());
    menu->SetAlignType(0x11);
    TAVRect before = canvas_->Clip();

    menu->Paint();
    EXPECT_EQ(canvas_->Pixel(MENU_POS.x + 5, MENU_POS.y + 5), 10) << "the selected row's icon is plain";
    EXPECT_EQ(canvas_->Pixel(MENU_POS.x + 5, MENU_POS.y + 26 + 5), 200) << "an ordinary row through table 0";
    EXPECT_EQ(canvas_->Pixel(MENU_POS.x + 5, MENU_POS.y + 52 + 5), 201) << "a dimmed row through table 1";
    ASSERT_EQ(canvas_->texts.size(), 3u);
    EXPECT_EQ(canvas_->texts[1].x, MENU_POS.x + 24) << "the text follows the icon";
    // Each row's text is clipped to the control, whose bottom here is 36 + 209.
    EXPECT_EQ(canvas_->texts[1].clip.bottom, MENU_POS.y + 209) << "rows never spill out of the control";
    EXPECT_EQ(canvas_->Clip().bottom, before.bottom) << "the clip is restored";
}

TEST_F(GrpMenuTest, IndexErrorsChangeNothing)
{
    auto menu = MakeMenu(2);
    // Font index 3 is out of range, and so is -1 on the next line.
    EXPECT_EQ(menu->SetFont(TAVRMUFONT(3), font_.get()), -1);
    EXPECT_EQ(menu->GetFont(TAVRMUFONT(-1)), nullptr);
    EXPECT_EQ(menu->SetFxTable(-1, nullptr), -1);
    // Inserting at index 2 of a two-row menu fails; inserting at 0 succeeds and makes three rows.
    EXPECT_EQ(menu->InsertLine(2, TAVString(u"x"), nullptr, nullptr), -1) << "nothing is inserted at the end";
    EXPECT_EQ(menu->InsertLine(0, TAVString(u"first"), nullptr, nullptr), 0);
    EXPECT_EQ(menu->Remove(3), -1);
    EXPECT_EQ(menu->SetTopIndex(3), -1);
    EXPECT_EQ(menu->IsDimed(-1), -1);
    TAVString text(u"kept");
    // A failed lookup also clears the string it was given.
    EXPECT_EQ(menu->GetItemText(7, text), -1);
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(menu->GetItemText(0, text), 0);
    EXPECT_EQ(std::u16string(text.c_str()), u"first");
    // An out-of-range index still returns 0 but clears the selection to -1.
    EXPECT_EQ(menu->SetItemIndex(9), 0);
    EXPECT_EQ(menu->GetItemIndex(), -1);
    EXPECT_EQ(menu->GetItemCount(), 3);
}

}  // namespace

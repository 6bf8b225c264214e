/*
 * Implements a scrolling menu of text rows, each with an optional icon, a dimmed flag and a
 * caller's data pointer. topIndex is the first row shown, itemIndex the selection (-1 for none),
 * and visibleLines, recomputed by ResetParams from the normal font or a custom line height, is how
 * many lines fit. LayoutRow places one row by its font, icon and alignment; Paint and GetItemRect
 * both use it, so a frame a page draws around GetItemRect's result matches the painted row.
 * HandleMsg moves the selection on up and down, skipping dimmed rows, and reports through Notify.
 */
#include "TAVGrpMenu.h"

#include <algorithm>

#include "TAVBlendTable8.h"
#include "TAVCanvas.h"
#include "TAVFont.h"
#include "TAVImage.h"
#include "TAVMsgCodes.h"
#include "TAVRef.h"

namespace {

// Takes a reference on an engine object that may be null.
template <typename T>
T* Hold(T* p)
{
    // Raises refCount directly; each Hold is matched by a Drop when the slot is replaced or freed.
    if (p) ++p->refCount;
    return p;
}

template <typename T>
void Drop(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

}  // namespace

TAVGrpMenu* TAVGrpMenu::Create(TAVControl* parent, TAVCanvas* canvas, int id, const TAVPoint& pos,
                               const TAVPoint& size, TAVFont* normal, TAVFont* select, TAVFont* dim)
{
    return new TAVGrpMenu(parent, canvas, id, pos, size, normal, select, dim);
}

TAVGrpMenu::TAVGrpMenu(TAVControl* parentCtrl, TAVCanvas* canvasIn, int idIn, const TAVPoint& posIn,
                       const TAVPoint& sizeIn, TAVFont* normal, TAVFont* select, TAVFont* dim)
    : TAVControl(parentCtrl)
{
    canvas = canvasIn;
    id = idIn;
    pos = posIn;
    size = sizeIn;
    visible = 1;
    enabled = 1;
    SetFont(TAVRMUFONT_NORMAL, normal);
    SetFont(TAVRMUFONT_SELECT, select);
    SetFont(TAVRMUFONT_DIM, dim);
    // ResetParams needs the normal font set above to find the line height.
    ResetParams();
}

TAVGrpMenu::~TAVGrpMenu() = default;

void TAVGrpMenu::Free()
{
    // Clear releases every row's text and icon before the fonts and tables this menu holds are
    // dropped.
    Clear();
    for (TAVFont*& f : fonts) Drop(f);
    for (TAVBlendTable8*& t : fxTables) Drop(t);
    TAVControl::Free();
}

void TAVGrpMenu::Releasei()
{
    delete this;
}

int TAVGrpMenu::Update(int)
{
    return 0;
}

int TAVGrpMenu::HandleCtrlMsg(TAVControl*, uint32_t, uint32_t)
{
    return 0;
}

int TAVGrpMenu::GetItemCount()
{
    return items.GetCount();
}

int TAVGrpMenu::SetFont(TAVRMUFONT which, TAVFont* font)
{
    if (which < TAVRMUFONT_NORMAL || which > TAVRMUFONT_DIM) return -1;
    // Hold comes before Drop, so setting the font a slot already holds never lets its count reach
    // zero in between: at refCount 1, Hold makes 2 and Drop brings it back to 1.
    TAVFont* held = Hold(font);
    Drop(fonts[which]);
    fonts[which] = held;
    return 0;
}

TAVFont* TAVGrpMenu::GetFont(TAVRMUFONT which)
{
    if (which < TAVRMUFONT_NORMAL || which > TAVRMUFONT_DIM) return nullptr;
    return fonts[which];
}

int TAVGrpMenu::SetTextIndent(int indent)
{
    textIndent = indent;
    return 0;
}

int TAVGrpMenu::GetTextIndent()
{
    return textIndent;
}

int TAVGrpMenu::SetFxTable(int which, TAVBlendTable8* table)
{
    if (which != 0 && which != 1) return -1;
    TAVBlendTable8* held = Hold(table);
    Drop(fxTables[which]);
    fxTables[which] = held;
    return 0;
}

TAVBlendTable8* TAVGrpMenu::GetFxTable(int which)
{
    if (which != 0 && which != 1) return nullptr;
    return fxTables[which];
}

int TAVGrpMenu::SetAlignType(int type)
{
    alignType = type;
    return type;
}

int TAVGrpMenu::GetAlignType()
{
    return alignType;
}

int TAVGrpMenu::Add(const TAVString& text, TAVImage* image, void* data)
{
    int index = items.GetCount();
    items.Grow(1);
    // The row takes a reference on its icon through Hold; ReleaseItem drops it.
    items[index] = Item{0, 0, TAVString::Create(text), data, Hold(image)};
    ResetParams();
    return index;
}

int TAVGrpMenu::InsertLine(int index, const TAVString& text, TAVImage* image, void* data)
{
    // Only existing rows are valid, so an index equal to the count is refused; appending goes
    // through Add.
    if (!ValidIndex(index)) return -1;
    items.InsertAt(index, 1);
    items[index] = Item{0, 0, TAVString::Create(text), data, Hold(image)};
    ResetParams();
    return index;
}

void TAVGrpMenu::ReleaseItem(Item& item)
{
    if (item.text) item.text->Release();
    item.text = nullptr;
    Drop(item.image);
}

int TAVGrpMenu::Remove(int index)
{
    if (!ValidIndex(index)) return -1;
    ReleaseItem(items[index]);
    items.Remove(index, 1, sizeof(Item));
    ResetParams();
    return 0;
}

void TAVGrpMenu::Clear()
{
    for (int i = 0; i < items.GetCount(); ++i) ReleaseItem(items[i]);
    // visibleLines is left as it was; the next Add recomputes it.
    items.Clear();
    topIndex = 0;
    itemIndex = -1;
}

int TAVGrpMenu::SetItemIndex(int index)
{
    // An index out of range, including any on an empty menu, leaves nothing selected.
    itemIndex = ValidIndex(index) ? index : -1;
    return 0;
}

int TAVGrpMenu::GetItemIndex()
{
    return itemIndex;
}

int TAVGrpMenu::GetTopIndex()
{
    return topIndex;
}

int TAVGrpMenu::SetTopIndex(int index)
{
    if (!ValidIndex(index)) return -1;
    topIndex = index;
    return index;
}

int TAVGrpMenu::ShowItem(int index)
{
    // With size.y 210 and line height 26, visibleLines is 210 / 26 + 1 = 9; showing row 10 from
    // topIndex 0 gives topIndex 10 - 9 + 2 = 3, placing row 10 on the eighth line.
    if (!ValidIndex(index)) return -1;
    // The row must end up among the first visibleLines - 1 lines: the last line is
    // usually cut off by the control's bottom edge.
    if (index < topIndex) {
        topIndex = index;
    } else if (index > topIndex + visibleLines - 2) {
        topIndex = index - visibleLines + 2;
    }
    return 0;
}

int TAVGrpMenu::SetItemText(int index, const TAVString& text)
{
    if (!ValidIndex(index)) return -1;
    *items[index].text = text;
    return 0;
}

int TAVGrpMenu::GetItemText(int index, TAVString& out)
{
    if (!ValidIndex(index)) {
        out = TAVString();
        return -1;
    }
    out = *items[index].text;
    return 0;
}

int TAVGrpMenu::SetItemImage(int index, TAVImage* image)
{
    if (!ValidIndex(index)) return -1;
    TAVImage* held = Hold(image);
    Drop(items[index].image);
    items[index].image = held;
    return 0;
}

TAVImage* TAVGrpMenu::GetItemImage(int index)
{
    return ValidIndex(index) ? items[index].image : nullptr;
}

int TAVGrpMenu::SetItemData(int index, void* data)
{
    if (!ValidIndex(index)) return -1;
    items[index].data = data;
    return 0;
}

void* TAVGrpMenu::GetItemData(int index)
{
    return ValidIndex(index) ? items[index].data : nullptr;
}

int TAVGrpMenu::DimItem(int index, int flag)
{
    if (!ValidIndex(index)) return -1;
    items[index].dimmed = flag != 0;
    return 0;
}

int TAVGrpMenu::IsDimed(int index)
{
    return ValidIndex(index) ? items[index].dimmed : -1;
}

int TAVGrpMenu::SetCustomLineHeight(int height)
{
    // A nonzero height replaces the font's and takes effect at the next ResetParams, from Add,
    // InsertLine or Remove; zero returns to the font's cell height at once.
    if (height != 0) {
        lineHeight = height;
        customLineHeight = 1;
    } else {
        customLineHeight = 0;
        ResetParams();
    }
    return 0;
}

int TAVGrpMenu::IsCustomLineHeight()
{
    return customLineHeight;
}

int TAVGrpMenu::GetLineHeight()
{
    return lineHeight;
}

int TAVGrpMenu::CanScorllUp()
{
    return topIndex > 0;
}

int TAVGrpMenu::CanScorllDown()
{
    // The comparison counts all visibleLines, including the partly hidden last line.
    return topIndex + visibleLines < items.GetCount();
}

void TAVGrpMenu::ResetParams()
{
    TAVFont* normal = fonts[TAVRMUFONT_NORMAL];
    // Without a normal font the earlier line height and visibleLines stay as they were.
    if (!normal) return;
    if (!customLineHeight) {
        TAVFTCharactor cell{};
        normal->GetChrInfo(TAVFont::CELL_CODE, &cell);
        lineHeight = cell.h;
    }
    // A font without a cell would divide by zero: such a menu shows one line.
    visibleLines = lineHeight > 0 ? size.y / lineHeight + 1 : 1;
}

TAVGrpMenu::RowLayout TAVGrpMenu::LayoutRow(int index)
{
    const Item& item = items[index];
    // Selection wins over dimming: a selected dimmed row is drawn in the select font.
    TAVFont* font = index == itemIndex ? fonts[TAVRMUFONT_SELECT]
                    : item.dimmed      ? fonts[TAVRMUFONT_DIM]
                                       : fonts[TAVRMUFONT_NORMAL];
    canvas->SetFont(font);
    TAVPoint extent{0, 0};
    canvas->GetTextExtent(*item.text, &extent);
    RowLayout row{};
    row.w = extent.x;
    row.h = extent.y;
    if (item.image) {
        row.iconW = item.image->width;
        row.w += item.image->width;
        row.h = std::max(row.h, int(item.image->height));
    }
    int horizontal = alignType & 0x0F;
    int vertical = alignType & 0xF0;
    // The low nibble of alignType gives 1 left, 2 right, anything else centred; the high nibble
    // gives 0x10 top, 0x20 bottom, anything else centred. With 0x31 a row 20 high in a 26-pixel
    // line gets x 0 and y 3.
    row.x = horizontal == 1 ? 0 : horizontal == 2 ? size.x - row.w : (size.x - row.w) >> 1;
    row.y = vertical == 0x10 ? 0 : vertical == 0x20 ? lineHeight - row.h : (lineHeight - row.h) >> 1;
    // Text starts after the icon; textIndent applies only to rows without one.
    row.textX = row.x + (item.image ? row.iconW : textIndent);
    return row;
}

void TAVGrpMenu::Paint()
{
    if (!visible || !canvas) return;
    TAVPoint origin = ClientToCanvas(TAVPoint{0, 0});
    TAVRect savedClip;
    canvas->GetClip(&savedClip);
    // Font and clip are saved and restored around the paint because LayoutRow sets the canvas font
    // row by row.
    TAVRef<TAVFont> savedFont = TAVRef<TAVFont>::Share(canvas->GetFont());
    canvas->SetClipIn(TAVRect{origin.x, origin.y, origin.x + size.x - 1, origin.y + size.y - 1});

    for (int line = 0; line < visibleLines; ++line) {
        int index = topIndex + line;
        // Painting stops after the last row; the clip cuts off whatever of the final line passes
        // the control's bottom edge.
        if (!ValidIndex(index)) break;
        RowLayout row = LayoutRow(index);
        int top = origin.y + row.y + line * lineHeight;
        const Item& item = items[index];
        if (item.image) {
            TAVBlendTable8* table = nullptr;
            // The selected row's icon is copied as is; other icons blend through table 0, or table
            // 1 when dimmed, and are copied plainly when that table is null.
            if (index != itemIndex) table = fxTables[item.dimmed ? 1 : 0];
            if (table) {
                item.image->BltTo(canvas, origin.x + row.x, top, TAVBLT_BLEND, table);
            } else {
                item.image->BltTo(canvas, origin.x + row.x, top, TAVBLT_COPY, nullptr);
            }
        }
        canvas->TextOut(origin.x + row.textX, top, *item.text);
    }

    canvas->SetFont(savedFont.get());
    canvas->SetClip(savedClip);
}

int TAVGrpMenu::GetItemRect(int index, TAVPoint* posOut, TAVPoint* sizeOut)
{
    if (index < topIndex || index >= topIndex + visibleLines || !ValidIndex(index) || !canvas) {
        *posOut = TAVPoint{0, 0};
        *sizeOut = TAVPoint{0, 0};
        return -1;
    }
    // The position is relative to the control's client area, whereas Paint adds the canvas origin.
    RowLayout row = LayoutRow(index);
    *posOut = TAVPoint{row.x, row.y + (index - topIndex) * lineHeight};
    *sizeOut = TAVPoint{row.w, row.h};
    return 0;
}

int TAVGrpMenu::NextUndimmed(int step)
{
    int last = items.GetCount() - 1;
    // With rows 2 and 3 dimmed, moving down from row 1 stops at row 4; if row 4 is dimmed too, the
    // walk ends on it and the selection stays at 1. With no selection and step -1 the result stays
    // -1.
    int row = itemIndex;
    // Walk towards the end the key points at, stopping at the first row that is not
    // dimmed or at the end itself.
    while (step < 0 ? row > 0 : row < last) {
        row += step;
        if (!items[row].dimmed) break;
    }
    if (ValidIndex(row) && !items[row].dimmed) return row;
    return itemIndex;
}

int TAVGrpMenu::HandleMsg(uint32_t msg, uint32_t param)
{
    if (msg == TAVMSG_KEYDOWN && focused && enabled && visible) {
        // Every key is consumed while the menu has the focus.
        if (param == TAVKEY_A) {
            // A notifies 1; a move notifies 0 after ShowItem has scrolled the new row into view.
            Notify(1);
        } else if (param == TAVKEY_UP || param == TAVKEY_DOWN) {
            SetItemIndex(NextUndimmed(param == TAVKEY_UP ? -1 : 1));
            ShowItem(itemIndex);
            Notify(0);
        }
        return 1;
    }
    if (msg == TAVMSG_PENDOWN && visible) {
        TAVPoint origin = ClientToCanvas(TAVPoint{0, 0});
        int dx = TAVPointX(param) - origin.x;
        int dy = TAVPointY(param) - origin.y;
        // The bounds are inclusive, so a tap exactly on the right or bottom edge still counts.
        if (dx >= 0 && dx <= size.x && dy >= 0 && dy <= size.y) {
            if (lineHeight <= 0) return 1;
            // With line height 26 and topIndex 3, a tap 60 pixels below the top picks row 3 + 60 /
            // 26 = 5.
            int row = topIndex + dy / lineHeight;
            if (IsDimed(row) != 0) return 1;  // a dimmed row, or below the last row
            SetItemIndex(row);
            Notify(1);
            return 1;
        }
    }
    // What the menu does not take, including keys while it lacks the focus, goes on through
    // PassMsg.
    return PassMsg(msg, param);
}

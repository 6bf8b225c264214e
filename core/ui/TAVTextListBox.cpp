/*
 * Keeps a list of rows, each holding its own copy of the text plus a caller pointer, in a raw-byte
 * array. It draws the rows from topIndex down through visibleLines lines, using the select font
 * for the row at itemIndex. Add, InsertLine and Remove each end with ResetParams, which recomputes
 * line height and line count from the normal font's cell and sets the vertical bar's range to
 * 0..count. Keys and taps move itemIndex and post notifications, and the vertical bar reports back
 * through HandleCtrlMsg, which sets topIndex.
 */
#include "TAVTextListBox.h"

#include "ControlDrawing.h"
#include "TAVCanvas.h"
#include "TAVFont.h"
#include "TAVScrollBar.h"

TAVTextListBox* TAVTextListBox::Create(TAVControl* parent, TAVCanvas* canvas, int id,
                                       const TAVPoint& pos, const TAVPoint& size,
                                       TAVScrollBar* horizontal, TAVScrollBar* vertical,
                                       TAVFont* normal, TAVFont* select)
{
    auto* list = new TAVTextListBox(parent);
    list->canvas = canvas;
    list->id = id;
    list->pos = pos;
    list->size = size;
    list->SetFont(TAVLBFONT_NORMAL, normal);
    list->SetFont(TAVLBFONT_SELECT, select);
    list->SetScrollBar(TAVSBAR_HORZ, horizontal);
    list->SetScrollBar(TAVSBAR_VERT, vertical);
    // ResetParams reads the normal font, size.y and the vertical bar, so it must run after all
    // three are in place.
    list->ResetParams();
    return list;
}

TAVTextListBox::TAVTextListBox(TAVControl* parentCtrl) : TAVControl(parentCtrl)
{
    visible = 1;
    enabled = 1;
}

TAVTextListBox::~TAVTextListBox() = default;

int TAVTextListBox::SetScrollBar(TAVSBARSTYLE which, TAVScrollBar* bar)
{
    if (which != TAVSBAR_HORZ && which != TAVSBAR_VERT) return -1;
    // The old bar is kept aside so that it can be unhooked and released after the slot holds the
    // new one.
    TAVScrollBar* old = scrollBars[which];
    // The reference is taken before the old one is released, so setting the same bar again never
    // drops its count to zero in between.
    if (bar) ++bar->refCount;
    scrollBars[which] = bar;
    // A bar the list lets go of must not keep a pointer to it: the list may be gone
    // before the bar posts again.
    if (old && old != scrollBars[TAVSBAR_VERT]) old->RemoveObserver(this);
    if (old) old->Release();
    // This runs on every non-null assignment of either kind, and only when a vertical bar occupies
    // the slot; the horizontal bar is never added as observed.
    if (bar && scrollBars[TAVSBAR_VERT]) scrollBars[TAVSBAR_VERT]->AddObserver(this);
    return 0;
}

TAVScrollBar* TAVTextListBox::GetScrollBar(TAVSBARSTYLE which) const
{
    return which == TAVSBAR_HORZ || which == TAVSBAR_VERT ? scrollBars[which] : nullptr;
}

int TAVTextListBox::SetFont(TAVLBFONT which, TAVFont* font)
{
    if (which != TAVLBFONT_NORMAL && which != TAVLBFONT_SELECT) return -1;
    if (font) ++font->refCount;
    if (fonts[which]) fonts[which]->Release();
    fonts[which] = font;
    return 0;
}

TAVFont* TAVTextListBox::GetFont(TAVLBFONT which) const
{
    return which == TAVLBFONT_NORMAL || which == TAVLBFONT_SELECT ? fonts[which] : nullptr;
}

int TAVTextListBox::SetAlignType(int a)
{
    alignType = a;
    return a;
}

int TAVTextListBox::SetSort(int s)
{
    sortFlag = s;
    return s;
}

void TAVTextListBox::InsertRow(int index, const TAVString& text, void* data)
{
    items.InsertAt(index, 1);
    // InsertAt leaves the slot uninitialised, so the whole record is written at once; callers pass
    // an index from 0 to count.
    items[index] = TAVLBITEM{0, TAVString::Create(text), data};
}

int TAVTextListBox::Add(const TAVString& text, void* data)
{
    // The default is the end, so an unsorted list, or a text no row compares greater than, is
    // appended. Equal texts therefore go after existing ones. Example: if row 0's text does not
    // compare greater than the new text but row 1's does, at becomes 1 and the new row lands
    // between them.
    int at = items.GetCount();
    if (sortFlag) {
        for (int i = 0; i < items.GetCount(); ++i)
            if (TAVTextUtil::Strcmp(items[i].text->c_str(), text.c_str()) > 0) {
                at = i;
                break;
            }
    }
    InsertRow(at, text, data);
    ResetParams();
    return at;
}

int TAVTextListBox::InsertLine(int index, const TAVString& text, void* data)
{
    // An index equal to the count fails ValidIndex, so InsertLine cannot append; appending goes
    // through Add.
    if (!ValidIndex(index)) return -1;
    InsertRow(index, text, data);
    ResetParams();
    return index;
}

int TAVTextListBox::Remove(int index)
{
    if (!ValidIndex(index)) return -1;
    // The string is released first because the array removal only moves raw bytes and would
    // otherwise lose the pointer.
    items[index].text->Release();
    items.Remove(index, 1);
    ResetParams();
    return 0;
}

void TAVTextListBox::Clear()
{
    // Clear does not call ResetParams, so the vertical bar keeps its old max until the next Add,
    // InsertLine or Remove.
    for (int i = 0; i < items.GetCount(); ++i) items[i].text->Release();
    items.Clear();
    itemIndex = -1;
    topIndex = 0;
}

int TAVTextListBox::SetItemIndex(int index)
{
    // An out-of-range index, including -1, clears the selection instead of failing.
    itemIndex = ValidIndex(index) ? index : -1;
    return 0;
}

int TAVTextListBox::SetTopIndex(int index)
{
    if (!ValidIndex(index)) return -1;
    topIndex = index;
    return index;
}

int TAVTextListBox::ShowItem(int index)
{
    if (!ValidIndex(index)) return -1;
    if (index < topIndex)
        topIndex = index;
    else if (visibleLines < 2)
        topIndex = index;  // a list of one (partial) line shows the row at the top
    else if (index > topIndex + visibleLines - 2)
        topIndex = index - visibleLines + 2;
    return 0;
}

int TAVTextListBox::SetItem(int index, const TAVString& text)
{
    if (!ValidIndex(index)) return -1;
    *items[index].text = text;
    return 0;
}

int TAVTextListBox::GetItem(int index, TAVString& out) const
{
    if (!ValidIndex(index)) {
        out = TAVString();
        return -1;
    }
    out = *items[index].text;
    return 0;
}

int TAVTextListBox::SetItemData(int index, void* data)
{
    if (!ValidIndex(index)) return -1;
    items[index].data = data;
    return 0;
}

void* TAVTextListBox::GetItemData(int index) const
{
    return ValidIndex(index) ? items[index].data : nullptr;
}

void TAVTextListBox::ResetParams()
{
    TAVFont* font = fonts[TAVLBFONT_NORMAL];
    if (!font) return;
    // Zeroing the record means a font that fills nothing leaves h at 0, which counts as no lines.
    TAVFTCharactor cell{nullptr, 0, 0, 0, 0};
    font->GetChrInfo(TAVFont::CELL_CODE, &cell);
    // Example: size.y 50 with a cell height of 12 gives 50 / 12 + 1 = 5 lines, the fifth of them
    // cut off.
    lineHeight = cell.h;
    // A font without a cell gives no lines, rather than a division by zero.
    visibleLines = lineHeight > 0 ? size.y / lineHeight + 1 : 0;
    if (TAVScrollBar* bar = scrollBars[TAVSBAR_VERT]) {
        bar->SetMin(0);
        // The max is the row count, not count - 1; HandleCtrlMsg uses the bar's position directly
        // as the top row.
        bar->SetMax(items.GetCount());
    }
}

void TAVTextListBox::Free()
{
    // Clear releases each row's string. Setting a null vertical bar also removes this list as that
    // bar's observer before the base is freed.
    Clear();
    SetFont(TAVLBFONT_NORMAL, nullptr);
    SetFont(TAVLBFONT_SELECT, nullptr);
    SetScrollBar(TAVSBAR_HORZ, nullptr);
    SetScrollBar(TAVSBAR_VERT, nullptr);
    TAVControl::Free();
}

void TAVTextListBox::Releasei()
{
    delete this;
}

void TAVTextListBox::Paint()
{
    if (!visible || !canvas || size.x <= 0 || size.y <= 0) return;
    const TAVPoint o = ClientToCanvas({0, 0});
    const tavui::SavedCanvasState saved(canvas);
    canvas->SetClipIn(tavui::CanvasRect(o, size));
    for (int i = 0; i < visibleLines; ++i) {
        const int row = topIndex + i;
        // Rows past the end stop the loop, so a short list leaves its lower lines blank.
        if (!ValidIndex(row)) break;
        const TAVString& text = *items[row].text;
        canvas->SetFont(fonts[row == itemIndex ? TAVLBFONT_SELECT : TAVLBFONT_NORMAL]);
        TAVPoint extent{0, 0};
        // A row whose text cannot be measured is skipped, and its line stays empty.
        if (canvas->GetTextExtent(text, &extent) != 0) continue;
        // Each row is aligned inside a box the full width of the list and one line high, then
        // shifted down by i lines.
        const TAVPoint at = tavui::AlignOffset(alignType, {size.x, lineHeight}, extent);
        canvas->TextOut(o.x + at.x, o.y + i * lineHeight + at.y, text);
    }
}

int TAVTextListBox::Update(int)
{
    return 0;
}

int TAVTextListBox::HandleMsg(uint32_t msg, uint32_t param)
{
    // While the list is focused and enabled, every key is consumed, including ones with no action.
    if (msg == TAVMSG_KEYDOWN && focused && enabled) {
        const int count = items.GetCount();
        switch (param) {
        case TAVKEY_A:
            Notify(1);
            return 1;
        case TAVKEY_UP:
            // Example: from -1, 0 or 1 the selection goes to 0; from 3 it goes to 2.
            SetItemIndex(itemIndex - 1 > 0 ? itemIndex - 1 : 0);
            ShowItem(itemIndex);
            Notify(0);
            return 1;
        case TAVKEY_DOWN:
            // Example with 4 rows: from -1 it goes to 0, and from 3 it stays at 3. On an empty
            // list, count - 1 is -1, which selects none, and ShowItem rejects it, though Notify(0)
            // still posts.
            SetItemIndex(itemIndex + 1 < count - 1 ? itemIndex + 1 : count - 1);
            ShowItem(itemIndex);
            Notify(0);
            return 1;
        default:
            return 1;
        }
    }
    if (msg == TAVMSG_PENDOWN && focused && enabled && visible && HitTest(param)) {
        // Without a line height there are no lines to tap.
        if (lineHeight <= 0) return 1;
        // dy is the tap's distance below the list's top edge. Example: with lineHeight 12, dy 30
        // and topIndex 4, row 6 is selected; a tap below the last row selects none but still posts
        // 1.
        const int dy = TAVPointY(param) - ClientToCanvas({0, 0}).y;
        SetItemIndex(topIndex + dy / lineHeight);
        Notify(1);
        return 1;
    }
    return PassMsg(msg, param);
}

int TAVTextListBox::HandleCtrlMsg(TAVControl* ctrl, uint32_t, uint32_t param)
{
    // A bar position that is not a row index, such as the max, which equals the count, leaves
    // topIndex unchanged.
    if (ctrl && ctrl == scrollBars[TAVSBAR_VERT]) SetTopIndex(int(param));
    return 0;
}

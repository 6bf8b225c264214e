// TAVTextListBox: a scrolling list of text rows with one selected row, moved by the up
// and down keys and picked by the A key or a stylus tap while the list has the focus.
// It posts its id with parameter 0 when the selection moves and 1 when a row is
// activated. An optional vertical scroll bar scrolls it: the list observes that bar and
// makes the bar's position its top row.
#pragma once

#include "TAVControl.h"
#include "TAVCtrlTypes.h"
#include "TAVString.h"

class TAVFont;
class TAVScrollBar;

// One row: its own copy of the text and the caller's pointer (not owned).
struct TAVLBITEM {
    int32_t reserved;
    TAVString* text;  // made with TAVString::Create, freed with its Release
    void* data;
};

class TAV_API TAVTextListBox : public TAVControl, public TAVCtrlObserver {
public:
    static TAVTextListBox* Create(TAVControl* parent, TAVCanvas* canvas, int id, const TAVPoint& pos,
                                  const TAVPoint& size, TAVScrollBar* horizontal,
                                  TAVScrollBar* vertical, TAVFont* normal, TAVFont* select);

    // -1 unless which is TAVSBAR_HORZ or TAVSBAR_VERT. Takes a reference on the bar and
    // drops the old one of that kind, which stops hearing from this list. The list
    // observes its vertical bar, never the horizontal one; 0.
    int SetScrollBar(TAVSBARSTYLE which, TAVScrollBar* bar);
    TAVScrollBar* GetScrollBar(TAVSBARSTYLE which) const;
    // -1 for a bad slot; takes a reference on the font and drops the old one; 0.
    int SetFont(TAVLBFONT which, TAVFont* font);
    TAVFont* GetFont(TAVLBFONT which) const;
    int SetAlignType(int alignType);  // returns the value
    int GetAlignType() const { return alignType; }
    // With the sort flag set, Add keeps the rows in ascending order.
    int SetSort(int sort);  // returns the value
    int GetSort() const { return sortFlag; }

    int GetItemCount() const { return items.GetCount(); }
    // Appends a row, or with the sort flag inserts it before the first row whose text
    // compares greater (appends when none does). Returns the new row's index.
    int Add(const TAVString& text, void* data);
    // -1 unless 0 <= index < count; otherwise inserts before index and returns it.
    int InsertLine(int index, const TAVString& text, void* data);
    // -1 for an invalid index; 0.
    int Remove(int index);
    // Releases every row; no selection, top row 0. The line parameters are kept.
    void Clear();
    // The selected row, or -1 for none (an invalid index selects none); 0.
    int SetItemIndex(int index);
    int GetItemIndex() const { return itemIndex; }
    int GetTopIndex() const { return topIndex; }
    // -1 for an invalid index; otherwise makes it the top row and returns it.
    int SetTopIndex(int index);
    // Scrolls the least amount that shows the row among the first visibleLines - 1
    // lines (the last line is usually cut); -1 for an invalid index, else 0.
    int ShowItem(int index);
    // Row text and data: -1 (an empty text, a null pointer) for an invalid index.
    int SetItem(int index, const TAVString& text);
    int GetItem(int index, TAVString& out) const;
    int SetItemData(int index, void* data);
    void* GetItemData(int index) const;
    int GetLineHeight() const { return lineHeight; }
    int GetVisibleLines() const { return visibleLines; }

    // Clear, both fonts and both bars dropped, then the base.
    void Free() override;
    void Releasei() override;
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;
    // From the vertical bar: its position becomes the top row. Others are ignored; 0.
    int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) override;

    TAVFont* fonts[2] = {nullptr, nullptr};  // counted references, by TAVLBFONT
    TAVTArray<TAVLBITEM> items;
    int32_t topIndex = 0;
    int32_t itemIndex = -1;
    int32_t lineHeight = 0;
    int32_t visibleLines = 0;
    TAVScrollBar* scrollBars[2] = {nullptr, nullptr};  // counted references, by TAVSBARSTYLE
    int32_t alignType = TAVALIGN_LEFT;
    int32_t sortFlag = 0;

protected:
    explicit TAVTextListBox(TAVControl* parent);
    ~TAVTextListBox() override;

    // Line height from the normal font's cell, the number of lines shown (the last one
    // usually partial), and the vertical bar's range 0 .. count.
    void ResetParams();

private:
    bool ValidIndex(int index) const { return index >= 0 && index < items.GetCount(); }
    // Opens a row at index holding a copy of text.
    void InsertRow(int index, const TAVString& text, void* data);
};

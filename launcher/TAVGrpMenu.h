// TAVGrpMenu: the launcher's scrolling list of games. One row per entry, each an optional
// icon followed by a text, drawn with one of three fonts (normal, selected, dimmed). The
// icons of rows that are not selected go through a blend table, so the selected game is
// the one shown in full colour. Dimmed rows cannot be selected by keys or the stylus.
//
// The menu posts its id when the selection moves (parameter 0) and when a row is
// activated by key A or a stylus tap (parameter 1). It is exported from the launcher
// module so that other modules can build the same kind of menu.
#pragma once

#include "TAVArray.h"
#include "TAVControl.h"
#include "TAVExport.h"
#include "TAVString.h"

class TAVBlendTable8;
class TAVFont;
class TAVImage;

enum TAVRMUFONT {
    TAVRMUFONT_NORMAL = 0,
    TAVRMUFONT_SELECT = 1,
    TAVRMUFONT_DIM = 2,
};

class TAV_API TAVGrpMenu : public TAVControl, public TAVCtrlObserver {
public:
    // One row. Zeroed when created; the text is a string object of its own.
    struct Item {
        int32_t dimmed;
        int32_t reserved;
        TAVString* text;
        void* data;       // the caller's, not owned
        TAVImage* image;  // holds a reference; null for none
    };

    static TAVGrpMenu* Create(TAVControl* parent, TAVCanvas* canvas, int id, const TAVPoint& pos,
                              const TAVPoint& size, TAVFont* normal, TAVFont* select, TAVFont* dim);

    // TAVControl slots.
    void Free() override;
    void Releasei() override;
    void Paint() override;
    int Update(int n) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;
    // TAVCtrlObserver.
    int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) override;

    int GetItemCount();
    int SetFont(TAVRMUFONT which, TAVFont* font);
    TAVFont* GetFont(TAVRMUFONT which);
    int SetTextIndent(int indent);
    int GetTextIndent();
    int SetFxTable(int which, TAVBlendTable8* table);
    TAVBlendTable8* GetFxTable(int which);
    int SetAlignType(int type);
    int GetAlignType();

    int Add(const TAVString& text, TAVImage* image, void* data);
    int InsertLine(int index, const TAVString& text, TAVImage* image, void* data);
    int Remove(int index);
    void Clear();

    int SetItemIndex(int index);
    int GetItemIndex();
    int GetTopIndex();
    int SetTopIndex(int index);
    int ShowItem(int index);

    int SetItemText(int index, const TAVString& text);
    int GetItemText(int index, TAVString& out);
    int SetItemImage(int index, TAVImage* image);
    TAVImage* GetItemImage(int index);
    int SetItemData(int index, void* data);
    void* GetItemData(int index);
    int DimItem(int index, int flag);
    int IsDimed(int index);

    int SetCustomLineHeight(int height);
    int IsCustomLineHeight();
    int GetLineHeight();
    int CanScorllUp();
    int CanScorllDown();
    int GetItemRect(int index, TAVPoint* pos, TAVPoint* size);

    // TAVControl::Remove unlinks the control itself; Remove(int) above removes a row.
    using TAVControl::Remove;

protected:
    TAVGrpMenu(TAVControl* parent, TAVCanvas* canvas, int id, const TAVPoint& pos, const TAVPoint& size,
               TAVFont* normal, TAVFont* select, TAVFont* dim);
    ~TAVGrpMenu() override;

    // Recomputes the line height (from the normal font's cell, unless set explicitly) and
    // the number of visible lines. Does nothing without a normal font.
    void ResetParams();

private:
    struct RowLayout {
        int x, y, w, h;  // content box relative to the row's line
        int textX;       // where the text starts, relative to the control
        int iconW;
    };

    bool ValidIndex(int index) const { return index >= 0 && index < items.GetCount(); }
    // Selects the row's font on the canvas and places its content inside its line.
    RowLayout LayoutRow(int index);
    void ReleaseItem(Item& item);
    // Steps from the selection towards `step` (-1 up, +1 down) to the nearest row that is
    // not dimmed; keeps the selection when only dimmed rows lie that way.
    int NextUndimmed(int step);

public:
    TAVBlendTable8* fxTables[2] = {nullptr, nullptr};
    TAVFont* fonts[3] = {nullptr, nullptr, nullptr};
    TAVTArray<Item> items;
    int32_t topIndex = 0;
    int32_t itemIndex = -1;
    int32_t customLineHeight = 0;
    int32_t lineHeight = 0;
    int32_t visibleLines = 0;
    int32_t alignType = 1;
    int32_t textIndent = 6;
};

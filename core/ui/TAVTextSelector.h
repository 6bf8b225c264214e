// TAVTextSelector: a one-line label showing a title followed by one of several values,
// cycled with the left key (back) and the A and right keys (forward), wrapping at both
// ends, while it has the focus; key B moves the focus on along the tab chain. It is a
// tab stop and posts nothing. The title is the static text's text and is drawn with
// style font 0 while unfocused and style font 1 while focused.
#pragma once

#include "TAVStaticText.h"

class TAV_API TAVTextSelector : public TAVStaticText {
public:
    // A static text with the title and the normal font, then a tab stop of the given
    // size with both style fonts, showing value 0 of none.
    static TAVTextSelector* Create(TAVControl* parent, TAVCanvas* canvas, int id,
                                   const TAVPoint& pos, const TAVPoint& size, TAVFont* normal,
                                   TAVFont* focus, const TAVString& title);

    // -1 unless which is 0 (unfocused) or 1 (focused); takes a reference on the font and
    // drops the old one; 0.
    int SetStyleFont(int which, TAVFont* font);
    TAVFont* GetStyleFont(int which) const;
    // The index of the value shown, stored as given; 0.
    int SetItemIndex(int index);
    int GetItemIndex() const { return state; }

    // Appends a value to cycle through; returns its index.
    int AddValue(const TAVString& value);
    // Drops every value; the selector then shows value 0 of none.
    void ClearValues();
    int GetValueCount() const { return values.GetCount(); }
    // -1 and an empty text for an invalid index; 0.
    int GetValue(int index, TAVString& out) const;

    // Drops the values and both style fonts, then the static text's font and the base.
    void Free() override;
    void Releasei() override;
    // Takes the size of "title   value" in the style font and draws it.
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;

    TAVFont* styleFonts[2] = {nullptr, nullptr};  // counted references
    int32_t state = 0;                            // index of the value shown
    TAVTArray<TAVString*> values;                 // each made with TAVString::Create

protected:
    explicit TAVTextSelector(TAVControl* parent);
    ~TAVTextSelector() override;
};

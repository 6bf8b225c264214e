// TAVStaticText: one line of text drawn with one font, placed inside the control by the
// alignment code (TAVCtrlTypes.h). It handles no input and passes every message on.
#pragma once

#include "TAVControl.h"
#include "TAVString.h"

class TAVFont;

class TAV_API TAVStaticText : public TAVControl {
public:
    // The size starts at (0, 0) and is grown to the text by SetFont when there is a
    // canvas to measure with.
    static TAVStaticText* Create(TAVControl* parent, TAVCanvas* canvas, int id, const TAVPoint& pos,
                                 const TAVString& text, TAVFont* font);

    // Takes a reference on the font and drops the old one. With a canvas, measures the
    // text in the new font (the canvas's own font is kept) and grows the size to hold it;
    // it never shrinks.
    void SetFont(TAVFont* font);
    TAVFont* GetFont() const { return font; }
    // Stores the text without measuring it again.
    void SetText(const TAVString& text);
    TAVString GetText() const { return text; }
    // Stores the alignment code; returns 1.
    int SetAlignType(int alignType);
    int GetAlignType() const { return alignType; }

    // Releases the font, then the base.
    void Free() override;
    void Releasei() override;
    void Paint() override;
    int Update(int) override;
    // Passes every message to the child, then to the next sibling.
    int HandleMsg(uint32_t msg, uint32_t param) override;

    TAVString text;
    TAVFont* font = nullptr;  // counted reference
    int32_t alignType = 0x33;

protected:
    explicit TAVStaticText(TAVControl* parent);
    ~TAVStaticText() override;
};

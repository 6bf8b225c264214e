// TAVTextBtn: a line of text that behaves as a button. It is drawn with font 0 normally
// and font 1 while pressed (state 1 or 3), placed by the alignment code inside the size
// its owner gives it. Pressed by its key or the stylus, it posts its id with parameter 0
// (see ButtonPress.h). In state 2 the stylus leaves it alone; its key still presses it.
#pragma once

#include "TAVControl.h"
#include "TAVCtrlTypes.h"
#include "TAVString.h"

class TAVFont;

class TAV_API TAVTextBtn : public TAVControl {
public:
    // The size starts at (0, 0); the owner sets it with SetSize.
    static TAVTextBtn* Create(TAVControl* parent, TAVCanvas* canvas, int id, const TAVPoint& pos,
                              const TAVString& text, TAVFont* normal, TAVFont* pressed);

    // Ignored unless which is 0 (normal) or 1 (pressed); takes a reference on the font
    // and drops the old one.
    void SetFont(int which, TAVFont* font);
    TAVFont* GetFont(int which) const { return which == 0 || which == 1 ? fonts[which] : nullptr; }
    // Returns 0.
    int SetText(const TAVString& text);
    TAVString GetText() const { return text; }
    // These store and return the value.
    int SetBtnStyle(TAVBTN_STYLE style);
    int SetBtnState(TAVBTN_STATE state);
    int SetAlignType(int alignType);
    int SetBtnKey(int key);
    int GetAlignType() const { return alignType; }
    int GetBtnKey() const { return btnKey; }
    int GetBtnState() const { return state; }

    // Releases both fonts, then the base.
    void Free() override;
    void Releasei() override;
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;

    int32_t keyPressed = 0;
    int32_t btnKey = 0;  // 0 for none
    TAVString text;
    int32_t penCaptured = 0;
    int32_t style = TAVBTN_RELEASE;
    TAVFont* fonts[2] = {nullptr, nullptr};  // counted references: normal, pressed
    int32_t state = TAVBTN_NORMAL;
    int32_t alignType = 0x33;

protected:
    explicit TAVTextBtn(TAVControl* parent);
    ~TAVTextBtn() override;
};

// TAVButton: a picture button with an image for each of its four states (normal,
// pressed, disabled and a fourth drawn like pressed). It is pressed by its hardware key
// or by the stylus and then posts its id with parameter 0 (see ButtonPress.h for the
// press and release rules). A disabled button (state 2) ignores key and stylus.
#pragma once

#include "TAVCtrlTypes.h"
#include "TAVDyncLabel.h"

class TAV_API TAVButton : public TAVDyncLabel {
public:
    // Null when `normal` is null. Missing images fall back: pressed and disabled to
    // normal, state3 to the image chosen for pressed. The size is that of `normal`.
    static TAVButton* Create(TAVControl* parent, TAVCanvas* canvas, const TAVPoint& pos, int id,
                             TAVRLEImage* normal, TAVRLEImage* pressed, TAVRLEImage* disabled,
                             TAVRLEImage* state3);

    // Stores the style; 0.
    int SetBtnStyle(TAVBTN_STYLE style);
    // -1 (nothing changes) when the button is pressed and s is TAVBTN_DISABLED;
    // otherwise shows state s (and takes its image's size) and returns 0.
    int SetBtnState(TAVBTN_STATE s);
    // Stores the key code that presses the button (0 for none) and returns it.
    int SetBtnKey(int key);
    int GetBtnKey() const { return btnKey; }

    void Releasei() override;
    int HandleMsg(uint32_t msg, uint32_t param) override;

    int32_t keyPressed = 0;   // held down by its key
    int32_t btnKey = 0;       // key code of TAVMsgCodes.h
    int32_t penCaptured = 0;  // pressed by the stylus, not yet lifted
    int32_t style = TAVBTN_RELEASE;

protected:
    explicit TAVButton(TAVControl* parent);
    ~TAVButton() override;
};

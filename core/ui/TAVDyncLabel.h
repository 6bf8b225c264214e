// TAVDyncLabel: a picture showing one of several images chosen by a state number. The
// control takes the size of the image of its current state. Messages stop at a label:
// it neither handles nor passes any on.
#pragma once

#include "TAVControl.h"

class TAVImage;
class TAVRLEImage;

class TAV_API TAVDyncLabel : public TAVControl {
public:
    // An empty label: no states, no parent, no canvas, position and size zero.
    static TAVDyncLabel* Create();

    // Resizes the table to n slots (n < 0 is ignored). New slots are empty; the images of
    // dropped slots are released, and n = 0 frees the table.
    void SetStateNum(int n);
    int GetStateNum() const { return stateNum; }
    // Ignored unless 0 <= i < stateNum. The slot takes a reference on the image (when not
    // null) and drops the one it held.
    void SetStateImage(int i, TAVRLEImage* image);
    // The slot's image without adding a reference; null for an empty or invalid slot.
    TAVImage* GetStateImagei(int i) const;
    // Ignored unless 0 <= i < stateNum: shows slot i and takes the size of its image,
    // (0, 0) for an empty slot.
    void SetState(int i);
    int GetState() const { return state; }

    // Releases every slot image and the table, then the base.
    void Free() override;
    void Releasei() override;
    // Draws the current state's image at the control's place, when it is visible.
    void Paint() override;
    int Update(int) override;
    // Returns 0 and passes nothing on.
    int HandleMsg(uint32_t msg, uint32_t param) override;

    int32_t state = 0;
    int32_t stateNum = 0;
    TAVImage** stateImages = nullptr;  // stateNum slots, each a reference or null

protected:
    TAVDyncLabel();
    explicit TAVDyncLabel(TAVControl* parent);
    ~TAVDyncLabel() override;
};

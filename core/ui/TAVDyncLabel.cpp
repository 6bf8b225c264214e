/*
 * Keeps a reallocated table of counted image references, indexed by state number. The current
 * state picks which image Paint draws, and it also sets the control's size. SetStateNum grows or
 * shrinks the table and releases the images it drops. Free empties the table before the base
 * empties its observers. SetStateImage and SetState accept only indices inside the table.
 */
#include "TAVDyncLabel.h"

#include "TAVCanvas.h"
#include "TAVMem.h"
#include "TAVRLEImage.h"

TAVDyncLabel* TAVDyncLabel::Create()
{
    return new TAVDyncLabel();
}

TAVDyncLabel::TAVDyncLabel()
{
    visible = 1;
    enabled = 1;
}

TAVDyncLabel::TAVDyncLabel(TAVControl* parentCtrl) : TAVControl(parentCtrl)
{
    visible = 1;
    enabled = 1;
}

TAVDyncLabel::~TAVDyncLabel() = default;

void TAVDyncLabel::SetStateNum(int n)
{
    if (n < 0 || n == stateNum) return;
    // Shrinking from 4 to 2 releases the images in slots 2 and 3 before the table changes.
    for (int i = n; i < stateNum; ++i)
        if (stateImages[i]) stateImages[i]->Release();
    if (n == 0) {
        TAVMem::Free(stateImages);
        stateImages = nullptr;
        stateNum = 0;
        return;
    }
    auto* grown = static_cast<TAVImage**>(
        TAVMem::Realloc(stateImages, n * int(sizeof(TAVImage*))));
    // When the call fails, the old table is still in place. Lowering stateNum on a shrink keeps
    // the slots already released from being read.
    if (!grown) {
        // Out of memory: keep the slots that still fit in the old table.
        if (n < stateNum) stateNum = n;
        return;
    }
    // Only the new slots start empty; the old ones keep their references.
    for (int i = stateNum; i < n; ++i) grown[i] = nullptr;
    stateImages = grown;
    stateNum = n;
}

void TAVDyncLabel::SetStateImage(int i, TAVRLEImage* image)
{
    if (i < 0 || i >= stateNum) return;
    // The new reference is taken before the old one is dropped, so setting the image a slot
    // already holds cannot free it.
    if (image) ++image->refCount;
    if (stateImages[i]) stateImages[i]->Release();
    stateImages[i] = image;
}

TAVImage* TAVDyncLabel::GetStateImagei(int i) const
{
    return i >= 0 && i < stateNum ? stateImages[i] : nullptr;
}

void TAVDyncLabel::SetState(int i)
{
    if (i < 0 || i >= stateNum) return;
    state = i;
    const TAVImage* img = stateImages[i];
    // A label with an empty current slot has no area.
    size = img ? TAVPoint{img->width, img->height} : TAVPoint{0, 0};
}

void TAVDyncLabel::Free()
{
    SetStateNum(0);
    TAVControl::Free();
}

void TAVDyncLabel::Releasei()
{
    delete this;
}

void TAVDyncLabel::Paint()
{
    // state is checked against stateNum because SetStateNum may shrink the table below the current
    // state.
    if (!visible || !canvas || state < 0 || state >= stateNum) return;
    TAVImage* img = stateImages[state];
    if (!img) return;
    const TAVPoint o = ClientToCanvas({0, 0});
    img->BltTo(canvas, o.x, o.y, TAVBLT_COPY, nullptr);
}

int TAVDyncLabel::Update(int)
{
    return 0;
}

int TAVDyncLabel::HandleMsg(uint32_t, uint32_t)
{
    return 0;
}

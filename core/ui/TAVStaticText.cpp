/*
 * Builds and draws a single-line text label. Create fills in the base fields, then calls SetFont,
 * which takes a counted reference on the font and, when there is a canvas, grows the size to fit
 * the measured text. Paint passes the text, font and alignment code to the shared aligned-text
 * painter. Update does nothing, and HandleMsg forwards every message through PassMsg.
 */
#include "TAVStaticText.h"

#include "ControlDrawing.h"
#include "TAVFont.h"

TAVStaticText* TAVStaticText::Create(TAVControl* parent, TAVCanvas* canvas, int id,
                                     const TAVPoint& pos, const TAVString& text, TAVFont* font)
{
    auto* t = new TAVStaticText(parent);
    t->canvas = canvas;
    t->id = id;
    t->pos = pos;
    t->text = text;
    // SetFont runs after canvas and text are set because it measures the text on the canvas;
    // called earlier, it would leave the size at (0, 0).
    t->SetFont(font);
    return t;
}

TAVStaticText::TAVStaticText(TAVControl* parentCtrl) : TAVControl(parentCtrl)
{
    visible = 1;
    enabled = 1;
}

TAVStaticText::~TAVStaticText() = default;

void TAVStaticText::SetFont(TAVFont* f)
{
    // The new reference is taken before the old one is released, so passing the font already held
    // never lets its count pass through zero.
    if (f) ++f->refCount;
    if (font) font->Release();
    font = f;
    if (!canvas) return;
    const TAVPoint extent = tavui::MeasureText(canvas, font, text);
    if (extent.x > size.x) size.x = extent.x;
    if (extent.y > size.y) size.y = extent.y;
}

void TAVStaticText::SetText(const TAVString& t)
{
    text = t;
}

int TAVStaticText::SetAlignType(int a)
{
    alignType = a;
    return 1;
}

void TAVStaticText::Free()
{
    if (font) font->Release();
    font = nullptr;
    TAVControl::Free();
}

void TAVStaticText::Releasei()
{
    delete this;
}

void TAVStaticText::Paint()
{
    if (!visible) return;
    tavui::PaintAlignedText(*this, font, text, alignType);
}

int TAVStaticText::Update(int)
{
    return 0;
}

int TAVStaticText::HandleMsg(uint32_t msg, uint32_t param)
{
    return PassMsg(msg, param);
}

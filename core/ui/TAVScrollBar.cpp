/*
 * Maps an integer range onto a thumb dragged along one axis. ResetGs turns position into
 * thumbOffset. ClientPos2Position works the other way, from a point to a position, and moves the
 * thumb to the point. SetPosition clamps the value and recomputes the geometry. HandleMsg drives a
 * drag: a press inside the bar starts it, moves inside update it, and a lift ends it. Each update
 * posts the new position.
 */
#include "TAVScrollBar.h"

#include "TAVCanvas.h"
#include "TAVImage.h"

TAVScrollBar* TAVScrollBar::Create(TAVControl* parent, TAVCanvas* canvas, int id,
                                   TAVSBARSTYLE style, int min, int max, const TAVPoint& pos,
                                   const TAVPoint& size, TAVImage* thumb)
{
    auto* bar = new TAVScrollBar(parent);
    bar->canvas = canvas;
    bar->id = id;
    bar->style = style;
    bar->min = min;
    bar->max = max;
    bar->pos = pos;
    bar->size = size;
    // The thumb is stored before ResetGs, which cannot compute anything without one; the first
    // offset is worked out from position 0.
    bar->SetBtnImage(thumb);
    bar->ResetGs();
    return bar;
}

TAVScrollBar::TAVScrollBar(TAVControl* parentCtrl) : TAVControl(parentCtrl)
{
    visible = 1;
    enabled = 1;
}

TAVScrollBar::~TAVScrollBar() = default;

int TAVScrollBar::SetBtnImage(TAVImage* t)
{
    // Adding before releasing keeps the same thumb alive when it is set again.
    if (t) ++t->refCount;
    if (thumb) thumb->Release();
    thumb = t;
    return 0;
}

int TAVScrollBar::SetPosition(int p)
{
    // Written out rather than std::clamp, which needs min <= max (Create takes any pair).
    if (p > max) p = max;
    if (p < min) p = min;
    position = p;
    ResetGs();
    return position;
}

void TAVScrollBar::SetStyle(TAVSBARSTYLE s)
{
    style = s;
    ResetGs();
}

void TAVScrollBar::SetMin(int v)
{
    // The thumb stays where it was until the next SetPosition or SetStyle.
    if (v <= max) min = v;
}

void TAVScrollBar::SetMax(int v)
{
    if (v >= min) max = v;
}

int TAVScrollBar::ResetGs()
{
    if (!thumb) return -1;
    // Width 100 with a 20-pixel thumb gives trackLength 80.
    trackLength = style == TAVSBAR_VERT ? size.y - thumb->height : size.x - thumb->width;
    // 64-bit products: a wide range times a long track must not overflow. An empty or
    // reversed range has no place to go but the start.
    const int64_t range = int64_t(max) - min + 1;
    // Range [0, 9] has 10 values; position 5 gives 5 * 80 / 10 = 40.
    thumbOffset = range > 0 ? int32_t((int64_t(position) - min) * trackLength / range) : 0;
    return 0;
}

int TAVScrollBar::ClientPos2Position(const TAVPoint& p)
{
    const int thumbLength = thumb ? (style == TAVSBAR_VERT ? thumb->height : thumb->width) : 0;
    // Point x 50 with a 20-pixel thumb gives o = 40, so the thumb centres on the point.
    int64_t o = int64_t(style == TAVSBAR_VERT ? p.y : p.x) - thumbLength / 2;
    if (o > trackLength) o = trackLength;
    if (o < 0) o = 0;
    thumbOffset = int32_t(o);
    // A thumb as long as the bar or longer leaves no track, and every point maps to min.
    if (trackLength <= 0) return min;
    // o = 40 gives 0 + 10 * 40 / 80 = 5; o = 80 gives 10.
    const int64_t v = min + (int64_t(max) - min + 1) * o / trackLength;
    // The far end of the track maps one past max; SetPosition clamps it back.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v);
}

int TAVScrollBar::CanvasPos2Position(const TAVPoint& p)
{
    const TAVPoint o = ClientToCanvas({0, 0});
    // The subtraction is unsigned, so it wraps instead of overflowing.
    return ClientPos2Position({int32_t(uint32_t(p.x) - uint32_t(o.x)),
                               int32_t(uint32_t(p.y) - uint32_t(o.y))});
}

void TAVScrollBar::Free()
{
    SetBtnImage(nullptr);
    TAVControl::Free();
}

void TAVScrollBar::Releasei()
{
    delete this;
}

void TAVScrollBar::Paint()
{
    // A range of one value or fewer has nothing to show.
    if (!visible || !canvas || !thumb || max <= min) return;
    TAVPoint o = ClientToCanvas({0, 0});
    if (style == TAVSBAR_VERT)
        o.y += thumbOffset;
    else
        o.x += thumbOffset;
    thumb->BltTo(canvas, o.x, o.y, TAVBLT_COPY, nullptr);
}

int TAVScrollBar::Update(int)
{
    return 0;
}

int TAVScrollBar::HandleMsg(uint32_t msg, uint32_t param)
{
    // A lift always ends a drag, even one the bar can no longer take part in.
    if (msg == TAVMSG_PENUP && dragging) {
        dragging = 0;
        return 1;
    }
    if (visible && enabled) {
        switch (msg) {
        case TAVMSG_PENDOWN:
            // Only a press inside the bar's rectangle starts a drag.
            if (dragging || !HitTest(param)) break;
            dragging = 1;
            SetPosition(CanvasPos2Position({TAVPointX(param), TAVPointY(param)}));
            Notify(uint32_t(position));
            return 1;
        case TAVMSG_PENMOVE:
            if (!dragging) break;
            // Moves that leave the rectangle are still consumed while dragging, but they leave the
            // thumb and position where they are.
            if (HitTest(param)) {
                SetPosition(CanvasPos2Position({TAVPointX(param), TAVPointY(param)}));
                Notify(uint32_t(position));
            }
            return 1;
        default:
            break;
        }
    }
    // Keys, and stylus input the bar did not claim, go to the child and then the next sibling.
    return PassMsg(msg, param);
}

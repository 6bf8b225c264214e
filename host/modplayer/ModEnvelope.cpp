#include "ModEnvelope.h"

#include <algorithm>

#include "ModPeriods.h"

namespace tavmodenv {

namespace {

// Points past the used ones read as the last used point, so an envelope with one point
// holds it and no index from a damaged file reaches outside the twelve points.
const TAVMODENVPOINT& Point(const TAVMODENVSTATE& e, int i)
{
    int last = std::max(int(e.pointCount), 1) - 1;
    return e.points[std::min(i, last)];
}

}  // namespace

TAVMODENVSTATE Start(uint8_t flags, uint8_t pointCount, uint8_t sustain, uint8_t loopBegin,
                     uint8_t loopEnd, const TAVMODENVPOINT* points)
{
    TAVMODENVSTATE e{};
    e.flags = points ? flags : 0;
    e.pointCount = uint8_t(std::min<int>(pointCount, TAVMOD_ENVPOINTS));
    e.sustain = sustain;
    e.loopBegin = loopBegin;
    e.loopEnd = loopEnd;
    e.a = 0;
    e.b = 1;
    e.p = 0;
    e.points = points;
    return e;
}

int Step(TAVMODENVSTATE& e, bool keyHeld, int fallback)
{
    if (!(e.flags & 1)) return fallback;
    const TAVMODENVPOINT& pa = Point(e, e.a);
    const TAVMODENVPOINT& pb = Point(e, e.b);
    int value = tavmodpitch::Interpolate(e.p, pa.pos, pb.pos, pa.val, pb.val);
    if ((e.flags & 2) && keyHeld && e.a == e.sustain && e.p == pa.pos) return value;

    uint16_t old = e.p;
    e.p = uint16_t(e.p + 1);
    if (e.p >= pb.pos) {
        e.a = e.b;
        e.b = uint8_t(std::min(e.b + 1, TAVMOD_ENVPOINTS));
        if (!(e.flags & 4)) {
            if (e.a + 1 >= e.pointCount) {
                e.b = e.a;
                e.p = old;
            }
        } else if (e.a >= e.loopEnd) {
            e.a = e.loopBegin;
            e.b = uint8_t(std::min(e.loopBegin + 1, TAVMOD_ENVPOINTS));
            e.p = Point(e, e.loopBegin).pos;
        }
    }
    return value;
}

}  // namespace tavmodenv

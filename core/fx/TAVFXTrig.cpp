// Trigonometry by table, the arc tangents by binary search of the tangent table, the
// square root and the random step.
#include <cmath>
#include <cstdint>

#include "TAVFXMath.h"
#include "TAVFXTrigTables.h"

using tavfx::COS_TABLE;
using tavfx::SIN_TABLE;
using tavfx::TAN_TABLE;

namespace {

// 2π in 16.16.
constexpr int64_t TWO_PI_16 = 411774;

// The angle as a fraction of a turn (1/65536 turns, wrapped), rounded to the nearest
// 1/512 turn. The result is 0 … 512; 512 is a valid entry equal to entry 0.
int TableIndex(int radians16)
{
    const int64_t turn = (int64_t(radians16) * 65536) / TWO_PI_16;
    return int(((turn & 0xFFFF) + 64) >> 7);
}

// Quick angle in 1/512 turns to 16.16 radians: to 1/65536 turns, then times 2π.
int StepsToRadians(int steps)
{
    return tavFixMul(int(uint32_t(steps) << 7), int(TWO_PI_16));
}

} // namespace

int tavSin(int a)
{
    return SIN_TABLE[TableIndex(a)];
}
int tavCos(int a)
{
    return COS_TABLE[TableIndex(a)];
}
int tavTan(int a)
{
    return TAN_TABLE[TableIndex(a)];
}

int tavQSin(int step)
{
    return SIN_TABLE[step & 0x1FF];
}
int tavQCos(int step)
{
    return COS_TABLE[step & 0x1FF];
}
int tavQTan(int step)
{
    return TAN_TABLE[step & 0x1FF];
}

int tavQATan(int t)
{
    // The search walks −127 … 127 steps; negative steps are the same angles as the
    // entries a turn later (512 − k), where the table holds them.
    int i = 0;
    for (int step = 64; step != 0; step >>= 1) {
        if (TAN_TABLE[i & 0x1FF] > t)
            i -= step;
        else
            i += step;
    }
    return i;
}

int tavQATan2(int a, int b)
{
    if (a >= 1) return tavQATan(tavFixDiv(b, a));
    if (a == 0) return b < 0 ? -128 : 128;
    int r = tavQATan(tavFixDiv(b, a)) - 256;
    if (r < -256) r += 512;
    if (r > 256) r -= 512;
    return r;
}

int tavATan(int t)
{
    return StepsToRadians(tavQATan(t));
}

int tavATan2(int a, int b)
{
    return StepsToRadians(tavQATan2(a, b));
}

float tavSqrt(float v)
{
    return std::sqrt(v);
}

int tavRand(int seed)
{
    const int32_t next = int32_t(uint32_t(seed) * 0x343FDu + 0x269EC3u);
    return (next >> 16) & 0xFFFF;
}

int tavRandF(int seed)
{
    return tavRand(seed);
}

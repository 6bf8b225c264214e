/*
 * Fills the depth-to-w table at steps of 1/4096, and the final entry repeats its neighbour for
 * interpolation.
 */
#include "DepthToW.h"

#include "TAVFXFixed.h"

namespace tavraster {

void BuildDepthToW(int32_t* table, float zn, float zf) {
    const float q = zf / (zf - zn);
    for (int i = 1; i <= 4096; ++i)
        table[i - 1] = tavFixFromFloat(q * zn / (q - (1.0f - float(i) / 4096.0f)));
    table[4096] = table[4095];
}

} // namespace tavraster

#include "VertexLighting.h"

#include <algorithm>

#include "TAVFXMath.h"

namespace tavraster {

void EnvironmentMap(PipeVertex* v, int n) {
    for (int i = 0; i < n; ++i) {
        v[i].u = tavFixAdd(v[i].w3, 65536) >> 7;
        v[i].v = tavFixSub(65536, int32_t(v[i].w4)) >> 7;
    }
}

void LightUnlit(PipeVertex* v, int n, uint32_t color) {
    for (int i = 0; i < n; ++i) {
        v[i].w4 = color;
        v[i].w5 = 0;
    }
}

namespace {

TAVFXVECTOR NormalOf(const PipeVertex& p) {
    return {p.w3, int32_t(p.w4), int32_t(p.w5)};
}

// (a >> 8)^2: a 16.16 difference squared into 16.16.
int64_t Square88(int32_t a) {
    const int64_t h = a >> 8;
    return h * h;
}

} // namespace

void LightVertices(PipeVertex* v, int n, int32_t ambient, const TAVSOFTLIGHT* lights,
                   int lightCount, const TAVFXMATRIX& view) {
    // Accumulators live in 64 bits so that many bright lights cannot wrap. A batch holds
    // at most one pool buffer of vertices.
    int64_t acc[kMaxLitVertices];
    const int count = std::min(n, kMaxLitVertices);
    std::fill(acc, acc + count, int64_t(ambient));
    for (int s = 0; s < lightCount; ++s) {
        const TAVSOFTLIGHT& l = lights[s];
        if (l.type == TAVFXLIGHT_DIRECTIONAL) {
            const TAVFXVECTOR d = tavTransNormal({l.dx, l.dy, l.dz}, view);
            for (int i = 0; i < count; ++i) {
                const int32_t facing = tavFixSub(0, tavDotProduct(NormalOf(v[i]), d));
                if (facing > 0) acc[i] += tavFixMul(l.intensity, facing);
            }
        } else if (l.type == TAVFXLIGHT_POINT) {
            const int64_t reach = (int64_t(l.range) * l.range) >> 16; // range^2, 16.16
            if (reach <= 0) continue;
            for (int i = 0; i < count; ++i) {
                const int64_t s2 = Square88(tavFixSub(v[i].x, l.px)) +
                                   Square88(tavFixSub(v[i].y, l.py)) +
                                   Square88(tavFixSub(v[i].z, l.pz));
                // The share of the intensity as a 16.16 fraction first, so that the
                // product stays within 64 bits.
                if (s2 < reach)
                    acc[i] += (int64_t(l.intensity) * ((reach - s2) * 65536 / reach)) >> 16;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const int64_t level = std::clamp<int64_t>(acc[i], 0, 65535);
        v[i].w4 = (uint32_t(level) & 0xFF00) | 0xFF;
        v[i].w5 = 0;
    }
}

} // namespace tavraster

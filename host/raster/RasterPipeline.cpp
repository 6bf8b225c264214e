/*
 * Draw cuts the index list into batches with Gather, which numbers each batch's vertices densely
 * by first use through generation stamps rather than clearing a table per batch. Model batches
 * pass through ToView, where CullView also compacts the vertices, and then ToScreen, which clips
 * each triangle in view space, projects it, and adds its fan to screenBatch_, handing that to
 * DrawScreen whenever the next fan might not fit. DrawScreen culls and clips on screen into
 * drawList_, whose indices below kClippedBase name b.screen and from it on name b.clipped. It
 * always ends with FlushDrawList, so b.screen is free for the next screen batch.
 */
#include "RasterPipeline.h"

#include <algorithm>
#include <cstring>

#include "TAVFXMath.h"

namespace tavraster {

namespace {

// 1023 / 3 = 341 triangles, so a batch never holds more than 1023 indices.
constexpr int kBatchTriangles = kBatchIndices / 3;

// Advances a stamp generation; when it wraps, the stamps are cleared so that no old
// stamp matches a new generation.
uint32_t NextGeneration(uint32_t& generation, uint32_t* stamps, size_t n) {
    // Example: at 0xFFFFFFFF the increment gives 0, every stamp is cleared and the generation
    // restarts at 1, which no cleared stamp equals.
    if (++generation == 0) {
        std::fill(stamps, stamps + n, 0u);
        generation = 1;
    }
    return generation;
}

// Only CW and CCW cull: CW drops positive k, CCW negative k; zero and every other mode keep the
// triangle.
bool Culled(uint32_t mode, int64_t k) {
    if (mode == TAVFXCULL_CW) return k > 0;
    if (mode == TAVFXCULL_CCW) return k < 0;
    return false;
}

// View-space clip flags: near, far, and the four sides (z against x or y times the
// projection's [0] or [5]).
uint32_t ViewFlags(const PipelineSetup& s, const PipeVertex& v) {
    uint32_t f = 0;
    if (v.z < s.viewPlanes.zNear) f |= CLIP_NEAR;
    if (v.z > s.viewPlanes.zFar) f |= CLIP_FAR;
    // A vertex is outside on the right when z is below px and on the left when z is below -px, so
    // any z under |px| is outside one side; y against proj5 works likewise.
    const int32_t px = tavFixMul(v.x, s.proj0), py = tavFixMul(v.y, s.proj5);
    if (v.z < tavFixSub(0, px)) f |= CLIP_LEFT;
    if (v.z < px) f |= CLIP_RIGHT;
    if (v.z < tavFixSub(0, py)) f |= CLIP_BOTTOM;
    if (v.z < py) f |= CLIP_TOP;
    return f;
}

uint32_t ScreenFlags(const PipelineSetup& s, const TAVFXTLVERTEX& v) {
    uint32_t f = 0;
    if (v.x < s.clip.x0) f |= CLIP_LEFT;
    if (v.x > s.clip.x1) f |= CLIP_RIGHT;
    if (v.y < s.clip.y0) f |= CLIP_TOP;
    if (v.y > s.clip.y1) f |= CLIP_BOTTOM;
    if (v.z < s.zMin) f |= CLIP_NEAR;
    if (v.z > s.zMax) f |= CLIP_FAR;
    return f;
}

// Copies the words one to one and records which batch vertex this is, so clipping can tell
// original vertices (source >= 0) from ones it creates.
ClipVertex FromView(const PipeVertex& v, int source) {
    ClipVertex c;
    c.x = v.x;
    c.y = v.y;
    c.z = v.z;
    c.w3 = v.w3;
    c.color = v.w4;
    c.second = v.w5;
    c.u = v.u;
    c.v = v.v;
    c.source = source;
    return c;
}

ClipVertex FromScreen(const TAVFXTLVERTEX& v, int source) {
    ClipVertex c;
    // Screen x and y are whole pixels here; scaling by 65536 gives the 16.16 values ClipScreen
    // expects.
    c.x = int64_t(v.x) * 65536;
    c.y = int64_t(v.y) * 65536;
    c.z = v.z;
    c.w3 = v.rhw;
    c.color = v.color;
    c.second = v.second;
    c.u = v.u;
    c.v = v.v;
    c.source = source;
    return c;
}

// Projection of a view-space vertex with M = projection x viewport: x and y to the
// nearest pixel (as signed 16-bit values), word 3 the reciprocal of z, depth 65536 - z'.
TAVFXTLVERTEX Project(const TAVFXMATRIX& m, const ClipVertex& v) {
    const int32_t x = int32_t(v.x), y = int32_t(v.y), z = v.z;
    const int32_t sx = tavFixAdd(tavFixMul(x, m[0]), tavFixMul(z, m[8]));
    const int32_t sy = tavFixAdd(tavFixMul(y, m[5]), tavFixMul(z, m[9]));
    const int32_t sz = tavFixAdd(tavFixMul(z, m[10]), m[14]);
    const int32_t r = tavFixRecip(z);
    TAVFXTLVERTEX t;
    // Adding 32768 before the shift rounds to the nearest pixel: 5.5 pixels is 360448, plus 32768
    // gives 393216, shifted gives 6.
    t.x = int16_t(tavFixAdd(tavFixMul(sx, r), 32768) >> 16);
    t.y = int16_t(tavFixAdd(tavFixMul(sy, r), 32768) >> 16);
    t.z = tavFixSub(65536, tavFixMul(sz, r));
    t.rhw = r;
    t.color = v.color;
    t.second = v.second;
    t.u = v.u;
    t.v = v.v;
    return t;
}

} // namespace

// Example with keys 3, 2, 1, 0: gap 2 swaps entries 0 and 2, then 1 and 3 (keys 1, 0, 3, 2); gap 1
// swaps 0 and 1, then 2 and 3, giving 0, 1, 2, 3.
void SortTriangles(uint16_t* order, int n, const int64_t* key) {
    for (int gap = n / 2; gap >= 1; --gap)
        for (int i = 0; i + gap < n; ++i)
            if (key[order[i]] > key[order[i + gap]]) std::swap(order[i], order[i + gap]);
}

int Pipeline::Gather(const uint16_t* indices, int triangles, int count, int first, uint16_t* local,
                     Batch& batch) {
    // Indices are 16-bit, so no stamp table needs more than 65536 entries.
    const size_t span = size_t(std::min(count, 65536));
    // The tables only grow; after growth every stamp is zero and the generation restarts, so the
    // next generation is 1.
    if (gatherStamp_.size() < span) {
        gatherStamp_.assign(span, 0);
        gatherSlot_.assign(span, 0);
        gatherGeneration_ = 0;
    }
    const uint32_t gen =
        NextGeneration(gatherGeneration_, gatherStamp_.data(), gatherStamp_.size());
    batch = Batch{};
    int t = first;
    // Stops after 341 triangles or when the next one's new vertices would pass kBatchVertices.
    for (; t < triangles && batch.indices / 3 < kBatchTriangles; ++t) {
        const uint16_t* tri = indices + 3 * t;
        // Only such triangles are dropped; each tri[k] used below is therefore below count and
        // within the stamp table.
        if (tri[0] >= count || tri[1] >= count || tri[2] >= count) continue;
        int fresh = 0;
        for (int k = 0; k < 3; ++k) {
            // A vertex repeated within one triangle counts once: for (7, 7, 9) with neither
            // stamped, fresh is 2.
            const bool repeated = (k > 0 && tri[k] == tri[0]) || (k > 1 && tri[k] == tri[1]);
            fresh += gatherStamp_[tri[k]] != gen && !repeated;
        }
        // The triangle that does not fit is left for the next call; since an empty batch always
        // has room for 3 vertices, each call takes at least one triangle.
        if (batch.vertices + fresh > kBatchVertices) break;
        for (int k = 0; k < 3; ++k) {
            const uint16_t src = tri[k];
            if (gatherStamp_[src] != gen) {
                gatherStamp_[src] = gen;
                gatherSlot_[src] = uint16_t(batch.vertices);
                sources_[batch.vertices++] = src;
            }
            local[batch.indices++] = gatherSlot_[src];
        }
    }
    // The caller resumes from this triangle, so every valid triangle is drawn exactly once.
    return t;
}

void Pipeline::Draw(const PipelineSetup& s, const ScratchBuffers& b, uint32_t type,
                    const void* vertices, int count, const uint16_t* indices, int indexCount) {
    // Leftover indices past a multiple of three are ignored.
    if (!s.fill || !vertices || !indices || count <= 0 || indexCount < 3) return;
    const int triangles = indexCount / 3;
    // The draw list starts empty; each DrawScreen flushes it before returning.
    drawList_ = Batch{};
    for (int t = 0; t < triangles;) {
        Batch batch;
        if (type == TAVFXVT_TLVERTEX) {
            // Screen input skips the view stage: its gathered indices go straight into the screen
            // index buffer.
            t = Gather(indices, triangles, count, t, b.screenIndices, batch);
            const auto* in = static_cast<const TAVFXTLVERTEX*>(vertices);
            for (int i = 0; i < batch.vertices; ++i)
                b.screen[i] = in[sources_[i]];
            DrawScreen(s, b, batch);
        } else {
            // Any other type is read as model vertices of eight 32-bit words.
            t = Gather(indices, triangles, count, t, b.viewIndices, batch);
            ToView(s, b, type, vertices, batch);
            ToScreen(s, b, batch);
        }
    }
}

void Pipeline::ToView(const PipelineSetup& s, const ScratchBuffers& b, uint32_t type,
                      const void* vertices, Batch& batch) {
    const auto* in = static_cast<const int32_t*>(vertices);
    for (int i = 0; i < batch.vertices; ++i) {
        // Each source vertex is eight words; the first three are transformed by worldView into
        // view space.
        const int32_t* src = in + 8 * size_t(sources_[i]);
        int32_t* dst = reinterpret_cast<int32_t*>(&b.view[i]);
        tavTransformVertex(src, 32, 1, s.worldView, dst, 32);
        // Words 3 to 7 are copied unchanged, so colour and u, v of lit vertices survive as given.
        std::memcpy(dst + 3, src + 3, 5 * sizeof(int32_t));
    }
    // Culling comes before normals and lighting, so dropped vertices are never lit.
    if (s.cullMode == TAVFXCULL_CW || s.cullMode == TAVFXCULL_CCW) CullView(s, b, batch);
    if (type != TAVFXVT_VERTEX) return;

    int32_t* normals = &b.view[0].w3;
    // Only TAVFXVT_VERTEX gets normals transformed, environment mapping and lighting; the words
    // starting at w3 are transformed in place with a 32-byte stride.
    tavTransformVertexNomrmal(normals, 32, batch.vertices, s.worldView, normals, 32);
    if (s.envMap == 1 || s.envMap == 2) EnvironmentMap(b.view, batch.vertices);
    if (s.lighting == 0)
        LightUnlit(b.view, batch.vertices, s.unlitColor);
    else
        LightVertices(b.view, batch.vertices, s.ambient, s.lights, s.lightCount, s.view);
}

void Pipeline::CullView(const PipelineSetup& s, const ScratchBuffers& b, Batch& batch) {
    uint16_t* idx = b.viewIndices;
    // slot[v] is the new position of old vertex v, or -1 while no kept triangle uses it.
    int16_t slot[kBatchVertices];
    std::fill(slot, slot + batch.vertices, int16_t(-1));
    int kept = 0, vertices = 0;
    uint16_t moved[kBatchVertices]; // moved[k]: old position of the vertex now at k
    // kept trails t by whole triangles, so rewriting idx in place never touches a triangle not yet
    // read.
    for (int t = 0; t < batch.indices; t += 3) {
        const PipeVertex &p0 = b.view[idx[t]], &p1 = b.view[idx[t + 1]], &p2 = b.view[idx[t + 2]];
        const TAVFXVECTOR e1{tavFixSub(p1.x, p0.x), tavFixSub(p1.y, p0.y), tavFixSub(p1.z, p0.z)};
        const TAVFXVECTOR e2{tavFixSub(p2.x, p0.x), tavFixSub(p2.y, p0.y), tavFixSub(p2.z, p0.z)};
        // k compares the face normal with the vector to the first vertex, which gives the
        // triangle's facing as seen from the eye.
        const int32_t k = tavDotProduct(tavCrossProduct(e1, e2), {p0.x, p0.y, p0.z});
        if (Culled(s.cullMode, k)) continue;
        for (int j = 0; j < 3; ++j) {
            const uint16_t v = idx[t + j];
            if (slot[v] < 0) {
                slot[v] = int16_t(vertices);
                moved[vertices++] = v;
            }
            idx[kept + j] = uint16_t(slot[v]);
        }
        kept += 3;
    }
    // Kept vertices keep their order of first use, so each moves to a place at or before
    // its own, and no vertex is overwritten before it has moved.
    for (int k = 0; k < vertices; ++k)
        b.view[k] = b.view[moved[k]];
    // The batch shrinks to the vertices of kept triangles; the others are never transformed
    // further.
    batch.vertices = vertices;
    batch.indices = kept;
}

int Pipeline::ScreenVertexOf(const PipelineSetup& s, const ScratchBuffers& b, int i) {
    // Stamps are per view batch vertex; a new generation after each hand-on makes shared vertices
    // be projected again into the new screen batch.
    if (screenStamp_[i] != screenGeneration_) {
        screenStamp_[i] = screenGeneration_;
        screenSlot_[i] = uint16_t(screenBatch_.vertices);
        b.screen[screenBatch_.vertices++] = Project(s.screen, FromView(b.view[i], i));
    }
    return screenSlot_[i];
}

void Pipeline::ToScreen(const PipelineSetup& s, const ScratchBuffers& b, const Batch& batch) {
    // One flag byte per view vertex; a triangle is rejected when all three share a flag, and
    // clipped only against the planes any of them is outside.
    for (int i = 0; i < batch.vertices; ++i)
        viewFlags_[i] = uint8_t(ViewFlags(s, b.view[i]));
    // Starts the first screen batch with no vertex projected yet.
    NextGeneration(screenGeneration_, screenStamp_, kBatchVertices);
    screenBatch_ = Batch{};
    // Draws the full screen batch and opens an empty one; indices already written refer to the old
    // batch and are drawn with it.
    auto handOn = [&] {
        DrawScreen(s, b, screenBatch_);
        NextGeneration(screenGeneration_, screenStamp_, kBatchVertices);
        screenBatch_ = Batch{};
    };

    const uint16_t* idx = b.viewIndices;
    ClipVertex poly[kMaxPolygon];
    for (int t = 0; t < batch.indices; t += 3) {
        const uint16_t a = idx[t], c = idx[t + 1], d = idx[t + 2];
        const uint32_t fa = viewFlags_[a], fc = viewFlags_[c], fd = viewFlags_[d];
        if (fa & fc & fd) continue;
        int n = 3;
        poly[0] = FromView(b.view[a], a);
        poly[1] = FromView(b.view[c], c);
        poly[2] = FromView(b.view[d], d);
        // Clipping keeps original vertices with their source, so they can still be shared through
        // ScreenVertexOf; new vertices have source -1.
        if (fa | fc | fd) n = ClipView(poly, 3, fa | fc | fd, s.viewPlanes);
        if (n < 3) continue;
        // Room for every vertex of the polygon and its fan, whatever is shared.
        if (screenBatch_.vertices + n > kBatchVertices ||
            screenBatch_.indices + 3 * (n - 2) > kBatchIndices)
            handOn();
        // Computed only after a possible hand-on, so every slot names the current screen batch.
        uint16_t at[kMaxPolygon];
        for (int k = 0; k < n; ++k) {
            // Original vertices are projected once per screen batch; vertices made by clipping are
            // projected for each polygon and never shared.
            if (poly[k].source >= 0) {
                at[k] = uint16_t(ScreenVertexOf(s, b, poly[k].source));
            } else {
                at[k] = uint16_t(screenBatch_.vertices);
                b.screen[screenBatch_.vertices++] = Project(s.screen, poly[k]);
            }
        }
        for (int k = 1; k + 1 < n; ++k) {
            b.screenIndices[screenBatch_.indices++] = at[0];
            b.screenIndices[screenBatch_.indices++] = at[k];
            b.screenIndices[screenBatch_.indices++] = at[k + 1];
        }
    }
    // The last, partly filled screen batch.
    if (screenBatch_.indices > 0) DrawScreen(s, b, screenBatch_);
}

void Pipeline::DrawScreen(const PipelineSetup& s, const ScratchBuffers& b, const Batch& batch) {
    // Flags include near and far as well as the sides.
    for (int i = 0; i < batch.vertices; ++i)
        screenFlags_[i] = uint8_t(ScreenFlags(s, b.screen[i]));
    const uint16_t* idx = b.screenIndices;
    ClipVertex poly[kMaxPolygon];
    for (int t = 0; t < batch.indices; t += 3) {
        const uint16_t a = idx[t], c = idx[t + 1], d = idx[t + 2];
        const TAVFXTLVERTEX &v0 = b.screen[a], &v1 = b.screen[c], &v2 = b.screen[d];
        // Differences of screen positions reach 2^32, so their products need 128 bits.
        using Wide = __int128;
        const Wide cross = Wide(int64_t(v2.y) - v0.y) * (int64_t(v1.x) - v0.x) -
                           Wide(int64_t(v1.y) - v0.y) * (int64_t(v2.x) - v0.x);
        // The screen's y runs down, so the orientation is the view's mirrored.
        if (Culled(s.cullMode, cross > 0 ? -1 : cross < 0 ? 1 : 0)) continue;
        // Triangles wholly past one bound, near and far included, are dropped here.
        const uint32_t fa = screenFlags_[a], fc = screenFlags_[c], fd = screenFlags_[d];
        if (fa & fc & fd) continue;
        // Only the four sides are clipped on screen; a triangle crossing near or far alone is
        // drawn as it is.
        const uint32_t sides = (fa | fc | fd) & (CLIP_LEFT | CLIP_RIGHT | CLIP_TOP | CLIP_BOTTOM);
        // Unclipped triangles index b.screen directly, below kClippedBase.
        if (sides == 0) {
            if (drawList_.indices + 3 > kBatchIndices) FlushDrawList(s, b);
            b.drawIndices[drawList_.indices++] = a;
            b.drawIndices[drawList_.indices++] = c;
            b.drawIndices[drawList_.indices++] = d;
            continue;
        }
        // The source recorded is the screen batch index, which is what the draw list needs for
        // unchanged vertices.
        poly[0] = FromScreen(v0, a);
        poly[1] = FromScreen(v1, c);
        poly[2] = FromScreen(v2, d);
        const int n = ClipScreen(poly, 3, sides, s.clip);
        if (n < 3) continue;
        if (drawList_.vertices + n > kBatchVertices ||
            drawList_.indices + 3 * (n - 2) > kBatchIndices)
            FlushDrawList(s, b);
        uint16_t at[kMaxPolygon];
        for (int k = 0; k < n; ++k) {
            if (poly[k].source >= 0) {
                // Original vertices stay in b.screen and are named by their index there.
                at[k] = uint16_t(poly[k].source);
                continue;
            }
            // New vertices go to b.clipped; the room check above keeps drawList_.vertices below
            // 512, so their indices stay under 1024.
            TAVFXTLVERTEX& v = b.clipped[drawList_.vertices];
            v.x = int32_t(poly[k].x >> 16);
            v.y = int16_t(poly[k].y >> 16);
            v.z = poly[k].z;
            v.rhw = poly[k].w3;
            v.color = poly[k].color;
            v.second = poly[k].second;
            v.u = poly[k].u;
            v.v = poly[k].v;
            at[k] = uint16_t(kClippedBase + drawList_.vertices++);
        }
        for (int k = 1; k + 1 < n; ++k) {
            b.drawIndices[drawList_.indices++] = at[0];
            b.drawIndices[drawList_.indices++] = at[k];
            b.drawIndices[drawList_.indices++] = at[k + 1];
        }
    }
    // Emptying the list here lets the next screen batch reuse b.screen.
    FlushDrawList(s, b);
}

void Pipeline::FlushDrawList(const PipelineSetup& s, const ScratchBuffers& b) {
    auto vertex = [&](uint16_t i) -> const TAVFXTLVERTEX* {
        // Indices from kClippedBase on are offset into b.clipped.
        return i < kClippedBase ? &b.screen[i] : &b.clipped[i - kClippedBase];
    };
    const int n = drawList_.indices / 3;
    const uint16_t* idx = b.drawIndices;
    for (int t = 0; t < n; ++t)
        b.order[t] = uint16_t(t);
    if (s.sort) {
        // Sum of the three depths in 64 bits, since three 32-bit values can pass the 32-bit range.
        int64_t key[kBatchIndices / 3] = {};
        for (int t = 0; t < n; ++t)
            key[t] = int64_t(vertex(idx[3 * t])->z) + vertex(idx[3 * t + 1])->z +
                     vertex(idx[3 * t + 2])->z;
        SortTriangles(b.order, n, key);
    }
    // Without sorting the order is the identity, so triangles are filled in list order.
    for (int k = 0; k < n; ++k) {
        const int t = b.order[k];
        s.fill(s.fillContext, vertex(idx[3 * t]), vertex(idx[3 * t + 1]), vertex(idx[3 * t + 2]));
    }
    // The list is empty again; b.clipped slots are reused from 0.
    drawList_ = Batch{};
}

} // namespace tavraster

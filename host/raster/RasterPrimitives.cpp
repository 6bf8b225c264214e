// The drawing operations of the rasterizer: triangle lists through the pipeline, lines
// and textured rectangles straight to their fillers, and what each filler is given.
#include <algorithm>

#include "Fillers.h"
#include "RasterPipeline.h"
#include "TAVBlendTable8.h"
#include "TAVFXMath.h"
#include "TAVFXRaster8S.h"
#include "TAVImage.h"

using namespace tavraster;

namespace {

// Used as the light table only with at least 256 rows.
bool FullLightTable(const TAVBlendTable8* t) {
    return t && t->table && t->numRows >= 256;
}

// The effect table needs just one row.
bool HasEffectRow(const TAVBlendTable8* t) {
    return t && t->table && t->numRows >= 1;
}

FillerStates StatesOf(const TAVFXRaster8S& r) {
    FillerStates s;
    s.shadeMode = r.shadeMode;
    s.perspective = r.perspective;
    s.colorKeyEnable = r.colorKeyEnable;
    s.zEnable = r.zEnable;
    s.zRead = r.zRead;
    s.zWrite = r.zWrite;
    return s;
}

// The pool buffers of one call, returned when it ends. Without enough free buffers it
// holds none, and the call draws nothing.
class ScratchLease {
public:
    // Asks for three vertex buffers (view, screen, clipped) and four index buffers (view, screen,
    // draw, order).
    explicit ScratchLease(TAVFXRaster8S& r) : r_(r) {
        for (int& v : vSlots_)
            r_.GetRastTmpVMem(&v);
        for (int& i : iSlots_)
            r_.GetRastTmpIMem(&i);
        // A negative slot means that request got no buffer; one such slot makes the lease
        // unusable.
        ok_ = std::none_of(std::begin(vSlots_), std::end(vSlots_), [](int s) { return s < 0; }) &&
              std::none_of(std::begin(iSlots_), std::end(iSlots_), [](int s) { return s < 0; });
        if (!ok_) return;
        // Buffers are placed only for a full lease, so b_ stays all null otherwise.
        b_.view = reinterpret_cast<PipeVertex*>(r_.vertexPool[vSlots_[0]]);
        b_.screen = reinterpret_cast<TAVFXTLVERTEX*>(r_.vertexPool[vSlots_[1]]);
        b_.clipped = reinterpret_cast<TAVFXTLVERTEX*>(r_.vertexPool[vSlots_[2]]);
        b_.viewIndices = reinterpret_cast<uint16_t*>(r_.indexPool[iSlots_[0]]);
        b_.screenIndices = reinterpret_cast<uint16_t*>(r_.indexPool[iSlots_[1]]);
        b_.drawIndices = reinterpret_cast<uint16_t*>(r_.indexPool[iSlots_[2]]);
        b_.order = reinterpret_cast<uint16_t*>(r_.indexPool[iSlots_[3]]);
    }
    // Every slot is handed back on scope exit, whether or not the lease is ok.
    ~ScratchLease() {
        for (int v : vSlots_)
            r_.FreeRastTmpVMem(v);
        for (int i : iSlots_)
            r_.FreeRastTmpIMem(i);
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    bool ok() const { return ok_; }
    const ScratchBuffers& buffers() const { return b_; }

private:
    TAVFXRaster8S& r_;
    int vSlots_[3] = {-1, -1, -1};
    int iSlots_[4] = {-1, -1, -1, -1};
    bool ok_ = false;
    ScratchBuffers b_;
};

// Guarantees that a full batch of 512 screen vertices, and 1023 indices plus one, fit a pool
// buffer.
static_assert(kBatchVertices * sizeof(TAVFXTLVERTEX) <= TAVFXRaster8S::VERTEX_POOL_BYTES);
static_assert((kBatchIndices + 1) * sizeof(uint16_t) <= TAVFXRaster8S::INDEX_POOL_BYTES);

} // namespace

// Returns false without a target, without a z-buffer when asked for one, or when the clipped
// rectangle is empty; the filler then draws nothing.
bool TAVFXRaster8S::MakeFillContext(FillContext& c, bool withZ) {
    if (!targetPixels) return false;
    // The viewport, on the target, and on the z-buffer for the forms that use it.
    int64_t x0 = std::max<int64_t>(vpX0, 0), y0 = std::max<int64_t>(vpY0, 0);
    int64_t x1 = std::min<int64_t>(vpX1, targetWidth - 1),
            y1 = std::min<int64_t>(vpY1, targetHeight - 1);
    // Example: viewport x1 700 on a 640-wide target gives 639; a 600-wide z-buffer at offset 4
    // lowers it to 595.
    if (withZ) {
        if (!zPixels) return false;
        x0 = std::max<int64_t>(x0, -int64_t(zOffsetX));
        y0 = std::max<int64_t>(y0, -int64_t(zOffsetY));
        x1 = std::min<int64_t>(x1, int64_t(zBuffer->width) - 1 - zOffsetX);
        y1 = std::min<int64_t>(y1, int64_t(zBuffer->height) - 1 - zOffsetY);
        c.zcells = zPixels;
        // The pitch is divided by four to count four-byte cells.
        c.zpitch = zPitch / 4;
        c.zx = zOffsetX;
        c.zy = zOffsetY;
    }
    if (x0 > x1 || y0 > y1) return false;
    c.x0 = int32_t(x0);
    c.y0 = int32_t(y0);
    c.x1 = int32_t(x1);
    c.y1 = int32_t(y1);
    c.pixels = targetPixels;
    c.pitch = targetPitch;
    c.zbase = zBase;
    c.colorKey = colorKey;
    // A short light table is passed as null, so fillers needing light are refused in
    // MakePipelineSetup.
    c.light = FullLightTable(lightPal) ? lightPal->table : nullptr;
    c.effect = HasEffectRow(fxPal) ? fxPal->table : nullptr;
    c.texels = texPixels;
    c.uShift = uint32_t(uShift);
    c.vShift = uint32_t(vShift);
    c.uMask = uint32_t(uMask);
    c.vMask = uint32_t(vMask);
    c.depthToW = depthToW;
    return true;
}

// Returns false when no filler matches the states, the fill context cannot be made, or the filler
// needs a light table that is missing.
bool TAVFXRaster8S::MakePipelineSetup(PipelineSetup& s) {
    TakeTarget();
    TakeTexture();
    const int index = TriangleFillerIndex(StatesOf(*this), texPixels != nullptr);
    if (index < 0) return false;
    const auto& filler = (*TriangleFillerFamily().Chosen().kernels)[size_t(index)];
    if (!MakeFillContext(s.fillContext, filler.needs.zbuffer)) return false;
    if (filler.needs.light && !s.fillContext.light) return false;
    s.fill = filler.fill;

    s.worldView = worldView;
    s.view = view;
    s.cullMode = cullMode;
    s.lighting = lighting;
    s.envMap = envMap;
    s.unlitColor = unlitColor;
    s.ambient = int32_t(ambient);
    s.lights = lights;
    // Every light slot is passed; the lighting stage is given all of them.
    s.lightCount = LIGHT_SLOTS;
    s.viewPlanes = {zNear, zFar, edgeSin0, edgeCos0, edgeSin5, edgeCos5};
    s.proj0 = proj0;
    s.proj5 = proj5;
    // Projection, then the viewport: x and y scaled by half the viewport's extent (y
    // flipped) and moved to its centre.
    const int64_t w = int64_t(vpX1) - vpX0, h = int64_t(vpY1) - vpY0;
    TAVFXMATRIX port = tavIdentityMatrix();
    // Example: viewport 0 to 640 by 0 to 480 gives w 640 and h 480, so port[0] is 640 * 32768,
    // half the width in 16.16 (320), port[5] is -240, and port[12] and port[13] are 320 and 240; x
    // from -1 to 1 maps to 0 to 640.
    port[0] = int32_t(uint32_t(w * 32768));
    port[5] = int32_t(uint32_t(-h * 32768));
    port[12] = int32_t(uint32_t((w + 2 * int64_t(vpX0)) * 32768));
    port[13] = int32_t(uint32_t((h + 2 * int64_t(vpY0)) * 32768));
    s.screen = tavMatrixMult(projection, port);
    const FillContext& c = s.fillContext;
    // The screen clip uses the fill context's rectangle, so clipped triangles stay within target
    // and z-buffer.
    s.clip = {c.x0, c.y0, c.x1, c.y1};
    s.zMin = vpZMin;
    s.zMax = vpZMax;
    s.sort = sortTriangles != 0;
    return true;
}

int TAVFXRaster8S::DrawIndexedVertexes(DWORD type, void* vertices, int count, WORD* indices,
                                       int indexCount, DWORD) {
    // Only an unknown vertex type returns 0; every other case returns 1, even when nothing is
    // drawn.
    if (type != TAVFXVT_VERTEX && type != TAVFXVT_LVERTEX && type != TAVFXVT_TLVERTEX) return 0;
    PipelineSetup setup;
    if (!MakePipelineSetup(setup)) return 1;
    ScratchLease lease(*this);
    // The lease returns its buffers when the call ends, after drawing.
    if (!lease.ok()) return 1;
    pipeline_->Draw(setup, lease.buffers(), type, vertices, count, indices, indexCount);
    return 1;
}

int TAVFXRaster8S::RastLine(TAVFXVECTOR* a, TAVFXVECTOR* b, int color) {
    if (!a || !b) return 1;
    TakeTarget();
    FillContext c;
    if (!MakeFillContext(c, false)) return 1;
    TAVFXTLVERTEX ends[2] = {};
    for (int i = 0; i < 2; ++i) {
        const TAVFXVECTOR& p = i == 0 ? *a : *b;
        ends[i].x = p.x;
        ends[i].y = p.y;
        ends[i].z = p.z;
        // Bits 8 to 15 are the light level, so OR with 0xFF00 sets it to full.
        ends[i].color = uint32_t(color) | 0xFF00;
    }
    // Lines use the first line filler and never the z-buffer.
    kLineFillers[0].fill(c, &ends[0], &ends[1]);
    return 1;
}

void TAVFXRaster8S::DrawRect(int32_t left, int32_t top, int32_t w, int32_t h, int32_t depth,
                             int uStart, int vStart, int uEnd, int vEnd, DWORD fx) {
    TakeTarget();
    TakeTexture();
    // Without a texture nothing is drawn.
    if (!texPixels) return;
    const auto& filler = kRectFillers[size_t(RectFillerIndex(StatesOf(*this), fx))];
    FillContext c;
    if (!MakeFillContext(c, filler.needs.zbuffer)) return;
    // A filler that needs the effect table draws nothing without one.
    if (filler.needs.effect && !c.effect) return;
    filler.fill(c, RectPrimitive{left, top, w, h, uStart, vStart, uEnd, vEnd, depth});
}

int TAVFXRaster8S::BurstRectTex(TAVFXVECTOR& pos, int w, int h, int uStart, int vStart, int uEnd,
                                int vEnd, DWORD fx) {
    TAVFXVECTOR at;
    const int r = GetScrPos(pos, at);
    // r values below 100 or depths at or past 65535 draw nothing.
    if (r < 100 || at.z >= 65535) return 1;
    // Pixels per world unit at this depth: r times half the viewport width times the
    // projection's x scale.
    // Sizes beyond the 32-bit range draw as the largest rectangle the clip allows.
    const __int128 scale = __int128(int64_t(vpX1) - vpX0) * rawProj0 / 2;
    auto pixels16 = [&](int size) {
        // Product of the size scaled by r with scale, kept in 128 bits and clamped to plus or
        // minus 2^46.
        const __int128 p = __int128(tavFixMul(size, r)) * scale >> 16; // 16.16 pixels
        return int64_t(std::clamp<__int128>(p, -(__int128(1) << 46), __int128(1) << 46));
    };
    const int64_t pw = pixels16(w), ph = pixels16(h);
    // at.x and at.y are 16.16 here; the rectangle is centred on them before converting to whole
    // pixels.
    const int64_t left = (at.x - pw / 2) >> 16, top = (at.y - ph / 2) >> 16;
    // Clamping to half the 32-bit range keeps left plus width, and top plus height, within 32
    // bits.
    DrawRect(int32_t(std::clamp<int64_t>(left, INT32_MIN / 2, INT32_MAX / 2)),
             int32_t(std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2)),
             int32_t(std::clamp<int64_t>(pw >> 16, 0, INT32_MAX / 2)),
             int32_t(std::clamp<int64_t>(ph >> 16, 0, INT32_MAX / 2)), std::max(at.z, 0), uStart,
             vStart, uEnd, vEnd, fx);
    return 1;
}

int TAVFXRaster8S::BurstRectTexScr(TAVFXVECTOR& pos, int w, int h, int uStart, int vStart, int uEnd,
                                   int vEnd, DWORD fx) {
    // Screen-space form: nothing is drawn for empty sizes or depths at or past 65535.
    if (pos.z >= 65535 || w <= 0 || h <= 0) return 1;
    // pos.x and pos.y are whole pixels; computed in 64 bits before clamping, like BurstRectTex.
    const int64_t left = int64_t(pos.x) - w / 2, top = int64_t(pos.y) - h / 2;
    DrawRect(int32_t(std::clamp<int64_t>(left, INT32_MIN / 2, INT32_MAX / 2)),
             int32_t(std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2)), w, h,
             std::max(pos.z, 0), uStart, vStart, uEnd, vEnd, fx);
    return 1;
}

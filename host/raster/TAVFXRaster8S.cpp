// The rasterizer's object: lifecycle, held objects, states, matrices and the projection
// set-up, the viewport, the z-buffer and z base, and the scratch pools. The geometry
// pipeline is in RasterPipeline.cpp, the single primitives in RasterPrimitives.cpp.
#include "TAVFXRaster8S.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DepthToW.h"
#include "RasterPipeline.h"
#include "TAVBlendTable8.h"
#include "TAVCanvas.h"
#include "TAVFXMath.h"
#include "TAVFxTexture.h"
#include "TAVImage.h"
#include "TAVPixelFormat.h"

namespace {

// Takes a count on the new object before releasing the old one, so holding the object the field
// already holds never drops it early; a null object only releases the old one.
template <typename T> void Hold(T*& field, T* object) {
    if (object) ++object->refCount;
    T* old = field;
    field = object;
    if (old) old->Release();
}

// Fills the part of the inclusive rectangle that lies inside a w x h grid of cells.
template <typename T>
void FillCells(T* base, int64_t pitchCells, int32_t w, int32_t h, int64_t x0, int64_t y0,
               int64_t x1, int64_t y1, T value) {
    // Clamps the inclusive rectangle to cells 0 … w - 1 and 0 … h - 1; when y0 ends above y1 no
    // row is filled.
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, w - 1);
    y1 = std::min<int64_t>(y1, h - 1);
    for (int64_t y = y0; y <= y1; ++y)
        std::fill(base + y * pitchCells + x0, base + y * pitchCells + x1 + 1, value);
}

} // namespace

TAVFXRaster8S* TAVFXRaster8S::Create() {
    return new TAVFXRaster8S();
}

// All five matrices start as identity, so worldView and total are already consistent before any
// SetMatrix call.
TAVFXRaster8S::TAVFXRaster8S() : pipeline_(std::make_unique<tavraster::Pipeline>()) {
    world = view = projection = worldView = total = tavIdentityMatrix();
}

TAVFXRaster8S::~TAVFXRaster8S() = default;

void TAVFXRaster8S::Free() {
    // Releases every held object; TakeTarget and TakeTexture then find them null and clear the
    // cached pixel pointers, shifts and masks.
    Hold(lightPal, static_cast<TAVBlendTable8*>(nullptr));
    Hold(fxPal, static_cast<TAVBlendTable8*>(nullptr));
    Hold(target, static_cast<TAVCanvas*>(nullptr));
    Hold(zBuffer, static_cast<TAVRowImage*>(nullptr));
    Hold(texture, static_cast<TAVFxTexture*>(nullptr));
    TakeTarget();
    TakeTexture();
}

void TAVFXRaster8S::Releasei() {
    delete this;
}

int TAVFXRaster8S::Reset(int bits) {
    // Only 8-bit output is accepted, into an indexed target with a palette, and only while no
    // light table is held.
    if (bits != 8) return 0;
    if (target && (target->format != TAVFMT_INDEX8 || !target->palette)) return 0;
    if (lightPal) return 0;
    TAVBlendTable8* identity = TAVBlendTable8::Create();
    // Builds a 256 x 256 table whose entry [row][level] is level; the local reference is released
    // once SetLightPal holds it.
    if (identity->SetTableSize(256) == 0)
        for (int row = 0; row < 256; ++row)
            for (int level = 0; level < 256; ++level)
                identity->GetEntry(row)[level] = uint8_t(level);
    SetLightPal(identity);
    identity->Release();
    TakeTarget();
    // Zeroes the whole z-buffer, pitch times height bytes, so the depth test starts with every
    // cell at 0.
    if (zPixels) std::memset(zPixels, 0, size_t(zPitch) * size_t(zBuffer->height));
    return 1;
}

// Caches the target's and z-buffer's pixels and sizes in plain fields; it must run again after
// either object changes, which each setter does.
void TAVFXRaster8S::TakeTarget() {
    targetPixels = nullptr;
    targetWidth = targetHeight = targetPitch = 0;
    if (target && target->pixels && target->bytesPerPixel > 0) {
        targetPixels = target->pixels;
        targetWidth = target->width;
        targetHeight = target->height;
        targetPitch = target->pitch;
    }
    zPixels = nullptr;
    // Only a z-buffer of 4-byte cells is used; any other leaves zPixels null.
    if (zBuffer && zBuffer->pixels && zBuffer->bytesPerPixel == 4) {
        zPixels = reinterpret_cast<uint32_t*>(zBuffer->pixels);
        zPitch = zBuffer->pitch;
    }
}

void TAVFXRaster8S::TakeTexture() {
    // Defaults when there is no usable texture: no pixels and zero masks.
    texPixels = nullptr;
    uShift = vShift = 26;
    uMask = vMask = 0;
    if (!texture || !texture->pixels || texture->bytesPerPixel != 1) return;
    const int32_t n = texture->order;
    // Orders 0 … 10 give sides of 1 … 1024 texels.
    if (n < 0 || n > 10) return;
    const int32_t side = 1 << n;
    // The fillers address 2^n rows of 2^n texels packed without gaps.
    if (texture->width < side || texture->height < side) return;
    if (n > 0 && texture->pitch != side) return;
    texPixels = texture->pixels;
    // The fillers take bits [26 - n, 26) of u as the column and shift v by 26 - 2n so the same
    // bits land at row * side. For n = 6: uShift 20, vShift 14, uMask 63, vMask 4032 (63 * 64); a
    // v of 5 << 20 gives (5 << 20) >> 14 = 320 = 5 * 64.
    uShift = 26 - n;
    vShift = 26 - 2 * n;
    uMask = side - 1;
    vMask = side * side - side;
}

int TAVFXRaster8S::BeginRast() {
    TakeTarget();
    return 1;
}

int TAVFXRaster8S::EndRast() {
    return 1;
}

int TAVFXRaster8S::SetRastTarget(TAVCanvas* canvas) {
    Hold(target, canvas);
    // The canvas's sub-image 1 is the 32-bit image of its size made for the z-buffer; a
    // canvas without one keeps the z-buffer there is.
    TAVImage* sub = canvas ? canvas->GetSubImage(1) : nullptr;
    // A null canvas also releases the z-buffer; a canvas with sub-image 1 takes it with zero
    // offsets, and one without keeps the current z-buffer and offsets.
    if (!canvas || sub) {
        Hold(zBuffer, static_cast<TAVRowImage*>(sub));
        zOffsetX = zOffsetY = 0;
        zPitch = zBuffer ? zBuffer->pitch : 0;
    }
    TakeTarget();
    return 1;
}

int TAVFXRaster8S::SetTexture(TAVFxTexture* tex) {
    Hold(texture, tex);
    TakeTexture();
    return 1;
}

int TAVFXRaster8S::SetViewport(int x, int y, int w, int h, int zMin, int zMax) {
    vpX0 = x;
    vpY0 = y;
    // Inclusive corners, summed in 64 bits: x = 10, w = 100 gives vpX1 = 109.
    vpX1 = int32_t(int64_t(x) + w - 1);
    vpY1 = int32_t(int64_t(y) + h - 1);
    vpZMin = zMin;
    vpZMax = zMax;
    return 1;
}

int TAVFXRaster8S::CreateZBuffer(int viewportSized) {
    // An existing z-buffer is kept as it is, whatever its size.
    if (zBuffer) return 1;
    int64_t w = 0, h = 0;
    int32_t offX = 0, offY = 0;
    // A viewport-sized buffer is shifted so that screen coordinates index it directly: vpX0 = 10
    // gives zOffsetX = -10, and screen x 10 maps to cell 0.
    if (viewportSized) {
        w = int64_t(vpX1) - vpX0 + 1;
        h = int64_t(vpY1) - vpY0 + 1;
        offX = -vpX0;
        offY = -vpY0;
    } else if (target) {
        w = target->width;
        h = target->height;
    }
    if (w <= 0 || h <= 0 ||
        !TAVImage::SizeInBounds(int(std::min<int64_t>(w, INT32_MAX)),
                                int(std::min<int64_t>(h, INT32_MAX)), 4))
        return 0;
    TAVRowImage* image = TAVRowImage::Create();
    // A nonzero result from Reset, or an image without pixels, is a failure; the image is then
    // released and no z-buffer is set.
    if (image->Reset(int(w), int(h), TAVFMT_RGB32) != 0 || !image->pixels) {
        image->Release();
        return 0;
    }
    std::memset(image->pixels, 0, size_t(image->pitch) * size_t(h));
    // Stored directly rather than through Hold, so the reference Create returned is the one held.
    zBuffer = image;
    zOffsetX = offX;
    zOffsetY = offY;
    zPitch = image->pitch;
    TakeTarget();
    return 1;
}

TAVRowImage* TAVFXRaster8S::GetZBufferImage() {
    return zBuffer;
}

int TAVFXRaster8S::GetZPitch() {
    return zPitch;
}

void* TAVFXRaster8S::LockZData(int x, int y) {
    if (!zBuffer || !zBuffer->pixels) return nullptr;
    // Cell (x + zOffsetX, y + zOffsetY) at 4 bytes per cell; the coordinates are not checked
    // against the buffer.
    const int64_t offset = (int64_t(y) + zOffsetY) * zBuffer->pitch + (int64_t(x) + zOffsetX) * 4;
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(zBuffer->pixels) +
                                   uintptr_t(offset));
}

int TAVFXRaster8S::SetLightPal(TAVBlendTable8* table) {
    Hold(lightPal, table);
    return 1;
}

int TAVFXRaster8S::SetFxPal(TAVBlendTable8* table) {
    Hold(fxPal, table);
    return 1;
}

int TAVFXRaster8S::Clear(DWORD color, int, DWORD flags) {
    TakeTarget();
    // Fills the viewport with the low byte of color, clamped to the target.
    if ((flags & CLEAR_TARGET) && targetPixels)
        FillCells(targetPixels, targetPitch, targetWidth, targetHeight, vpX0, vpY0, vpX1, vpY1,
                  uint8_t(color));
    if (flags & CLEAR_ZBUFFER) {
        // Clearing the z-buffer normally rewrites no cell: the base rises by 65536 each time, and
        // only once it has passed ZBASE_LIMIT are the viewport's cells zeroed and the base set
        // back, to ZBASE_START + 65536 after the increment.
        if (zBase > ZBASE_LIMIT) {
            if (zPixels)
                FillCells(zPixels, zPitch / 4, zBuffer->width, zBuffer->height,
                          int64_t(vpX0) + zOffsetX, int64_t(vpY0) + zOffsetY,
                          int64_t(vpX1) + zOffsetX, int64_t(vpY1) + zOffsetY, 0u);
            zBase = ZBASE_START;
        }
        zBase += 65536;
    }
    return 1;
}

void* TAVFXRaster8S::LockData(int x, int y) {
    if (!targetPixels) return nullptr;
    // One byte per pixel: the address of pixel (x, y) is pitch * y + x from the first row.
    const int64_t offset = int64_t(targetPitch) * y + x;
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(targetPixels) + uintptr_t(offset));
}

int TAVFXRaster8S::SetRasterState(DWORD id, DWORD value) {
    // Unknown ids are ignored and still report success; GetRasterState reports 0 for them.
    switch (id) {
    case TAVFXRS_PERSPECTIVE:
        perspective = value;
        break;
    case TAVFXRS_SHADEMODE:
        shadeMode = value;
        break;
    case TAVFXRS_COLORKEY:
        colorKey = value;
        break;
    case TAVFXRS_COLORKEYENABLE:
        colorKeyEnable = value;
        break;
    case TAVFXRS_LIGHTING:
        lighting = value;
        break;
    case TAVFXRS_AMBIENT:
        ambient = value;
        break;
    case TAVFXRS_UNLITCOLOR:
        unlitColor = value;
        break;
    case TAVFXRS_ENVMAP:
        envMap = value;
        break;
    case TAVFXRS_CULLMODE:
        cullMode = value;
        break;
    case TAVFXRS_ZENABLE:
        zEnable = value;
        break;
    case TAVFXRS_SORT:
        sortTriangles = value;
        break;
    case TAVFXRS_ZWRITE:
        zWrite = value;
        break;
    case TAVFXRS_ZREAD:
        zRead = value;
        break;
    case TAVFXRS_W2ZTABLE:
        w2zTable = value;
        break;
    case TAVFXRS_ZBASE:
        zBase = value;
        break;
    default:
        break;
    }
    return 1;
}

int TAVFXRaster8S::GetRasterState(DWORD id, DWORD* value) {
    if (!value) return 0;
    switch (id) {
    case TAVFXRS_PERSPECTIVE:
        *value = perspective;
        break;
    case TAVFXRS_SHADEMODE:
        *value = shadeMode;
        break;
    case TAVFXRS_COLORKEY:
        *value = colorKey;
        break;
    case TAVFXRS_COLORKEYENABLE:
        *value = colorKeyEnable;
        break;
    case TAVFXRS_LIGHTING:
        *value = lighting;
        break;
    case TAVFXRS_AMBIENT:
        *value = ambient;
        break;
    case TAVFXRS_UNLITCOLOR:
        *value = unlitColor;
        break;
    case TAVFXRS_ENVMAP:
        *value = envMap;
        break;
    case TAVFXRS_CULLMODE:
        *value = cullMode;
        break;
    case TAVFXRS_ZENABLE:
        *value = zEnable;
        break;
    case TAVFXRS_SORT:
        *value = sortTriangles;
        break;
    case TAVFXRS_ZWRITE:
        *value = zWrite;
        break;
    case TAVFXRS_ZREAD:
        *value = zRead;
        break;
    case TAVFXRS_W2ZTABLE:
        *value = w2zTable;
        break;
    case TAVFXRS_ZBASE:
        *value = zBase;
        break;
    default:
        return 0;
    }
    return 1;
}

int TAVFXRaster8S::RastTriangle(TAVFXTLVERTEX*, TAVFXTLVERTEX*, TAVFXTLVERTEX*) {
    return 1;
}

int TAVFXRaster8S::DrawIndexedLines(DWORD, void*, int, WORD*, int, DWORD) {
    return 1;
}

int TAVFXRaster8S::SetLight(int slot, TAVSOFTLIGHT* light) {
    // An out-of-range slot is ignored; a null light only marks the slot off and keeps its other
    // fields.
    if (slot < 0 || slot >= LIGHT_SLOTS) return 1;
    if (light)
        lights[slot] = *light;
    else
        lights[slot].type = TAVFXLIGHT_OFF;
    return 1;
}

int TAVFXRaster8S::SetMatrix(DWORD which, TAVFXMATRIX& m) {
    switch (which) {
    case 0:
        world = m;
        break;
    case 1:
        view = m;
        break;
    case 2: {
        projection = m;
        // Near and far planes from the z column: a point at view z has projected
        // z' = (z q + P[14]) / z, 0 at the near plane and 1 at the far one.
        const float q = float(m[10]) / 65536.0f, p14 = float(m[14]) / 65536.0f;
        const float zn = -p14 / q;
        const float zf = zn * q / (q - 1.0f);
        zNear = tavFixFromFloat(zn);
        zFar = tavFixFromFloat(zf);
        proj0 = m[0];
        proj5 = m[5];
        rawProj0 = m[0];
        // The frustum sides x = +-z / p0 and y = +-z / p5 as unit normals (sin, cos).
        auto edge = [](int32_t p, int32_t& s, int32_t& c) {
            const float f = float(p) / 65536.0f;
            s = tavFixFromFloat(std::sqrt(f * f / (1.0f + f * f)));
            c = tavFixFromFloat(std::sqrt(1.0f / (1.0f + f * f)));
        };
        edge(m[0], edgeSin0, edgeCos0);
        edge(m[5], edgeSin5, edgeCos5);
        // The depth-to-w table is built only if TAVFXRS_W2ZTABLE is already set when the
        // projection is set.
        if (w2zTable) tavraster::BuildDepthToW(depthToW, zn, zf);
        break;
    }
    default:
        // Only matrices 0 … 2 are set; any other leaves worldView and total as they were.
        return 1;
    }
    worldView = tavMatrixMult(world, view);
    total = tavMatrixMult(worldView, projection);
    return 1;
}

int TAVFXRaster8S::GetMatrix(DWORD which, TAVFXMATRIX* out) {
    if (!out) return 0;
    switch (which) {
    case 0:
        *out = world;
        return 1;
    case 1:
        *out = view;
        return 1;
    case 2:
        *out = projection;
        return 1;
    default:
        return 0;
    }
}

int TAVFXRaster8S::GetScrPos(TAVFXVECTOR& in, TAVFXVECTOR& out) {
    TAVFXVECTOR p;
    const int r = tavTransformVectorExS(in, total, p);
    if (r == 0) return 0;
    // p.x and p.y run from -1 to 1 in 16.16; x maps to (vpX0 + w / 2 + p.x * w / 2) in 16.16, so
    // with vpX0 = 0 and vpX1 = 639 the centre 0 lands at 639 << 15, 319.5. The y term is
    // subtracted, so y grows downward, and z becomes 1 - p.z.
    const int64_t w = int64_t(vpX1) - vpX0, h = int64_t(vpY1) - vpY0;
    out.x = int32_t(uint32_t(((w + 2 * int64_t(vpX0)) << 15) + ((p.x * w) >> 1)));
    out.y = int32_t(uint32_t(((h + 2 * int64_t(vpY0)) << 15) - ((p.y * h) >> 1)));
    out.z = tavFixSub(65536, p.z);
    return r;
}

int TAVFXRaster8S::GetViewPos(TAVFXVECTOR& in, TAVFXVECTOR& out) {
    out = tavTransformVector(in, worldView);
    return 1;
}

void* TAVFXRaster8S::GetRastTmpVMem(int* slot) {
    // Hands out the first free slot and marks it used; with every slot taken it returns null and
    // slot -1, and the free calls ignore slots out of range.
    for (int i = 0; i < VERTEX_POOL_SLOTS; ++i)
        if (!vertexPoolInUse[i]) {
            vertexPoolInUse[i] = 1;
            if (slot) *slot = i;
            return vertexPool[i];
        }
    if (slot) *slot = -1;
    return nullptr;
}

void* TAVFXRaster8S::GetRastTmpIMem(int* slot) {
    for (int i = 0; i < INDEX_POOL_SLOTS; ++i)
        if (!indexPoolInUse[i]) {
            indexPoolInUse[i] = 1;
            if (slot) *slot = i;
            return indexPool[i];
        }
    if (slot) *slot = -1;
    return nullptr;
}

void TAVFXRaster8S::FreeRastTmpVMem(int slot) {
    if (slot >= 0 && slot < VERTEX_POOL_SLOTS) vertexPoolInUse[slot] = 0;
}

void TAVFXRaster8S::FreeRastTmpIMem(int slot) {
    if (slot >= 0 && slot < INDEX_POOL_SLOTS) indexPoolInUse[slot] = 0;
}

// TAVFXRaster8S: the host's software 3D renderer for 8-bit palettised targets, exported to
// application modules. Declared with the engine's 3D types, defined in host/raster. A module points it at a canvas, loads matrices, lights, a texture,
// a light table and an effect table, sets raster states and submits indexed triangle
// lists in one of three vertex formats (TAVFXVertex.h). The rasterizer transforms, culls,
// lights, clips and projects them and hands every surviving triangle to the member of
// the filler family (host/raster/Fillers.h) that the states choose.
//
// The object follows the engine's reference-count protocol (Free and Releasei are the
// first two virtual slots); virtual slot order and field order are part of the module
// contract. The fields after the scratch pools are the rasterizer's own working storage.
//
// Whatever a module submits, nothing is read or written outside the target, the
// z-buffer, the tables, the texture, the caller's arrays and the scratch pools: triangles
// are clipped to the part of the viewport that lies on the target (and, for the z
// forms, on the z-buffer), index lists longer than the pools are drawn in batches,
// triangles naming a vertex past the array are dropped, and a texture or light table too
// small for what the fillers address is not used.
#pragma once

#include <cstdint>
#include <memory>

#include "TAVExport.h"
#include "TAVFXTypes.h"
#include "TAVFXVertex.h"
#include "TAVTypes.h"

class TAVBlendTable8;
class TAVCanvas;
class TAVFxTexture;
class TAVRowImage;

namespace tavraster {
struct FillContext;
class Pipeline;
struct PipelineSetup;
} // namespace tavraster

class TAV_API TAVFXRaster8S {
public:
    // The scratch pools: five vertex buffers of 512 vertices and ten index buffers of
    // 1024 indices.
    static constexpr int VERTEX_POOL_SLOTS = 5;
    static constexpr int VERTEX_POOL_BYTES = 16384;
    static constexpr int INDEX_POOL_SLOTS = 10;
    static constexpr int INDEX_POOL_BYTES = 2048;
    static constexpr int LIGHT_SLOTS = 8;
    static constexpr int W2Z_ENTRIES = 4096 + 1;
    // Clear flags.
    static constexpr uint32_t CLEAR_TARGET = 1;
    static constexpr uint32_t CLEAR_ZBUFFER = 2;
    // The z base restarts once it passes this value (about every 10000 clears).
    static constexpr uint32_t ZBASE_LIMIT = 655360000;
    static constexpr uint32_t ZBASE_START = 32768;

    // A new rasterizer with reference count 1, identity matrices and default states.
    static TAVFXRaster8S* Create();

    TAVFXRaster8S(const TAVFXRaster8S&) = delete;
    TAVFXRaster8S& operator=(const TAVFXRaster8S&) = delete;

    // Slot 0: releases the target, z-buffer, texture and both tables.
    virtual void Free();
    // Slot 1: deletes the object.
    virtual void Releasei();
    // 1. Only 8 bits are accepted. A target must be 8-bit with a palette, and no light
    // table may be set yet; then a 256 x 256 identity light table is installed and a
    // z-buffer, if any, filled with 0. 1, or 0 when refused.
    virtual int Reset(int bits);
    // 2. Takes the target's size, pitch and pixel pointer and the z-buffer's pointer. 1.
    virtual int BeginRast();
    // 3. 1.
    virtual int EndRast();
    // 4. Holds the canvas; its sub-image 1 (when it has one) becomes the z-buffer at
    // offset (0, 0). Null drops the target and the z-buffer. 1.
    virtual int SetRastTarget(TAVCanvas* canvas);
    // 5. Holds the texture and derives the texel pointer, shifts and masks from its order.
    // Null, or a texture that is not 2^n x 2^n 8-bit texels, leaves no texture in use. 1.
    virtual int SetTexture(TAVFxTexture* texture);
    // 6. Viewport x0 = x, y0 = y, x1 = x + w - 1, y1 = y + h - 1 and its depth range. 1.
    virtual int SetViewport(int x, int y, int w, int h, int zMin, int zMax);
    // 7. Without a z-buffer: makes a 32-bit one filled with 0, sized to the viewport
    // (offset -x0, -y0) when viewportSized is non-zero, else to the target. 1, or 0 when
    // there is none (no target, an empty viewport, a failed allocation).
    virtual int CreateZBuffer(int viewportSized);
    // 8. The z-buffer image (no reference added); null when there is none.
    virtual TAVRowImage* GetZBufferImage();
    // 9. Bytes from one z-buffer row to the next.
    virtual int GetZPitch();
    // 10. Address of the z cell of target pixel (x, y); null without a z-buffer. No range
    // check.
    virtual void* LockZData(int x, int y);
    // 11, 12. Replace the held light or effect table (release the old, hold the new). 1.
    virtual int SetLightPal(TAVBlendTable8* table);
    virtual int SetFxPal(TAVBlendTable8* table);
    // 13. Flag 1 fills the viewport (on the target) with color; flag 2 advances the z
    // base, first zeroing the z-buffer's viewport cells and restarting at 32768 when the
    // base has passed ZBASE_LIMIT. 1.
    virtual int Clear(DWORD color, int reserved, DWORD flags);
    // 14. Address of target pixel (x, y) as of BeginRast; null before. No range check.
    virtual void* LockData(int x, int y);
    // 15, 16. Raster states (TAVFXRS_*); other ids are ignored and leave value untouched.
    virtual int SetRasterState(DWORD id, DWORD value);
    virtual int GetRasterState(DWORD id, DWORD* value);
    // 17. Draws nothing; 1.
    virtual int RastTriangle(TAVFXTLVERTEX* a, TAVFXTLVERTEX* b, TAVFXTLVERTEX* c);
    // 18. Indexed triangle list of `count` vertices of `type` (TAVFXVT_*): 1, or 0 for
    // another type.
    virtual int DrawIndexedVertexes(DWORD type, void* vertices, int count, WORD* indices,
                                    int indexCount, DWORD flags);
    // 19. A line between two screen points (x, y pixels, z depth) in palette index color,
    // clipped to the viewport. 1.
    virtual int RastLine(TAVFXVECTOR* a, TAVFXVECTOR* b, int color);
    // 20. Draws nothing; 1.
    virtual int DrawIndexedLines(DWORD type, void* vertices, int count, WORD* indices,
                                 int indexCount, DWORD flags);
    // 21. Copies the nine words into slot 0 ... 7 (others ignored); null turns it off. 1.
    virtual int SetLight(int slot, TAVSOFTLIGHT* light);
    // 22. 0 world, 1 view, 2 projection (which also derives the planes, the frustum
    // constants and, with TAVFXRS_W2ZTABLE, the depth-to-w table); then world x view and
    // the total are recomputed. Other values are ignored. 1.
    virtual int SetMatrix(DWORD which, TAVFXMATRIX& m);
    // 23. 1, or 0 (out untouched) for another value of which.
    virtual int GetMatrix(DWORD which, TAVFXMATRIX* out);
    // 24. Screen position (16.16 x and y, depth in z) of a world point; returns the
    // reciprocal of its w, or 0 (out untouched) for a point at or behind the eye plane.
    virtual int GetScrPos(TAVFXVECTOR& in, TAVFXVECTOR& out);
    // 25. in times world x view. 1.
    virtual int GetViewPos(TAVFXVECTOR& in, TAVFXVECTOR& out);
    // 26. A textured rectangle of w x h world units (16.16) centred on the projection of
    // pos, texture coordinates (uStart, vStart) at its top left and (uEnd, vEnd) at its
    // bottom right; fx 1 remaps its texels through the effect table. 1.
    virtual int BurstRectTex(TAVFXVECTOR& pos, int w, int h, int uStart, int vStart, int uEnd,
                             int vEnd, DWORD fx);
    // 27. The same for a rectangle of w x h pixels centred on screen point (pos.x, pos.y)
    // at depth pos.z. 1.
    virtual int BurstRectTexScr(TAVFXVECTOR& pos, int w, int h, int uStart, int vStart, int uEnd,
                                int vEnd, DWORD fx);

    // The first free buffer of a scratch pool and its slot number (*slot = -1 and null
    // when every buffer is in use), and its return.
    void* GetRastTmpVMem(int* slot);
    void* GetRastTmpIMem(int* slot);
    void FreeRastTmpVMem(int slot);
    void FreeRastTmpIMem(int slot);

    // Drops one reference; at zero the object frees its resources and deletes itself.
    int Release() {
        if (--refCount <= 0) {
            Free();
            Releasei();
        }
        return 1;
    }

    int32_t refCount = 1;
    TAVBlendTable8* lightPal = nullptr; // counted reference
    TAVBlendTable8* fxPal = nullptr;    // counted reference
    TAVCanvas* target = nullptr;        // counted reference
    TAVRowImage* zBuffer = nullptr;     // counted reference
    int32_t zOffsetX = 0, zOffsetY = 0; // z cell of target pixel (x, y): (x + offX, y + offY)
    int32_t zPitch = 0;                 // bytes
    int32_t targetWidth = 0, targetHeight = 0, targetPitch = 0;
    uint8_t* targetPixels = nullptr;
    uint32_t* zPixels = nullptr;

    // Raster states.
    uint32_t perspective = 0;
    uint32_t shadeMode = TAVFXSHADE_FLAT;
    uint32_t colorKey = 0;
    uint32_t colorKeyEnable = 0;
    uint32_t lighting = 0;
    uint32_t ambient = 32768;
    uint32_t unlitColor = 65535;
    uint32_t envMap = 0;
    uint32_t cullMode = 1;
    uint32_t zEnable = 0;
    uint32_t sortTriangles = 0;
    uint32_t zWrite = 1;
    uint32_t zRead = 1;
    uint32_t w2zTable = 1;

    int32_t depthToW[W2Z_ENTRIES] = {};

    // Viewport.
    int32_t vpX0 = 0, vpY0 = 0, vpX1 = -1, vpY1 = -1, vpZMin = 0, vpZMax = 0;
    // Near and far planes and the frustum-edge constants (16.16): projection entries [0]
    // and [5] and for each p the pair sqrt(p^2 / (1 + p^2)), sqrt(1 / (1 + p^2)).
    int32_t zNear = 0, zFar = 0;
    int32_t proj0 = 0, proj5 = 0;
    int32_t edgeSin0 = 0, edgeCos0 = 0, edgeSin5 = 0, edgeCos5 = 0;
    int32_t rawProj0 = 0;

    // Texture in use.
    TAVFxTexture* texture = nullptr; // counted reference
    uint8_t* texPixels = nullptr;
    int32_t uShift = 26, vShift = 26, uMask = 0, vMask = 0;

    TAVSOFTLIGHT lights[LIGHT_SLOTS] = {};

    TAVFXMATRIX world{}, view{}, projection{}, worldView{}, total{};
    uint32_t zBase = ZBASE_START;

    alignas(16) uint8_t vertexPool[VERTEX_POOL_SLOTS][VERTEX_POOL_BYTES];
    alignas(16) uint8_t indexPool[INDEX_POOL_SLOTS][INDEX_POOL_BYTES];
    int32_t vertexPoolInUse[VERTEX_POOL_SLOTS] = {};
    int32_t indexPoolInUse[INDEX_POOL_SLOTS] = {};

protected:
    TAVFXRaster8S();
    virtual ~TAVFXRaster8S();

private:
    // The target and z-buffer pointers from the objects held now (BeginRast and every
    // draw, so that a target resized since is never written through an old pointer).
    void TakeTarget();
    // The texture's pointer, shifts and masks, or none when it cannot be addressed safely.
    void TakeTexture();
    // What the fillers read, for clip rectangle = viewport on the target (and on the
    // z-buffer when withZ). False when there is nothing to draw into.
    bool MakeFillContext(tavraster::FillContext& c, bool withZ);
    // Everything a DrawIndexedVertexes call works with.
    bool MakePipelineSetup(tavraster::PipelineSetup& s);
    void DrawRect(int32_t left, int32_t top, int32_t w, int32_t h, int32_t depth, int uStart,
                  int vStart, int uEnd, int vEnd, DWORD fx);

    // The pipeline's own working state (the batch bookkeeping of DrawIndexedVertexes).
    std::unique_ptr<tavraster::Pipeline> pipeline_;
};

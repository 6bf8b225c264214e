// The geometry pipeline behind DrawIndexedVertexes:
//   model vertices: gather a batch, transform by world x view, cull, transform normals,
//     environment-map, light (TAVFXVERTEX; TAVFXLVERTEX keeps its colour and u, v), then
//     clip in view space and project into a screen batch;
//   screen batch (or TAVFXTLVERTEX input gathered directly): screen clip flags, culling,
//     clipping to the viewport, optional depth sort, and the filler for each triangle.
//
// Every intermediate vertex and index lives in the rasterizer's scratch pool buffers
// (512 vertices, 1024 indices each). Lists larger than that are processed in batches of
// whole triangles whose vertices fit one buffer, and a stage whose output buffer is full
// hands what it holds to the next stage before going on, so no buffer is ever written
// past its end and any list is drawn whole. A batch keeps the order of its triangles;
// depth sorting orders the triangles of one batch (the whole list whenever it fits the
// buffers, as lists within their sizes do).
#pragma once

#include <cstdint>
#include <vector>

#include "FillContext.h"
#include "Fillers.h"
#include "PolygonClip.h"
#include "TAVFXTypes.h"
#include "TAVFXVertex.h"
#include "VertexLighting.h"

namespace tavraster {

// Vertices of one batch: one vertex pool buffer.
constexpr int kBatchVertices = 512;
// Indices of one batch: the whole triangles that fit one index pool buffer.
constexpr int kBatchIndices = 1023;
// Draw-list indices from this value on name clipped vertices (kept apart from the
// screen batch's own vertices, which are drawn in place).
constexpr int kClippedBase = 512;

struct PipelineSetup {
    // Model to view space.
    TAVFXMATRIX worldView{}, view{};
    uint32_t cullMode = 1;
    uint32_t lighting = 0;
    uint32_t envMap = 0;
    uint32_t unlitColor = 65535;
    int32_t ambient = 32768;
    const TAVSOFTLIGHT* lights = nullptr;
    int lightCount = 0;
    // View-space clipping and projection (projection x viewport).
    ViewPlanes viewPlanes{};
    int32_t proj0 = 0, proj5 = 0;
    TAVFXMATRIX screen{};
    // Screen stage: the clip rectangle and the depth range.
    ScreenPlanes clip{};
    int32_t zMin = 0, zMax = 0;
    bool sort = false;
    // The filler of every triangle of the call and what it reads.
    TriangleFiller fill = nullptr;
    FillContext fillContext;
};

// The pool buffers one call works in.
struct ScratchBuffers {
    PipeVertex* view = nullptr; // a batch of model vertices in view space
    uint16_t* viewIndices = nullptr;
    TAVFXTLVERTEX* screen = nullptr; // a batch of screen vertices
    uint16_t* screenIndices = nullptr;
    TAVFXTLVERTEX* clipped = nullptr; // vertices made by the screen clip
    uint16_t* drawIndices = nullptr;  // triangles for the fillers
    uint16_t* order = nullptr;        // their drawing order
};

// Orders order[0 ... n) by ascending key with single passes of gap n / 2, n / 2 - 1, ...,
// 1, each swapping the entries at i and i + gap (i from 0) whose keys are out of order.
// Not a full sort: it goes as far as those passes reach.
void SortTriangles(uint16_t* order, int n, const int64_t* key);

class Pipeline {
public:
    // Draws `indexCount / 3` triangles of `count` vertices of `type` (TAVFXVT_*). Triangles
    // naming a vertex at or past `count` are dropped.
    void Draw(const PipelineSetup& s, const ScratchBuffers& b, uint32_t type, const void* vertices,
              int count, const uint16_t* indices, int indexCount);

private:
    struct Batch {
        int vertices = 0;
        int indices = 0;
    };

    // Collects the triangles from `first` on whose vertices fit one batch: the source of
    // each batch vertex (in order of first use) into sources_, the batch's own indices into
    // `local`. Returns the first triangle not taken.
    int Gather(const uint16_t* indices, int triangles, int count, int first, uint16_t* local,
               Batch& batch);
    // Model batch to view space: transform, cull, normals, environment map, light.
    void ToView(const PipelineSetup& s, const ScratchBuffers& b, uint32_t type,
                const void* vertices, Batch& batch);
    // Culls the view batch in place, keeping vertices in order of first use.
    void CullView(const PipelineSetup& s, const ScratchBuffers& b, Batch& batch);
    // View batch to screen batches: clip and project, handing full batches on.
    void ToScreen(const PipelineSetup& s, const ScratchBuffers& b, const Batch& batch);
    // The screen vertex of view batch vertex i, projected once per screen batch.
    int ScreenVertexOf(const PipelineSetup& s, const ScratchBuffers& b, int i);
    // Screen stage of a screen batch: flags, culling, clipping, sorting, filling.
    void DrawScreen(const PipelineSetup& s, const ScratchBuffers& b, const Batch& batch);
    // Sorts (when asked) and fills the draw list, then empties it.
    void FlushDrawList(const PipelineSetup& s, const ScratchBuffers& b);

    // Gathering: batch slot of each source vertex, valid where its stamp is the current one.
    std::vector<uint32_t> gatherStamp_;
    std::vector<uint16_t> gatherSlot_;
    uint32_t gatherGeneration_ = 0;
    uint16_t sources_[kBatchVertices] = {};

    // Projection: screen batch slot of each view batch vertex, by stamp likewise.
    uint32_t screenStamp_[kBatchVertices] = {};
    uint16_t screenSlot_[kBatchVertices] = {};
    uint32_t screenGeneration_ = 0;
    Batch screenBatch_;

    uint8_t viewFlags_[kBatchVertices] = {};
    uint8_t screenFlags_[kBatchVertices] = {};
    Batch drawList_;
};

} // namespace tavraster

// TAVFXMesh: one vertex array and one triangle list (16-bit indices) that the rasterizer
// draws in one call. Saved form (little-endian 32-bit words):
//   vertex type, stride (32), vertex count, the vertices (stride × count bytes),
//   index count, the indices (2 bytes each).
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVFXTypes.h"
#include "TAVIoObject.h"

class TAV_API TAVFXMesh : public TAVIoObject {
public:
    // Every vertex format of the rasterizer is eight 32-bit words.
    static constexpr int VERTEX_STRIDE = 32;
    // Largest vertex and index counts, so that the buffers' byte sizes stay within int.
    static constexpr int MAX_VERTICES = 0x7FFFFFFF / VERTEX_STRIDE;
    static constexpr int MAX_INDICES = 0x7FFFFFFF / 2;

    // A new empty mesh (type 0, stride 32, no vertices or indices), reference count 1.
    static TAVFXMesh* Create();

    // Slot 1: releases both buffers; the counts become 0.
    void Free() override;
    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 3: the saved form above. 1, or -1 when the stream does not take the bytes.
    int SaveDataToStream(TAVStream* s) override;
    // Slot 4: reads the saved form. 1; -1 (the mesh left empty) when a count is negative
    // or more than the stream holds, the stride is not 32 (the buffers hold 32-byte
    // vertices only) or the stream ends early.
    int LoadDataFromStream(TAVStream* s) override;

    // Sets type (any value is kept, the rasterizer draws only types 0-2), stride 32 and
    // count, resizing the vertex buffer and keeping its contents up to the new size.
    // 0; -1 (nothing changed) for a count below 0 or above MAX_VERTICES, or a failed
    // allocation.
    int SetVertexInfo(DWORD type, int count);
    // Sets the index count and resizes the index buffer, keeping its contents. 0; -1
    // (nothing changed) for a count out of range or a failed allocation.
    int SetFaceIndexNum(int n);
    // Copies count vertices (count × stride bytes) to vertex first. 0; -1 (nothing copied)
    // when the range does not lie inside the vertex buffer.
    int SetVertex(int first, const void* data, int count);
    // Indices 3·face … 3·face + 2 become a, b, c. 0; -1 when they lie outside the buffer.
    int SetFace(int face, int a, int b, int c);
    // Copies count indices to position first. 0; -1 when the range lies outside.
    int SetIndexes(int first, const WORD* data, int count);

    // Draws the mesh with the rasterizer (a TAVFXRaster8S*): DrawIndexedVertexes of the
    // type, vertices and indices; a type the rasterizer does not know draws nothing.
    // Returns 0.
    int Render(void* raster);

    // Bounds of the vertex positions (words 0-2): the smallest and largest coordinates,
    // the centre between them and the largest distance of a vertex from that centre.
    // All zero for a mesh without vertices.
    void BuildBoundInfo();

    DWORD vertexType = 0;
    int32_t vertexStride = VERTEX_STRIDE;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    void* vertices = nullptr;  // vertexCount × vertexStride bytes, TAVMem block
    WORD* indices = nullptr;   // indexCount entries, TAVMem block
    TAVFXVECTOR boundMin{};
    TAVFXVECTOR boundMax{};
    TAVFXVECTOR boundCenter{};
    int32_t boundRadius = 0;

protected:
    TAVFXMesh() = default;
    ~TAVFXMesh() override;
};

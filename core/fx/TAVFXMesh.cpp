/*
 * Keeps a mesh as a vertex block with a fixed VERTEX_STRIDE and a list of 16-bit triangle indices,
 * both in TAVMem blocks. SetVertexInfo and SetFaceIndexNum size the two arrays and must come
 * first; SetVertex, SetFace and SetIndexes then write into them only inside those sizes.
 * SaveDataToStream writes type, stride, vertex count, vertex bytes, index count and index bytes in
 * that order, which LoadDataFromStream reads back. Render hands both arrays to a TAVFXRaster8S,
 * and BuildBoundInfo derives a box, centre and radius from the first three words of each vertex.
 */
#include "TAVFXMesh.h"

#include <algorithm>
#include <cmath>

#include "ImageStreamWrite.h"
#include "TAVFXMath.h"
#include "TAVFXRaster8S.h"
#include "TAVMem.h"
#include "TAVStreamReader.h"

namespace {

// Resizes a TAVMem block to bytes, keeping the contents; a size of 0 frees it. False when
// the allocation failed (the block is left as it was).
bool Resize(void*& block, int bytes)
{
    // A size of 0 frees the block and nulls it, instead of asking Realloc for zero bytes.
    if (bytes == 0) {
        TAVMem::Free(block);
        block = nullptr;
        return true;
    }
    void* p = TAVMem::Realloc(block, bytes);
    if (!p) return false;
    block = p;
    return true;
}

// Whether [first, first + count) lies inside [0, size).
bool RangeInside(int first, int count, int size)
{
    // Written as count <= size - first so that first + count cannot overflow; first 2, count 3,
    // size 4 fails because 3 > 2.
    return first >= 0 && count >= 0 && first <= size && count <= size - first;
}

} // namespace

TAVFXMesh* TAVFXMesh::Create()
{
    return new TAVFXMesh();
}

TAVFXMesh::~TAVFXMesh()
{
    TAVMem::Free(vertices);
    TAVMem::Free(indices);
}

void TAVFXMesh::Free()
{
    TAVMem::Free(vertices);
    TAVMem::Free(indices);
    vertices = nullptr;
    indices = nullptr;
    vertexCount = 0;
    indexCount = 0;
}

void TAVFXMesh::Releasei()
{
    delete this;
}

int TAVFXMesh::SetVertexInfo(DWORD type, int count)
{
    if (count < 0 || count > MAX_VERTICES) return -1;
    void* block = vertices;
    // The MAX_VERTICES bound keeps the byte count within int; on failure the old block and counts
    // stay as they were.
    if (!Resize(block, count * VERTEX_STRIDE)) return -1;
    vertices = block;
    vertexType = type;
    // The stride is always VERTEX_STRIDE, whatever the type.
    vertexStride = VERTEX_STRIDE;
    vertexCount = count;
    return 0;
}

int TAVFXMesh::SetFaceIndexNum(int n)
{
    if (n < 0 || n > MAX_INDICES) return -1;
    void* block = indices;
    if (!Resize(block, n * 2)) return -1;
    indices = static_cast<WORD*>(block);
    indexCount = n;
    return 0;
}

int TAVFXMesh::SetVertex(int first, const void* data, int count)
{
    if (!RangeInside(first, count, vertexCount) || (count > 0 && !data)) return -1;
    TAVMem::Copy(static_cast<uint8_t*>(vertices) + int64_t(first) * vertexStride, data,
                 count * vertexStride);
    return 0;
}

int TAVFXMesh::SetFace(int face, int a, int b, int c)
{
    // A face needs three indices, so face 2 needs an indexCount of at least 9; 64-bit math keeps
    // face * 3 from overflowing.
    if (face < 0 || int64_t(face) * 3 + 3 > indexCount) return -1;
    // Each index is stored as its low 16 bits.
    indices[3 * face] = WORD(a);
    indices[3 * face + 1] = WORD(b);
    indices[3 * face + 2] = WORD(c);
    return 0;
}

int TAVFXMesh::SetIndexes(int first, const WORD* data, int count)
{
    if (!RangeInside(first, count, indexCount) || (count > 0 && !data)) return -1;
    TAVMem::Copy(indices + first, data, count * 2);
    return 0;
}

int TAVFXMesh::SaveDataToStream(TAVStream* s)
{
    using tavimage::WriteBytes;
    using tavimage::WriteInt32;
    // The && chain stops at the first failed write, so a failure can leave part of the record in
    // the stream.
    const bool ok = WriteInt32(s, int32_t(vertexType)) && WriteInt32(s, vertexStride) &&
                    WriteInt32(s, vertexCount) &&
                    WriteBytes(s, vertices, vertexCount * vertexStride) &&
                    WriteInt32(s, indexCount) && WriteBytes(s, indices, indexCount * 2);
    return ok ? 1 : -1;
}

int TAVFXMesh::LoadDataFromStream(TAVStream* s)
{
    TAVStreamReader in(s);
    const DWORD type = in.U32();
    const int32_t stride = in.I32();
    const int32_t count = in.I32();
    // Any rejection frees the mesh, so a failed load leaves it empty rather than holding part of
    // the old data.
    if (!in.Ok() || stride != VERTEX_STRIDE || count < 0 ||
        in.Count(count, VERTEX_STRIDE) != uint32_t(count) || SetVertexInfo(type, count) != 0) {
        Free();
        return -1;
    }
    in.Bytes(vertices, size_t(count) * VERTEX_STRIDE);
    const int32_t n = in.I32();
    if (!in.Ok() || n < 0 || in.Count(n, 2) != uint32_t(n) || SetFaceIndexNum(n) != 0 ||
        !in.Bytes(indices, size_t(n) * 2)) {
        Free();
        return -1;
    }
    return 1;
}

int TAVFXMesh::Render(void* raster)
{
    if (raster)
        static_cast<TAVFXRaster8S*>(raster)->DrawIndexedVertexes(vertexType, vertices, vertexCount,
                                                                 indices, indexCount, 0);
    return 0;
}

void TAVFXMesh::BuildBoundInfo()
{
    // A mesh without vertices keeps all-zero bounds.
    boundMin = boundMax = boundCenter = TAVFXVECTOR{};
    boundRadius = 0;
    if (vertexCount < 1) return;
    const int* v = static_cast<const int*>(vertices);
    const int words = vertexStride / 4;
    boundMin = boundMax = {v[0], v[1], v[2]};
    for (int i = 1; i < vertexCount; ++i) {
        const int* p = v + int64_t(i) * words;
        boundMin = {std::min(boundMin.x, p[0]), std::min(boundMin.y, p[1]),
                    std::min(boundMin.z, p[2])};
        boundMax = {std::max(boundMax.x, p[0]), std::max(boundMax.y, p[1]),
                    std::max(boundMax.z, p[2])};
    }
    // Midpoints in 64 bits, so that coordinates of opposite extremes do not overflow.
    boundCenter = {int((int64_t(boundMin.x) + boundMax.x) / 2),
                   int((int64_t(boundMin.y) + boundMax.y) / 2),
                   int((int64_t(boundMin.z) + boundMax.z) / 2)};
    double radius = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const int* p = v + int64_t(i) * words;
        // Distances are taken in double from the 16.16 values to avoid overflow; vertices at x 0
        // and 2.0 give centre 1.0 and radius 1.0, which becomes 65536 after conversion.
        const double dx = (double(p[0]) - boundCenter.x) / 65536.0;
        const double dy = (double(p[1]) - boundCenter.y) / 65536.0;
        const double dz = (double(p[2]) - boundCenter.z) / 65536.0;
        radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    boundRadius = tavFixFromFloat(radius);
}

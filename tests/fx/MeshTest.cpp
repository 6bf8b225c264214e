// Meshes: building the buffers, the saved form and what a damaged file does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TAVFXMesh.h"
#include "TAVRef.h"
#include "VectorStream.h"

using tavtest::VectorStream;

namespace {

using Bytes = std::vector<unsigned char>;

// Eight ints, the 32-byte stride that the mesh saves and loads.
struct Vertex {
    int w[8];
};

// Three vertices with distinct words and one face.
TAVFXMesh* MakeTriangle()
{
    TAVFXMesh* mesh = TAVFXMesh::Create();
    Vertex v[3];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 8; ++k)
            v[i].w[k] = (i + 1) * 0x10000 + k;
    // SetVertexInfo sizes the vertex buffer before SetVertex fills it, and SetFaceIndexNum sizes
    // the index buffer before SetFace writes to it.
    EXPECT_EQ(mesh->SetVertexInfo(0, 3), 0);
    EXPECT_EQ(mesh->SetVertex(0, v, 3), 0);
    EXPECT_EQ(mesh->SetFaceIndexNum(3), 0);
    // Face 0 occupies indices 0 to 2, written as 2, 1, 0.
    EXPECT_EQ(mesh->SetFace(0, 2, 1, 0), 0);
    return mesh;
}

Bytes Saved(TAVFXMesh* mesh)
{
    auto s = VectorStream::Make();
    // SaveDataToStream reports 1 on success; the bytes it wrote are returned.
    EXPECT_EQ(mesh->SaveDataToStream(s.get()), 1);
    return s->bytes;
}

void PutWord(Bytes& b, int32_t v)
{
    // Appends the word in host byte order, the same order WordAt reads back.
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    b.insert(b.end(), p, p + 4);
}

int32_t WordAt(const Bytes& b, size_t offset)
{
    int32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

TEST(MeshTest, SavedFormRoundTrips)
{
    TAVRef<TAVFXMesh> mesh(MakeTriangle());
    const Bytes bytes = Saved(mesh.get());
    // Three header words, 3 vertices · 32 bytes, the index count, then three 2-byte indices.
    ASSERT_EQ(bytes.size(), 4u * 3 + 96 + 4 + 6);
    EXPECT_EQ(WordAt(bytes, 0), 0);   // type
    EXPECT_EQ(WordAt(bytes, 4), 32);  // stride
    EXPECT_EQ(WordAt(bytes, 8), 3);   // vertex count
    EXPECT_EQ(WordAt(bytes, 12), 0x10000);
    EXPECT_EQ(WordAt(bytes, 12 + 96), 3);  // index count
    // Only the first byte of the first index is read, so this expects the low byte first.
    EXPECT_EQ(bytes[12 + 96 + 4], 2);

    TAVRef<TAVFXMesh> back(TAVFXMesh::Create());
    auto s = VectorStream::Make(bytes);
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 1);
    // The load must consume exactly the saved bytes, and saving the copy again must reproduce
    // them.
    EXPECT_EQ(s->pos, bytes.size());
    EXPECT_EQ(back->vertexCount, 3);
    EXPECT_EQ(back->indexCount, 3);
    EXPECT_EQ(back->vertexStride, 32);
    EXPECT_EQ(std::memcmp(back->vertices, mesh->vertices, 96), 0);
    EXPECT_EQ(back->indices[0], 2);
    EXPECT_EQ(back->indices[1], 1);
    EXPECT_EQ(back->indices[2], 0);
    EXPECT_EQ(Saved(back.get()), bytes);
}

TEST(MeshTest, UnknownTypesAreKept)
{
    TAVRef<TAVFXMesh> mesh(TAVFXMesh::Create());
    // The unknown type 7 is stored as given and survives a save and load.
    EXPECT_EQ(mesh->SetVertexInfo(7, 2), 0);
    EXPECT_EQ(mesh->vertexType, 7u);
    TAVRef<TAVFXMesh> back(TAVFXMesh::Create());
    auto s = VectorStream::Make(Saved(mesh.get()));
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 1);
    EXPECT_EQ(back->vertexType, 7u);
    EXPECT_EQ(back->vertexCount, 2);
}

TEST(MeshTest, ResizingKeepsContentsAndRefusesRangesOutside)
{
    TAVRef<TAVFXMesh> mesh(MakeTriangle());
    // Growing to 5 vertices keeps vertex 2's last word, 3 · 0x10000 + 7, at int offset 8 · 2 + 7.
    ASSERT_EQ(mesh->SetVertexInfo(1, 5), 0);
    EXPECT_EQ(mesh->vertexType, 1u);
    EXPECT_EQ(static_cast<int*>(mesh->vertices)[8 * 2 + 7], 3 * 0x10000 + 7);
    ASSERT_EQ(mesh->SetFaceIndexNum(6), 0);
    EXPECT_EQ(mesh->indices[0], 2);
    ASSERT_EQ(mesh->SetVertexInfo(1, 2), 0);  // shrinking keeps the first vertices
    EXPECT_EQ(static_cast<int*>(mesh->vertices)[8 + 3], 2 * 0x10000 + 3);

    const Vertex v[3] = {};
    const WORD idx[6] = {9, 9, 9, 9, 9, 9};
    struct Case {
        const char* what;
        int result;
    };
    // Each call runs while the array is built, in the listed order, against 2 vertices and 6
    // indices: face 2 would need indices 6 to 8, and SetIndexes(4, …, 3) would need 4 to 6.
    const Case cases[] = {
        {"vertex past the end", mesh->SetVertex(2, v, 1)},
        {"vertices running past the end", mesh->SetVertex(1, v, 2)},
        {"negative first vertex", mesh->SetVertex(-1, v, 1)},
        {"negative vertex count", mesh->SetVertex(0, v, -1)},
        {"face past the end", mesh->SetFace(2, 1, 1, 1)},
        {"negative face", mesh->SetFace(-1, 1, 1, 1)},
        {"indices running past the end", mesh->SetIndexes(4, idx, 3)},
        {"negative first index", mesh->SetIndexes(-2, idx, 2)},
        {"negative vertex info", mesh->SetVertexInfo(0, -1)},
        {"too many vertices", mesh->SetVertexInfo(0, TAVFXMesh::MAX_VERTICES + 1)},
        {"negative index count", mesh->SetFaceIndexNum(-3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, -1) << c.what;
    // Nothing was changed by the refused calls.
    EXPECT_EQ(mesh->vertexCount, 2);
    EXPECT_EQ(mesh->indexCount, 6);
    EXPECT_EQ(mesh->indices[0], 2);
    EXPECT_EQ(static_cast<int*>(mesh->vertices)[0], 0x10000);

    // Face 1 uses indices 3 to 5, the last whole face within 6.
    EXPECT_EQ(mesh->SetFace(1, 4, 5, 6), 0);
    EXPECT_EQ(mesh->SetIndexes(3, idx, 3), 0);
    EXPECT_EQ(mesh->indices[5], 9);
    EXPECT_EQ(mesh->SetVertex(2, v, 0), 0);  // an empty range at the end is fine

    mesh->Free();
    EXPECT_EQ(mesh->vertexCount, 0);
    EXPECT_EQ(mesh->indexCount, 0);
    EXPECT_EQ(mesh->vertices, nullptr);
    EXPECT_EQ(mesh->indices, nullptr);
}

TEST(MeshTest, DamagedFilesLeaveTheMeshEmpty)
{
    TAVRef<TAVFXMesh> good(MakeTriangle());
    const Bytes whole = Saved(good.get());
    auto header = [](int32_t stride, int32_t count) {
        Bytes b;
        PutWord(b, 0);
        PutWord(b, stride);
        PutWord(b, count);
        return b;
    };
    // A stride other than 32 is refused even when the stream holds one full 64-byte vertex and a
    // zero index count.
    Bytes wideStride = header(64, 1);
    wideStride.resize(wideStride.size() + 64 + 4);
    Bytes manyIndices = header(32, 0);
    PutWord(manyIndices, 1000);
    // 1000 two-byte indices need 2000 bytes, but only 10 follow.
    manyIndices.resize(manyIndices.size() + 10);
    Bytes negativeIndices = header(32, 0);
    PutWord(negativeIndices, -1);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Cutting at byte 60 leaves 48 vertex bytes, one and a half vertices; 0x1000000 vertices would
    // need 512 MiB.
    const Case cases[] = {
        {"empty stream", {}},
        {"header cut short", Bytes(whole.begin(), whole.begin() + 10)},
        {"vertices cut short", Bytes(whole.begin(), whole.begin() + 60)},
        {"index count missing", Bytes(whole.begin(), whole.begin() + 12 + 96)},
        {"indices cut short", Bytes(whole.begin(), whole.end() - 1)},
        {"stride of 64", wideStride},
        {"stride of 16", header(16, 0)},
        {"negative vertex count", header(32, -1)},
        {"more vertices than the stream holds", header(32, 0x1000000)},
        {"more indices than the stream holds", manyIndices},
        {"negative index count", negativeIndices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each load starts from a full triangle, so the checks show that a failed load also clears
        // what was there before.
        TAVRef<TAVFXMesh> mesh(MakeTriangle());
        auto s = VectorStream::Make(c.bytes);
        EXPECT_EQ(mesh->LoadDataFromStream(s.get()), -1);
        EXPECT_EQ(mesh->vertexCount, 0);
        EXPECT_EQ(mesh->indexCount, 0);
        EXPECT_EQ(mesh->vertices, nullptr);
    }
}

TEST(MeshTest, BoundsOfThePositions)
{
    TAVRef<TAVFXMesh> mesh(TAVFXMesh::Create());
    // With no vertices, the bounds and the radius all stay 0.
    mesh->BuildBoundInfo();
    EXPECT_EQ(mesh->boundRadius, 0);
    EXPECT_EQ(mesh->boundMin.x | mesh->boundMax.x | mesh->boundCenter.x, 0);

    const int one = 0x10000;
    const Vertex v[3] = {{{-one, 0, 2 * one}}, {{3 * one, -4 * one, 2 * one}},
                         {{one, 4 * one, 2 * one}}};
    ASSERT_EQ(mesh->SetVertexInfo(0, 3), 0);
    ASSERT_EQ(mesh->SetVertex(0, v, 3), 0);
    // The bounds come from words 0 to 2 of each vertex; the centre is the midpoint of min and max,
    // for example (−1 + 3) / 2 = 1 on x.
    mesh->BuildBoundInfo();
    EXPECT_EQ(mesh->boundMin.x, -one);
    EXPECT_EQ(mesh->boundMin.y, -4 * one);
    EXPECT_EQ(mesh->boundMax.x, 3 * one);
    EXPECT_EQ(mesh->boundMax.y, 4 * one);
    EXPECT_EQ(mesh->boundMin.z, 2 * one);
    EXPECT_EQ(mesh->boundMax.z, 2 * one);
    EXPECT_EQ(mesh->boundCenter.x, one);
    EXPECT_EQ(mesh->boundCenter.y, 0);
    // √20 is about 4.4721 units, 293085 in 1/65536 steps; the check below allows 2 steps of
    // rounding.
    EXPECT_EQ(mesh->boundCenter.z, 2 * one);
    // The farthest vertices are (±2, ±4) from the centre: √20.
    EXPECT_NEAR(mesh->boundRadius, 293085, 2);
}

} // namespace

// Feeds arbitrary bytes to the mesh loader. A rejected mesh must be empty; an accepted one
// must hold exactly the vertices and indices its counts say (every byte is read here, so
// the sanitizers see a buffer shorter than its count), and save and load back unchanged.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TAVFXMesh.h"
#include "TAVRef.h"
#include "VectorStream.h"

using tavtest::VectorStream;

static volatile unsigned sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAVRef<TAVFXMesh> mesh(TAVFXMesh::Create());
    auto input = VectorStream::Make(std::vector<unsigned char>(data, data + size));
    if (mesh->LoadDataFromStream(input.get()) < 0) {
        if (mesh->vertexCount || mesh->indexCount || mesh->vertices || mesh->indices) abort();
        return 0;
    }
    if (mesh->vertexStride != TAVFXMesh::VERTEX_STRIDE) abort();
    const auto* v = static_cast<const uint8_t*>(mesh->vertices);
    unsigned sum = 0;
    for (int i = 0; i < mesh->vertexCount * mesh->vertexStride; ++i) sum += v[i];
    for (int i = 0; i < mesh->indexCount; ++i) sum += mesh->indices[i];
    mesh->BuildBoundInfo();

    auto saved = VectorStream::Make();
    if (mesh->SaveDataToStream(saved.get()) != 1) abort();
    saved->pos = 0;
    TAVRef<TAVFXMesh> again(TAVFXMesh::Create());
    if (again->LoadDataFromStream(saved.get()) != 1) abort();
    if (again->vertexCount != mesh->vertexCount || again->indexCount != mesh->indexCount ||
        again->vertexType != mesh->vertexType)
        abort();
    // Empty buffers are null, which memcmp must not be given.
    if (mesh->vertexCount > 0 &&
        std::memcmp(again->vertices, mesh->vertices, size_t(mesh->vertexCount) * 32) != 0)
        abort();
    if (mesh->indexCount > 0 &&
        std::memcmp(again->indices, mesh->indices, size_t(mesh->indexCount) * 2) != 0)
        abort();
    sink = sum;  // keeps the reads
    return 0;
}

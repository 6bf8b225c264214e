#include "CubeMesh.h"

#include "TAVFXMesh.h"
#include "TAVFXRaster8S.h"
#include "TAVRef.h"

namespace turntable {

namespace {

constexpr int ONE = 0x10000;
// Texture coordinates: 1024 spans the texture once.
constexpr int TEX_SPAN = 1024;

struct Face {
    int normal[3];
    int right[3];  // direction of growing u
    int down[3];   // direction of growing v
};

// Each face seen from outside: u grows to the right, v downwards. The corners follow
// the same turn on every face, so one cull mode drops the faces turned away.
constexpr Face FACES[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},   // front (towards the eye at −z)
    {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},   // back
    {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},  // left
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},    // right
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},     // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},   // bottom
};

} // namespace

TAVFXMesh* CreateCubeMesh()
{
    TAVRef<TAVFXMesh> mesh(TAVFXMesh::Create());
    if (mesh->SetVertexInfo(TAVFXVT_VERTEX, 24) != 0 || mesh->SetFaceIndexNum(36) != 0)
        return nullptr;
    // Corners as (right, down) steps from the face's top-left corner.
    constexpr int CORNERS[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = FACES[f];
        TAVFXVERTEX v[4];
        for (int c = 0; c < 4; ++c) {
            const int r = CORNERS[c][0] * 2 - 1, d = CORNERS[c][1] * 2 - 1;
            int p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = (face.normal[k] + face.right[k] * r + face.down[k] * d) * ONE;
            v[c] = {p[0], p[1], p[2], face.normal[0] * ONE, face.normal[1] * ONE,
                    face.normal[2] * ONE, CORNERS[c][0] * TEX_SPAN - CORNERS[c][0],
                    CORNERS[c][1] * TEX_SPAN - CORNERS[c][1]};
        }
        mesh->SetVertex(4 * f, v, 4);
        mesh->SetFace(2 * f, 4 * f, 4 * f + 1, 4 * f + 2);
        mesh->SetFace(2 * f + 1, 4 * f, 4 * f + 2, 4 * f + 3);
    }
    mesh->BuildBoundInfo();
    return mesh.release();
}

} // namespace turntable

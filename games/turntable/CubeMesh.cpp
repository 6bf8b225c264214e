#include "CubeMesh.h"

#include "TAVFXMath.h"
#include "TAVFXMesh.h"
#include "TAVFXRaster8S.h"
#include "TAVRef.h"

namespace turntable {

namespace {

constexpr int ONE = 0x10000;
// Texture coordinates: 1024 spans the texture once.
constexpr int TEX_SPAN = 1024;
// How far each corner's normal leans from the face's normal towards the corner (16.16):
// lighting and environment mapping then vary across a face instead of filling it with
// one value, as on a cube with softly rounded edges.
constexpr int NORMAL_LEAN = ONE * 2 / 5;

struct Face {
    int normal[3];
    int right[3];  // direction of growing u
    int down[3];   // direction of growing v
};

// Each face seen from outside: u grows to the right, v downwards, so right × down is the
// outward normal on every face and its corners turn the same way: one cull mode drops
// the faces turned away.
constexpr Face FACES[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},   // front (towards the eye at −z)
    {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},   // back
    {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},  // left
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},    // right
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},    // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},    // bottom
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
            int p[3], n[3];
            for (int k = 0; k < 3; ++k) {
                const int along = face.right[k] * r + face.down[k] * d;
                p[k] = (face.normal[k] + along) * ONE;
                n[k] = face.normal[k] * ONE + along * NORMAL_LEAN;
            }
            const TAVFXVECTOR normal = tavNormalize({n[0], n[1], n[2]});
            // The far edges stop one unit short of 1024, where the texture would wrap.
            v[c] = {p[0],     p[1],     p[2],
                    normal.x, normal.y, normal.z,
                    CORNERS[c][0] * (TEX_SPAN - 1), CORNERS[c][1] * (TEX_SPAN - 1)};
        }
        mesh->SetVertex(4 * f, v, 4);
        mesh->SetFace(2 * f, 4 * f, 4 * f + 1, 4 * f + 2);
        mesh->SetFace(2 * f + 1, 4 * f, 4 * f + 2, 4 * f + 3);
    }
    mesh->BuildBoundInfo();
    return mesh.release();
}

} // namespace turntable

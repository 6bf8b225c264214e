// The turning object: a cube two units wide centred on the origin, four vertices per face
// so that each face has its own normal and spans the texture once.
#pragma once

class TAVFXMesh;

namespace turntable {

// A new mesh (reference count 1) of 24 TAVFXVERTEX vertices and 12 triangles; null when
// it cannot be allocated.
TAVFXMesh* CreateCubeMesh();

} // namespace turntable

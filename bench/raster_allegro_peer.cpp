/*
 * Allegro side of the rasterizer benchmark: Start must run first; MakeTarget builds the 8-bit
 * bitmap, a texture filled from row-major texels, a z-buffer and the global colour map;
 * MakeTriangles converts vertices to fixed-point V3D records once; and Draw maps Type onto
 * triangle3d polygon types. MakeTarget sets process-wide state (color_map and the active
 * z-buffer), so the map and z-buffer set last are the ones triangle3d uses.
 */
#include "raster_allegro_peer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace rasterpeer {

struct Target {
    BITMAP* bmp;
    BITMAP* texture;
    ZBUFFER* zbuf;
};

struct Triangles {
    std::vector<V3D> v;
};

namespace {
// Static storage, because color_map keeps pointing at it after MakeTarget returns.
COLOR_MAP g_map;
}

bool Start() {
    return install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
}

Target* MakeTarget(int w, int h, const uint8_t* texels, int side, const uint8_t* map) {
    BITMAP* bmp = create_bitmap_ex(8, w, h);
    BITMAP* tex = create_bitmap_ex(8, side, side);
    if (!bmp || !tex) return nullptr;
    clear_to_color(bmp, 0);
    for (int y = 0; y < side; ++y)
        std::memcpy(tex->line[y], texels + y * side, size_t(side));
    for (int a = 0; a < 256; ++a)
        std::memcpy(g_map.data[a], map + a * 256, 256);
    color_map = &g_map;
    ZBUFFER* zbuf = create_zbuffer(bmp);
    if (!zbuf) return nullptr;
    set_zbuffer(zbuf);
    return new Target{bmp, tex, zbuf};
}

Triangles* MakeTriangles(const Vertex* v, int count) {
    auto* list = new Triangles;
    for (int i = 0; i < 3 * count; ++i)
        list->v.push_back(V3D{ftofix(v[i].x), ftofix(v[i].y), ftofix(v[i].z), ftofix(v[i].u),
                              ftofix(v[i].v), v[i].c});
    return list;
}

void Draw(Target* t, const Triangles* list, Type type, bool zbuf) {
    static const int kTypes[] = {POLYTYPE_FLAT, POLYTYPE_GCOL,      POLYTYPE_ATEX,
                                 POLYTYPE_PTEX, POLYTYPE_ATEX_MASK, POLYTYPE_ATEX_LIT};
    int polytype = kTypes[int(type)];
    if (zbuf) {
        clear_zbuffer(t->zbuf, 0);
        polytype |= POLYTYPE_ZBUF;
    }
    V3D* v = const_cast<V3D*>(list->v.data());
    // The bound i + 2 < size skips a trailing partial triangle; for example, 7 records draw two
    // triangles.
    for (size_t i = 0; i + 2 < list->v.size(); i += 3)
        triangle3d(t->bmp, polytype, t->texture, &v[i], &v[i + 1], &v[i + 2]);
}

} // namespace rasterpeer

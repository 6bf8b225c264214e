/*
 * Wraps Allegro RLE sprites on 8-bit memory bitmaps as opaque handles: each Make call allocates a
 * handle that its Free call destroys, MakeSprite encodes a temporary bitmap and then discards it,
 * and the three draws forward to Allegro's plain, translucent and lit RLE draws. Start must run
 * first, and DrawTrans and DrawLit read the global colour map that SetColorMap installs.
 */
#include "rle_allegro_peer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace allegropeer {

struct Target {
    BITMAP* bmp;
};

struct Sprite {
    RLE_SPRITE* rle;
};

namespace {
COLOR_MAP g_map;
}

bool Start()
{
    return install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
}

Target* MakeTarget(int w, int h, uint8_t fill)
{
    BITMAP* bmp = create_bitmap_ex(8, w, h);
    if (!bmp) return nullptr;
    clear_to_color(bmp, fill);
    return new Target{bmp};
}

void FreeTarget(Target* t)
{
    destroy_bitmap(t->bmp);
    delete t;
}

Sprite* MakeSprite(const uint8_t* pixels, int w, int h)
{
    BITMAP* bmp = create_bitmap_ex(8, w, h);
    if (!bmp) return nullptr;
    for (int y = 0; y < h; ++y) std::memcpy(bmp->line[y], pixels + y * w, size_t(w));
    RLE_SPRITE* rle = get_rle_sprite(bmp);
    destroy_bitmap(bmp);
    // A failed encode yields null, as a failed bitmap allocation does.
    return rle ? new Sprite{rle} : nullptr;
}

void FreeSprite(Sprite* s)
{
    destroy_rle_sprite(s->rle);
    delete s;
}

void SetColorMap(const uint8_t* map)
{
    for (int a = 0; a < 256; ++a) std::memcpy(g_map.data[a], map + a * 256, 256);
    color_map = &g_map;
}

void Draw(Target* t, Sprite* s, int x, int y)
{
    draw_rle_sprite(t->bmp, s->rle, x, y);
}

void DrawTrans(Target* t, Sprite* s, int x, int y)
{
    draw_trans_rle_sprite(t->bmp, s->rle, x, y);
}

void DrawLit(Target* t, Sprite* s, int x, int y, int level)
{
    draw_lit_rle_sprite(t->bmp, s->rle, x, y, level);
}

}  // namespace allegropeer

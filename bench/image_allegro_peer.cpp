/*
 * Wraps Allegro 4's table builders over one shared palette and colour map: SetPalette must come
 * before the Build calls, and each Build call fills the map from that palette and copies it out.
 */
#include "image_allegro_peer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace allegrotables {

namespace {
PALETTE g_palette;
COLOR_MAP g_map;

// Copies PAL_SIZE rows of 256 bytes, so out needs room for 65536 bytes.
void CopyOut(uint8_t* out)
{
    for (int row = 0; row < PAL_SIZE; ++row) std::memcpy(out + row * 256, g_map.data[row], 256);
}
}  // namespace

bool Start()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    // Without an RGB map Allegro searches the palette exactly for every entry.
    rgb_map = nullptr;
    return true;
}

void SetPalette(const uint32_t* colors)
{
    for (int i = 0; i < PAL_SIZE; ++i) {
        // Each shift keeps the top 6 bits of an 8-bit channel: for 0xFF2020, red 0xFF gives 63 and
        // green 0x20 gives 8.
        g_palette[i].r = (unsigned char)((colors[i] >> 18) & 63);
        g_palette[i].g = (unsigned char)((colors[i] >> 10) & 63);
        g_palette[i].b = (unsigned char)((colors[i] >> 2) & 63);
    }
}

void BuildLightTable(uint8_t* out)
{
    create_light_table(&g_map, g_palette, 0, 0, 0, nullptr);
    CopyOut(out);
}

void BuildTransTable(uint8_t* out)
{
    create_trans_table(&g_map, g_palette, 128, 128, 128, nullptr);
    CopyOut(out);
}

}  // namespace allegrotables

// The peer side of the run-length sprite benchmarks: Allegro 4 memory bitmaps and RLE
// sprites behind a small interface, so that Allegro's header (which defines many global
// names) is included by one source file only.
#pragma once

#include <cstdint>

namespace allegropeer {

struct Target;
struct Sprite;

// Starts the library without any system driver (memory bitmaps need none). False when it
// cannot start.
bool Start();

// An 8-bit memory bitmap of w x h filled with `fill`; its clip rectangle is the whole bitmap.
Target* MakeTarget(int w, int h, uint8_t fill);
void FreeTarget(Target* t);

// An RLE sprite of w x h 8-bit pixels (row by row); index 0 is transparent.
Sprite* MakeSprite(const uint8_t* pixels, int w, int h);
void FreeSprite(Sprite* s);

// Installs the 256 x 256 colour map used by the translucent and lit draws:
// map[a * 256 + b] is the entry for rows a, columns b.
void SetColorMap(const uint8_t* map);

void Draw(Target* t, Sprite* s, int x, int y);
void DrawTrans(Target* t, Sprite* s, int x, int y);
void DrawLit(Target* t, Sprite* s, int x, int y, int level);

}  // namespace allegropeer

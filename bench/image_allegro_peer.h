// The peer side of the table-building benchmarks: Allegro 4's light and translucency
// tables behind a small interface, so that Allegro's header (which defines many global
// names) is included by one source file only.
#pragma once

#include <cstdint>

namespace allegrotables {

// Starts the library without any system driver. False when it cannot start.
bool Start();

// Sets the palette the tables are built for: 256 RGB colour words, reduced to Allegro's
// 6-bit channels.
void SetPalette(const uint32_t* colors);

// Builds a 256 x 256 table into `out` with Allegro's exact search (no rgb_map):
// a light table towards black, or a 50 % translucency table.
void BuildLightTable(uint8_t* out);
void BuildTransTable(uint8_t* out);

}  // namespace allegrotables

/*
 * Maps glyph coverage to palette indices. The constructor fills a 256-entry table once, so
 * IndexFor is a single lookup per pixel. AutomaticShades supplies that table's shade ramp by
 * blending from a background colour towards the glyph colour and snapping each blend to the
 * nearest palette entry.
 */
#include "Shading.h"

#include "TAVPalette.h"
#include "TAVPixelFormat.h"

namespace tavfont {

Shading::Shading(uint8_t key, uint8_t colour, const std::vector<uint8_t>& shades)
{
    // Levels 0 .. n + 1: 0 transparent, 1 .. n the shades, n + 1 the colour; coverage is
    // rounded to the nearest level.
    const int n = int(shades.size());
    for (int c = 0; c < 256; ++c) {
        // With 3 shades the levels run from 0 to 4. Coverage 31 gives (124 + 127) / 255 = 0, so it
        // becomes the key. Coverage 32 gives 1, the first shade, and 255 gives 4, the colour.
        // Faint nonzero coverage can therefore still map to the key.
        const int level = c == 0 ? 0 : n == 0 ? 1 : (c * (n + 1) + 127) / 255;
        byCoverage[size_t(c)] = level == 0 ? key : level > n ? colour : shades[size_t(level - 1)];
    }
}

std::vector<uint8_t> AutomaticShades(const TAVPalette& palette, uint8_t colour, uint8_t key,
                                     uint32_t background, int count)
{
    const uint32_t fg = palette.GetIndex(colour);
    std::vector<uint8_t> shades;
    for (int i = 1; i <= count; ++i) {
        // The step i runs from 1 to count, so no shade equals the background or the colour itself.
        // With count 3, i = 1 lies a quarter of the way, truncated by integer division.
        auto mix = [&](int b, int f) { return b + (f - b) * i / (count + 1); };
        const int r = mix(tavRed(background), tavRed(fg));
        const int g = mix(tavGreen(background), tavGreen(fg));
        const int b = mix(tavBlue(background), tavBlue(fg));
        int best = -1;
        long bestDistance = 0;
        for (int e = 0; e < palette.numColors && e < 256; ++e) {
            if (e == key) continue;
            const uint32_t c = palette.GetIndex(e);
            const long dr = tavRed(c) - r, dg = tavGreen(c) - g, db = tavBlue(c) - b;
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index on equal squared distance. The key
            // entry is skipped, so a shade is never transparent.
            if (best < 0 || d < bestDistance) {
                best = e;
                bestDistance = d;
            }
        }
        // When the palette has no entry other than the key, the shade falls back to the colour.
        shades.push_back(uint8_t(best < 0 ? colour : best));
    }
    return shades;
}

}  // namespace tavfont

// Shared by the image fuzz targets: draws a loaded image onto targets of its own format
// at positions around and across every edge, in each mode, with a full blend table, so
// that any run data the loader let through is walked by every blit variant.
#pragma once

#include <cstdlib>

#include "TAVBlendTable8.h"
#include "TAVImage.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"

namespace imagefuzz {

inline void DrawEverywhere(TAVImage* img)
{
    const int format = img->format == 8 || img->format == 12 || img->format == 15 || img->format == 16 ||
                               img->format == 32
                           ? img->format
                           : 8;
    TAVRef<TAVRowImage> target(TAVRowImage::Create());
    if (target->Reset(40, 30, format) != 0) abort();
    target->FillRect(0, 0, 39, 29, 3);
    target->clipLeft = 2;
    target->clipTop = 1;
    target->clipRight = 36;
    target->clipBottom = 27;

    TAVRef<TAVBlendTable8> table(TAVBlendTable8::Create());
    if (table->SetTableSize(256) != 0) abort();
    for (int i = 0; i < 256 * 256; ++i) table->table[i] = uint8_t(i * 31 + 7);

    const int w = img->width, h = img->height;
    const int xs[] = {-w - 1, -w / 2, 0, 3, 20, 36 - w / 2, 39, 41};
    const int ys[] = {-h - 1, -h / 2, 0, 2, 15, 27 - h / 2, 29, 31};
    for (uint32_t mode : {uint32_t(TAVBLT_COPY), uint32_t(TAVBLT_REMAP), uint32_t(TAVBLT_BLEND)})
        for (int x : xs)
            for (int y : ys) {
                img->BltTo(target.get(), x, y, mode, table.get());
                // Windows inside, across and outside the image.
                img->BltTo(target.get(), x, y, w / 2 + 1, h / 2 + 1, w / 3, h / 4, mode, table.get());
                img->BltTo(target.get(), x, y, w + 4, 3, -2, h - 1, mode, table.get());
            }
}

}  // namespace imagefuzz

// Arbitrary bytes as a serialised raw image. An accepted image is drawn onto a small
// target with every blit and a fill (from positions that make all clipping paths run),
// converted to every format, and saved and loaded back to the same pixels.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVBlendTable8.h"
#include "TAVByteStream.h"
#include "TAVImage.h"
#include "TAVPalette.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto s = TAVOpenByteStream(std::vector<unsigned char>(data, data + size));
    TAVRowImage* img = TAVRowImage::Create();
    if (img->LoadDataFromStream(s.get()) == 0 && img->pixels) {
        TAVPalette* pal = TAVPalette::Create();
        for (int i = 0; i < 256; ++i) pal->colors[i] = uint32_t(i) * 0x010203u;
        TAVBlendTable8* table = TAVBlendTable8::Create();
        table->SetTableSize(256);
        for (int i = 0; i < 65536; ++i) table->table[i] = uint8_t(i ^ (i >> 8));

        for (int format : {8, 12, 15, 16, 32}) {
            TAVRowImage* dst = TAVRowImage::Create();
            dst->Reset(23, 17, format);
            dst->SetPal(pal);
            dst->FillRect(-3, -3, 40, 40, 0x55);
            for (int at : {-5, 0, 9, 20}) {
                dst->Blt(img, at, at - 2, img->width, img->height, 0, 0);
                dst->BltK(img, at, -at, img->width, img->height, 1, 1, 0);
                dst->BltA(img, -at, at, 9, 9, -1, 2, table);
                dst->BltR(img, at, 3, 40, 40, 2, -1, table);
            }
            dst->AssignFrom(img, 0);
            dst->Release();
        }

        auto out = TAVOpenByteStream();
        if (img->SaveDataToStream(out.get()) == 0) {
            out->Rewind();
            TAVRowImage* back = TAVRowImage::Create();
            if (back->LoadDataFromStream(out.get()) != 0 || back->width != img->width ||
                back->height != img->height || back->format != img->format)
                __builtin_trap();
            for (int y = 0; y < img->height; ++y)
                if (std::memcmp(back->LockData(0, y), img->LockData(0, y), size_t(img->width * img->bytesPerPixel)) != 0)
                    __builtin_trap();
            back->Release();
        }
        table->Release();
        pal->Release();
    }
    img->Release();
    return 0;
}

// Arbitrary bytes as a PGM (8-bit) interchange file, read directly (rows moved to their
// padded places) and converted into a 32-bit image through a palette. An accepted image
// is exported again and must give back the bytes it was read from.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVByteStream.h"
#include "TAVImage.h"
#include "TAVPalette.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    TAVRowImage* img = TAVRowImage::Create();
    auto s = TAVOpenByteStream(bytes);
    if (img->ImportPGM(s.get(), 0, nullptr) == 0) {
        auto out = TAVOpenByteStream();
        if (img->ExportPGM(out.get(), nullptr) != 0) __builtin_trap();
        const size_t used = 8 + size_t(img->width) * size_t(img->height);
        if (out->Bytes().size() != used || std::memcmp(out->Bytes().data(), data, used) != 0) __builtin_trap();
    } else if (img->pixels || img->width) {
        __builtin_trap();  // a failed import leaves the image empty
    }
    img->Release();

    // A short palette: indices past its end must not be read.
    TAVPalette* pal = TAVPalette::Create();
    pal->Realloc(7);
    for (int i = 0; i < 7; ++i) pal->colors[i] = uint32_t(i) * 0x112233u;
    TAVRowImage* conv = TAVRowImage::Create();
    auto cs = TAVOpenByteStream(bytes);
    conv->ImportPGM(cs.get(), 32, pal);
    conv->Release();
    pal->Release();
    return 0;
}

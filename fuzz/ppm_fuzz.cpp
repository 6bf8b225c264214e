// Arbitrary bytes as a PPM (32-bit) interchange file, read directly and converted into
// 8-bit (through a palette) and 16-bit images. An accepted image is exported again and
// must give back the bytes it was read from.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVByteStream.h"
#include "TAVImage.h"
#include "TAVPalette.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    TAVPalette* pal = TAVPalette::Create();
    for (int i = 0; i < 256; ++i) pal->colors[i] = uint32_t(i) * 0x030507u;

    TAVRowImage* img = TAVRowImage::Create();
    auto s = TAVOpenByteStream(bytes);
    if (img->ImportPPM(s.get(), 32) == 0) {
        auto out = TAVOpenByteStream();
        if (img->ExportPPM(out.get()) != 0) __builtin_trap();
        const size_t used = 8 + size_t(img->width) * size_t(img->height) * 4;
        if (out->Bytes().size() != used || std::memcmp(out->Bytes().data(), data, used) != 0) __builtin_trap();
    } else if (img->pixels || img->width) {
        __builtin_trap();  // a failed import leaves the image empty
    }
    img->Release();

    for (int format : {8, 16}) {
        TAVRowImage* conv = TAVRowImage::Create();
        conv->Reset(1, 1, format);
        conv->SetPal(pal);
        auto cs = TAVOpenByteStream(bytes);
        if (conv->ImportPPM(cs.get(), 0) == 0 && conv->format != format) __builtin_trap();
        conv->Release();
    }
    pal->Release();
    return 0;
}

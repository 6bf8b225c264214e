// Arbitrary bytes as a PAL file and as a serialised palette. An accepted palette is used
// for nearest-colour searches, word palettes and fades, and a serialised one must save
// and load back to the same entries.
#include <cstdint>
#include <vector>

#include "TAVByteStream.h"
#include "TAVPalette.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    TAVPalette* pal = TAVPalette::Create();
    auto raw = TAVOpenByteStream(bytes);
    if (pal->ImportPAL(raw.get()) == 0) {
        std::vector<uint16_t> words(256);
        pal->MakeWordPalette(words.data(), 16);
        pal->GetNearestIndex(pal->colors[17] ^ 0x010101);
        TAVPalette* faded = TAVPalette::Create();
        faded->FadeFromPalette(pal, 100, 1);
        faded->FadeFromPalette(faded, pal, 77);
        faded->Release();
    }

    auto serialised = TAVOpenByteStream(bytes);
    if (pal->LoadDataFromStream(serialised.get()) == 1) {
        pal->GetNearestIndex(0x808080);
        auto out = TAVOpenByteStream();
        pal->SaveDataToStream(out.get());
        out->Rewind();
        TAVPalette* back = TAVPalette::Create();
        if (back->LoadDataFromStream(out.get()) != 1 || back->numColors != pal->numColors) __builtin_trap();
        for (int i = 0; i < pal->numColors; ++i)
            if (back->colors[i] != pal->colors[i]) __builtin_trap();
        back->Release();
    } else if (pal->numColors != 0 || pal->colors) {
        __builtin_trap();  // a failed load leaves the palette empty
    }
    pal->Release();
    return 0;
}

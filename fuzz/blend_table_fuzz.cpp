// Arbitrary bytes as a serialised blend table (a ".Tab" file) and as the table part of
// a palette-plus-table file. An accepted serialised table must save and load back to
// the same rows; a failed load must leave the table empty.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVBlendTable8.h"
#include "TAVByteStream.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    TAVBlendTable8* t = TAVBlendTable8::Create();
    auto s = TAVOpenByteStream(bytes);
    if (t->LoadDataFromStream(s.get()) == 1) {
        auto out = TAVOpenByteStream();
        t->SaveDataToStream(out.get());
        out->Rewind();
        TAVBlendTable8* back = TAVBlendTable8::Create();
        if (back->LoadDataFromStream(out.get()) != 1 || back->numRows != t->numRows ||
            (t->numRows && std::memcmp(back->table, t->table, size_t(t->numRows) * 256) != 0))
            __builtin_trap();
        back->Release();
    } else if (t->numRows != 0 || t->table) {
        __builtin_trap();
    }

    auto raw = TAVOpenByteStream(bytes);
    if (t->ImportPAL(raw.get()) == 0 && t->numRows != 256) __builtin_trap();
    t->Release();
    return 0;
}

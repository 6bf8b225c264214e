// Arbitrary bytes as a packed module record (after the two fixed words, which are
// written into the input). An accepted record must keep the record's promises and write
// back to a record that loads again (ModFuzzSupport.h); a refused one leaves nothing.
#include <cstring>

#include "ModFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(8);
    const uint32_t magic[2] = {TAVModModule::PACKED_MAGIC1, TAVModModule::PACKED_MAGIC2};
    std::memcpy(bytes.data(), magic, 8);
    bytes.insert(bytes.end(), data, data + size);

    TAVModModule* m = TAVModModule::Create();
    modfuzz::Store store;
    auto s = TAVOpenByteStream(bytes);
    if (m->LoadPackedRecord(s.get(), store.data, store.size) == 0) {
        modfuzz::CheckRecord(m->record, store.size);
        modfuzz::RoundTrip(m, store.data, store.size);
    } else {
        if (m->record.instruments || m->record.tracks) __builtin_trap();
        for (int8_t* d : store.data)
            if (d) __builtin_trap();
    }
    // The module has no mixer: the store frees the slots the record named.
    m->FreeContent();
    m->Release();
    return 0;
}

// Arbitrary bytes through one module loader (MOD, S3M or XM, chosen at build time) and
// the loader framework. The format's signature is written into the input, so every run
// reaches the loader; the rest of the bytes are the fuzzer's. A loaded module must keep
// the record's promises and survive the packed module record (ModFuzzSupport.h).
#include <cstring>

#include "ModFuzzSupport.h"
#include "TAVModLoaderMOD.h"
#include "TAVModLoaderS3M.h"
#include "TAVModLoaderXM.h"

namespace {

TAVModLoader* MakeLoader(std::vector<uint8_t>& bytes, uint8_t pick)
{
#if defined(MOD_FUZZ_FORMAT_MOD)
    static const char* ids[] = {"M.K.", "6CHN", "8CHN", "16CN", "32CN", "FLT4"};
    if (bytes.size() < 1084) bytes.resize(1084);
    std::memcpy(bytes.data() + 1080, ids[pick % 6], 4);
    return TAVModLoaderMOD::Create();
#elif defined(MOD_FUZZ_FORMAT_S3M)
    (void)pick;
    if (bytes.size() < 48) bytes.resize(48);
    std::memcpy(bytes.data() + 44, "SCRM", 4);
    return TAVModLoaderS3M::Create();
#else
    (void)pick;
    if (bytes.size() < 17) bytes.resize(17);
    std::memcpy(bytes.data(), "Extended Module: ", 17);
    return TAVModLoaderXM::Create();
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    TAVModLoader* loader = MakeLoader(bytes, size ? data[size - 1] : 0);
    TAVModModule* m = TAVModModule::Create();
    TAVModTrack* track = TAVModTrack::Create();
    m->AddLoader(loader);
    m->SetTrack(track);
    track->Release();
    modfuzz::Store store;
    m->SetMixer(&store);

    auto s = TAVOpenByteStream(bytes);
    if (m->LoadDataFromStream(s.get()) == 0) {
        modfuzz::CheckRecord(m->record, store.size);
        modfuzz::RoundTrip(m, store.data, store.size);
    } else {
        // A failed load leaves nothing: an empty record and an empty store.
        if (m->record.instruments || m->record.tracks) __builtin_trap();
        for (int8_t* d : store.data)
            if (d) __builtin_trap();
    }
    m->FreeContent();
    m->Release();
    return 0;
}

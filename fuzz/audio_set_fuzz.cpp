// Arbitrary bytes as an audio-manager set. Beyond sanitizer reports it checks: whatever
// the load kept (all of a good set, the entries before a bad one) saves as a set that
// loads back completely with the same identifiers.
#include <cstdint>
#include <vector>

#include "TAVAudioManager.h"
#include "TAVByteStream.h"


namespace {

std::vector<uint32_t> Identifiers(TAVAudioManager* m)
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < m->slotCount; ++i)
        if (m->slots[i].item) ids.push_back(m->slots[i].idName);
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAVAudioManager* m = TAVAudioManager::Create();
    auto s = TAVOpenByteStream(std::vector<unsigned char>(data, data + size));
    m->LoadDataFromStream(s.get());

    auto saved = TAVOpenByteStream();
    if (m->SaveDataToStream(saved.get()) != 0) __builtin_trap();
    saved->Rewind();
    TAVAudioManager* back = TAVAudioManager::Create();
    if (back->LoadDataFromStream(saved.get()) != 0) __builtin_trap();
    if (Identifiers(back) != Identifiers(m)) __builtin_trap();
    back->Release();
    m->Release();
    return 0;
}

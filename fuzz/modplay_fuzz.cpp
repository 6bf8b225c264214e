// Arbitrary module records played: the input follows the two words of a packed module
// record (so every input reaches the record reader), and an accepted record is played by
// the engine and mixer for a few seconds, mono at 8000 Hz and then stereo at another
// rate, with the order moved around between requests. Beyond sanitizer reports it checks
// that every request is served whole.
#include <cstdint>
#include <vector>

#include "ModTables.h"
#include "TAVByteStream.h"
#include "TAVModAudioItem.h"
#include "TAVModMixer.h"
#include "TAVModPlayer.h"

namespace {

void Request(TAVModAudioItem* item, int frames)
{
    void* p = nullptr;
    if (item->GetSample(0, frames, &p) != frames || !p) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TAVMODTABLES tables = TAVModBuildTables();
    std::vector<unsigned char> bytes = {0x30, 0x10, 0x77, 0x19, 0x16, 0x09, 0x77, 0x19};
    bytes.insert(bytes.end(), data, data + size);

    TAVModAudioItem* item = TAVModAudioItem::Create(tables);
    auto s = TAVOpenByteStream(bytes);
    if (item->LoadDataFromStream(s.get()) == 0) {
        for (int i = 0; i < 8; ++i) Request(item, 4000);
        item->mixer->player->NextOrder();
        Request(item, 3000);
        item->mixer->player->PrevOrder();
        Request(item, 3000);
        TAVAUDIOFORMAT stereo{0, 1, 11025, 0, 1};
        item->SetFormat(&stereo);
        item->mixer->player->SetPosition(1);
        for (int i = 0; i < 4; ++i) Request(item, 5000);
    }
    item->Release();
    return 0;
}

// Arbitrary bytes as an audio item record (plain or compressed, by the first word) and
// as an audio stream played through a stream item. Beyond sanitizer reports it checks:
// an accepted item is consistent (data size matches its layout and length), saves and
// loads back to the same length and layout (plain records to the same samples), and a
// stream item never delivers more frames than it was asked for.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVAudioStream.h"
#include "TAVAudioStreamItem.h"
#include "TAVByteStream.h"
#include "TAVCDCAudioItem.h"


namespace {

void CheckItem(TAVCDCAudioItem* item)
{
    if (item->stereo != 0 && item->stereo != 1) __builtin_trap();
    if (item->dataSize != (item->stereo + 1) * item->sampleNum * 2) __builtin_trap();

    auto saved = TAVOpenByteStream();
    if (item->SaveDataToStream(saved.get()) != 0) __builtin_trap();
    saved->Rewind();
    TAVCDCAudioItem* back = TAVCDCAudioItem::Create();
    if (back->LoadDataFromStream(saved.get()) != 0) __builtin_trap();
    if (back->sampleNum != item->sampleNum || back->stereo != item->stereo) __builtin_trap();
    // An empty record has no sample memory at all: nothing to compare.
    if (item->codecId == 0 && item->dataSize > 0 && std::memcmp(back->data, item->data, size_t(item->dataSize)) != 0)
        __builtin_trap();
    back->Release();
}

void PlayStream(TAVAudioStream* stream)
{
    TAVAudioStreamItem* item = TAVAudioStreamItem::Create();
    if (item->SetStream(stream) == 0) {
        // Two passes and a bit, in uneven requests.
        int64_t budget = int64_t(item->GetSampleNum()) * 2 + 500;
        for (int count : {1, 999, 1001, 4000, 17}) {
            for (int i = 0; i < 4 && budget > 0; ++i) {
                void* p = nullptr;
                int got = item->GetSample(0, count, &p);
                if (got < 0 || got > count) __builtin_trap();
                if (got > 0) {
                    volatile int16_t last = static_cast<int16_t*>(p)[got * (item->stereo + 1) - 1];
                    (void)last;
                }
                budget -= count;
            }
        }
    }
    item->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);

    TAVCDCAudioItem* item = TAVCDCAudioItem::Create();
    auto s = TAVOpenByteStream(bytes);
    if (item->LoadDataFromStream(s.get()) == 0) CheckItem(item);
    item->Release();

    TAVAudioStream* stream = TAVAudioStream::Create();
    auto s2 = TAVOpenByteStream(bytes);
    if (stream->LoadDataFromStream(s2.get()) == 0) PlayStream(stream);
    stream->Release();
    return 0;
}

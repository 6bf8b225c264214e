/*
 * Keeps a compressed record encoded in memory: the header words are checked, the encoded bytes are
 * copied into an owned TAVMem block, and the fields are set only after the whole record has been
 * read. Saving is refused.
 */
#include "TAVAudioStream.h"

#include <new>

#include "AudioBlock.h"
#include "TAVCDCAudioItem.h"
#include "TAVMem.h"
#include "TAVStreamReader.h"

TAVAudioStream* TAVAudioStream::Create()
{
    return new (std::nothrow) TAVAudioStream();
}

TAVAudioStream::~TAVAudioStream()
{
    TAVMem::Free(encoded);
}

void TAVAudioStream::Free()
{
    TAVMem::Free(encoded);
    encoded = nullptr;
    codecId = -1;
    stereo = sampleRate = encodedSize = sampleNum = 0;
}

void TAVAudioStream::Releasei()
{
    delete this;
}

int TAVAudioStream::SaveDataToStream(TAVStream*)
{
    return -1;
}

int TAVAudioStream::LoadDataFromStream(TAVStream* s)
{
    // Emptied first, so every failure below leaves codecId at -1 and no block.
    Free();
    if (!s) return -1;
    TAVStreamReader in(s);
    const int32_t id = in.I32();
    if (!in.Ok() || id > TAVCDCAudioItem::MAX_CODEC_ID) return -1;
    const int32_t rate = in.I32(), layout = in.I32(), frames = in.I32();
    in.Skip(4);  // the decoded size: the codec's frames say how much each one gives
    const int32_t bytes = in.I32();
    // Holds is checked before the allocation, so a size word larger than what the stream holds
    // costs no memory.
    if (!in.Ok() || tavaudio::AudioDataBytes(layout, frames) < 0 || !in.Holds(bytes))
        return -1;

    uint8_t* block = bytes > 0 ? static_cast<uint8_t*>(TAVMem::Alloc(bytes)) : nullptr;
    if ((bytes > 0 && !block) || !in.Bytes(block, size_t(bytes))) {
        TAVMem::Free(block);
        return -1;
    }
    codecId = id;
    stereo = layout;
    sampleRate = rate;
    sampleNum = frames;
    encodedSize = bytes;
    encoded = block;
    return 0;
}

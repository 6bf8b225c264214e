#include "TAVAudioStream.h"

#include <new>

#include "AudioRecordReader.h"
#include "TAVCDCAudioItem.h"
#include "TAVMem.h"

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
    Free();
    if (!s) return -1;
    AudioRecordReader in(s);
    int32_t id, rate, layout, frames, decodedSize, bytes;
    if (!in.ReadInt(id) || id > TAVCDCAudioItem::MAX_CODEC_ID) return -1;
    if (!in.ReadInt(rate) || !in.ReadInt(layout) || !in.ReadInt(frames) ||
        !in.ReadInt(decodedSize) || !in.ReadInt(bytes) || AudioDataBytes(layout, frames) < 0 ||
        !in.Holds(bytes))
        return -1;

    uint8_t* block = bytes > 0 ? static_cast<uint8_t*>(TAVMem::Alloc(bytes)) : nullptr;
    if ((bytes > 0 && !block) || !in.ReadBytes(block, bytes)) {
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

/*
 * Holds raw 16-bit PCM in a TAVMem block that AllocMem sizes from stereo and a frame count.
 * SetItemData and LoadPlainRecordBody fill it, GetSample hands out pointers into it, and
 * SavePlainRecord writes it for this class and its subclasses. A failed fill leaves the item
 * empty.
 */
#include "TAVRowAudioItem.h"

#include <new>

#include "AudioBlock.h"
#include "TAVMem.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

TAVRowAudioItem* TAVRowAudioItem::Create()
{
    return new (std::nothrow) TAVRowAudioItem();
}

TAVRowAudioItem::~TAVRowAudioItem()
{
    TAVMem::Free(data);
}

void TAVRowAudioItem::Free()
{
    TAVMem::Free(data);
    data = nullptr;
    stereo = sampleRate = sampleNum = dataSize = 0;
}

void TAVRowAudioItem::Releasei()
{
    delete this;
}

int TAVRowAudioItem::AllocMem(int frames)
{
    int64_t bytes = tavaudio::AudioDataBytes(stereo, frames);
    // A size of 0 frees the block and succeeds, leaving a valid empty item; a negative size or a
    // failed Realloc gives -1.
    void* block = bytes > 0 ? TAVMem::Realloc(data, int(bytes)) : nullptr;
    if (bytes <= 0 || !block) {
        TAVMem::Free(data);
        data = nullptr;
        sampleNum = dataSize = 0;
        return bytes == 0 ? 0 : -1;
    }
    data = static_cast<int16_t*>(block);
    sampleNum = frames;
    dataSize = int32_t(bytes);
    return 0;
}

int TAVRowAudioItem::SetItemData(TAVAUDIOFORMAT* format, int frames, void* samples)
{
    if (!format || (format->stereo != 0 && format->stereo != 1)) return -1;
    stereo = format->stereo;
    sampleRate = format->sampleRate;
    // A negative frame count becomes 0, which yields an empty item.
    if (AllocMem(frames < 0 ? 0 : frames) != 0) return -1;
    if (samples)
        TAVMem::Copy(data, samples, dataSize);
    else
        TAVMem::Zero(data, dataSize);
    return 0;
}

int TAVRowAudioItem::GetFormat(TAVAUDIOFORMAT* format)
{
    if (sampleNum == 0 || !format) return -1;
    *format = TAVAUDIOFORMAT{0, stereo, sampleRate, sampleNum, 1};
    return 0;
}

int TAVRowAudioItem::GetSampleNum()
{
    return sampleNum;
}

int TAVRowAudioItem::GetSample(int start, int count, void** samples)
{
    if (sampleNum == 0 || start < 0 || start >= sampleNum || count <= 0) return 0;
    // Example: sampleNum 100, start 90, count 20 gives 10 frames; the 64-bit sum avoids overflow.
    // For stereo, a start of 10 points at data + 20.
    if (int64_t(start) + count > sampleNum) count = sampleNum - start;
    *samples = data + (stereo + 1) * start;
    return count;
}

int TAVRowAudioItem::AssignFrom(TAVAudioItem*, TAVAUDIOFORMAT*)
{
    return -1;
}

void TAVRowAudioItem::SavePlainRecord(TAVStream* s)
{
    s->WriteInt(sampleRate);
    s->WriteInt(stereo);
    s->WriteInt(sampleNum);
    if (dataSize > 0) s->Write(data, 1, dataSize);
}

int TAVRowAudioItem::SaveDataToStream(TAVStream* s)
{
    if (!s) return -1;
    SavePlainRecord(s);
    return 0;
}

int TAVRowAudioItem::LoadPlainRecordBody(TAVStreamReader& in, int32_t rate)
{
    const int32_t layout = in.I32(), frames = in.I32();
    // The size is checked against what the stream holds before anything is allocated, so a
    // truncated record fails without a large allocation.
    int64_t bytes = in.Ok() ? tavaudio::AudioDataBytes(layout, frames) : -1;
    if (bytes < 0 || !in.Holds(bytes)) {
        Free();
        return -1;
    }
    stereo = layout;
    sampleRate = rate;
    if (AllocMem(frames) != 0 || !in.Bytes(data, size_t(dataSize))) {
        Free();
        return -1;
    }
    return 0;
}

int TAVRowAudioItem::LoadDataFromStream(TAVStream* s)
{
    if (!s) return -1;
    TAVStreamReader in(s);
    // The first word of a plain record is its sample rate; TAVCDCAudioItem reads this word itself
    // and calls LoadPlainRecordBody when it is above MAX_CODEC_ID.
    const int32_t rate = in.I32();
    if (!in.Ok()) {
        Free();
        return -1;
    }
    return LoadPlainRecordBody(in, rate);
}

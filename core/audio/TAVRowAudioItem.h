// TAVRowAudioItem: an audio item holding its samples as raw 16-bit PCM in memory. It
// serialises as the plain record: sampleRate, stereo, sampleNum, then the samples.
#pragma once

#include "TAVAudioItem.h"
#include "TAVExport.h"

class TAVStreamReader;

class TAV_API TAVRowAudioItem : public TAVAudioItem {
public:
    // Null when memory runs out.
    static TAVRowAudioItem* Create();

    void Free() override;
    void Releasei() override;
    // The plain record.
    int SaveDataToStream(TAVStream* s) override;
    // The plain record; -1 (the item left empty) when it is damaged or truncated.
    int LoadDataFromStream(TAVStream* s) override;
    int GetFormat(TAVAUDIOFORMAT* format) override;
    int GetSampleNum() override;
    // Points into the item's own data; no copy is made.
    int GetSample(int start, int count, void** samples) override;
    // Not supported: -1.
    int AssignFrom(TAVAudioItem* source, TAVAUDIOFORMAT* format) override;

    // Takes stereo and sampleRate from `format` and copies sampleNum frames from
    // `samples` (silence when samples is null). 0, or -1 for a null or unusable format
    // or when memory runs out (the item is then empty).
    int SetItemData(TAVAUDIOFORMAT* format, int sampleNum, void* samples);

    int32_t stereo = 0;
    int32_t sampleRate = 0;
    int32_t sampleNum = 0;
    int32_t dataSize = 0;     // bytes: (stereo + 1) * sampleNum * 2
    int16_t* data = nullptr;  // owned, allocated with TAVMem

protected:
    TAVRowAudioItem() { subType = 1; }
    ~TAVRowAudioItem() override;

    // Sizes `data` for sampleNum frames of the current layout (contents not kept
    // beyond the new size). 0, or -1 when the size is unusable or memory runs out; the
    // item is then empty.
    int AllocMem(int sampleNum);
    // The plain record without its first word, which the caller has read as `rate`.
    int LoadPlainRecordBody(TAVStreamReader& in, int32_t rate);
    void SavePlainRecord(TAVStream* s);
};

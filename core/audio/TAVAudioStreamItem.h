// TAVAudioStreamItem: plays a shared TAVAudioStream by decoding it on the fly through a
// cache of about a thousand values. The item plays sequentially: each request continues
// where the previous one ended, and a request that reaches the end of the stream gets
// what was left and rewinds, so the next request starts from the beginning again.
#pragma once

#include "TAVAudioItem.h"
#include "TAVExport.h"

class TAVAudioCodec;
class TAVAudioStream;

class TAV_API TAVAudioStreamItem : public TAVAudioItem {
public:
    static constexpr int CACHE_VALUES = 1000;
    // Room for a fill that stops just short of CACHE_VALUES plus one decode call.
    static constexpr int CACHE_BYTES = 4000;

    // Null when memory runs out.
    static TAVAudioStreamItem* Create();

    // Releases the stream and the codec and frees the buffers.
    void Free() override;
    void Releasei() override;
    // Not supported: -1.
    int SaveDataToStream(TAVStream* s) override;
    int LoadDataFromStream(TAVStream* s) override;
    int GetFormat(TAVAUDIOFORMAT* format) override;
    int GetSampleNum() override;
    // `count` frames from where the previous request ended (`start` is ignored); fewer
    // at the end of the stream, which then rewinds. A pass delivers sampleNum frames at
    // most: the codec's padding after the last frame is not played.
    int GetSample(int start, int count, void** samples) override;
    // Not supported: -1.
    int AssignFrom(TAVAudioItem* source, TAVAUDIOFORMAT* format) override;

    // Plays `stream` (a reference is kept; null plays nothing). -1 when no codec
    // decodes the stream or memory runs out.
    int SetStream(TAVAudioStream* stream);
    // Back to the beginning of the stream; -1 without a codec.
    int Rewind();

    int32_t stereo = 0;
    int32_t sampleRate = 0;
    int32_t encodedSize = 0;
    int32_t remaining = 0;  // encoded bytes not yet decoded
    int32_t sampleNum = 0;
    int32_t codecId = -1;  // of `codec`; -1 when none
    TAVAudioCodec* codec = nullptr;    // owned
    TAVAudioStream* stream = nullptr;  // referenced
    uint8_t* readStart = nullptr;      // the stream's encoded bytes
    uint8_t* readPos = nullptr;
    int32_t cacheCapacity = 0;  // CACHE_VALUES once the cache exists
    int32_t cacheIndex = 0;     // next cached value to hand out
    int32_t cacheAvail = 0;     // cached values not yet handed out
    int16_t* cache = nullptr;   // owned, CACHE_BYTES
    int32_t outCapacity = 0;    // bytes
    int16_t* outBuffer = nullptr;  // owned
    int32_t passLeft = 0;  // values this pass may still deliver: sampleNum * (stereo + 1)

protected:
    TAVAudioStreamItem() = default;
    ~TAVAudioStreamItem() override;

    // Sets sampleNum, creates the cache the first time and empties it; 0 or -1.
    int AllocMem(int sampleNum);
    // Decodes the next run into the cache: 0, or 1 at the end of the encoded data.
    int FillCache();
};

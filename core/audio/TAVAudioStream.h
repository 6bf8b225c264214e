// TAVAudioStream: a compressed record kept encoded in memory, to be decoded while it
// plays by any number of TAVAudioStreamItem objects sharing it.
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"

class TAV_API TAVAudioStream : public TAVIoObject {
public:
    // Null when memory runs out.
    static TAVAudioStream* Create();

    void Free() override;
    void Releasei() override;
    // Not supported: -1.
    int SaveDataToStream(TAVStream* s) override;
    // A compressed record (see TAVCDCAudioItem). A plain record is refused (-1,
    // codecId -1), as is a damaged or truncated one (the stream is then empty).
    int LoadDataFromStream(TAVStream* s) override;

    int32_t codecId = -1;  // -1 while empty
    int32_t stereo = 0;
    int32_t sampleRate = 0;
    int32_t encodedSize = 0;  // bytes
    int32_t sampleNum = 0;
    uint8_t* encoded = nullptr;  // owned, allocated with TAVMem

protected:
    TAVAudioStream() = default;
    ~TAVAudioStream() override;
};

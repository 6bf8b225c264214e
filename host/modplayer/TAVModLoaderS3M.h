// TAVModLoaderS3M: ScreamTracker 3 modules ("SCRM" at offset 44): up to 16 used
// channels, one sample per instrument, packed 64-row patterns.
#pragma once

#include "TAVModLoader.h"

class TAVModLoaderS3M : public TAVModLoader {
public:
    static constexpr int HEADER_BYTES = 96;
    static constexpr int ROWS = 64;
    static constexpr int CHANNELS = 16;  // channel settings 0..15 are the used ones
    // One pattern unpacked: 64 rows of 16 channels of note, instrument, volume, command, info.
    static constexpr int PATTERN_BYTES = ROWS * CHANNELS * 5;

    // Null when memory runs out.
    static TAVModLoaderS3M* Create();

    // "TAV S3M File TypeLoader".
    void GetName(TAVString& name) override;
    // Accepts "SCRM" at offset 44.
    int Test(TAVStream* s) override;
    // The pattern and header buffers: 0, or -1 without memory.
    int Init() override;
    // 0, or -1 when a count, a parapointer or packed pattern data lies outside the file,
    // the module has no used channel, or memory runs out.
    int Load(TAVStream* s) override;
    int Cleanup() override;

    uint8_t* patternBuf = nullptr;   // PATTERN_BYTES, from Init to Cleanup
    uint8_t* header = nullptr;       // HEADER_BYTES, from Init to Cleanup
    uint16_t* paraPointers = nullptr;  // instruments then patterns, allocated in Load

protected:
    TAVModLoaderS3M();
    ~TAVModLoaderS3M() override;
};

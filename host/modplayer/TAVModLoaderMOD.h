// TAVModLoaderMOD: ProTracker-style MOD files with 31 samples and a channel signature at
// offset 1080 (4 to 32 channels).
#pragma once

#include "TAVModLoader.h"

class TAVModLoaderMOD : public TAVModLoader {
public:
    // Bytes before the pattern data: song name, 31 sample headers, order table, signature.
    static constexpr int HEADER_BYTES = 1084;

    // Null when memory runs out.
    static TAVModLoaderMOD* Create();

    // "TAV MOD File TypeLoader".
    void GetName(TAVString& name) override;
    // Accepts one of the ten channel signatures at offset 1080.
    int Test(TAVStream* s) override;
    // The header buffer: 0, or -1 without memory.
    int Init() override;
    // 0, or -1 for an unknown signature, a song longer than the order table, patterns
    // the file does not hold, or no memory. Leaves the stream at the first sample's data.
    int Load(TAVStream* s) override;
    int Cleanup() override;

    // Channels of a signature, or 0 when it is not one of the table's.
    static int ChannelsOf(const uint8_t signature[4]);

    uint8_t* header = nullptr;    // HEADER_BYTES, from Init to Cleanup
    uint8_t* patternBuf = nullptr;  // one pattern's cells, allocated in Load

protected:
    TAVModLoaderMOD();
    ~TAVModLoaderMOD() override;
};

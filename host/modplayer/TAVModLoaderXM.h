// TAVModLoaderXM: FastTracker 2 extended modules ("Extended Module: "): up to 32
// channels, patterns of up to 256 rows, instruments with envelopes and several
// delta-coded samples each.
#pragma once

#include "TAVModLoader.h"

class TAVModLoaderXM : public TAVModLoader {
public:
    // Id, name, tracker name, version, header size, the counts and the order table.
    static constexpr int HEADER_BYTES = 336;
    static constexpr int MAX_ROWS = 256;

    // Null when memory runs out.
    static TAVModLoaderXM* Create();

    // "TAV XM File TypeLoader".
    void GetName(TAVString& name) override;
    // Accepts files starting with "Extended Module: ".
    int Test(TAVStream* s) override;
    // The header buffer: 0, or -1 without memory.
    int Init() override;
    // 1, or -1 when a count or offset lies outside the file (channels outside 1..32,
    // more than 256 orders or rows, packed pattern data cut short) or memory runs out.
    int Load(TAVStream* s) override;
    int Cleanup() override;

    uint8_t* header = nullptr;      // HEADER_BYTES, from Init to Cleanup
    uint8_t* patternBuf = nullptr;  // the pattern being converted, allocated in Load

protected:
    TAVModLoaderXM();
    ~TAVModLoaderXM() override;

private:
    int LoadPatterns(class TAVStreamReader& file);
    int LoadInstruments(class TAVStreamReader& file);
};

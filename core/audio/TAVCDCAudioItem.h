// TAVCDCAudioItem: a raw audio item that serialises either as the plain record or,
// with a codec, as the compressed record. Its samples always live decoded in `data`.
//
// Compressed record: codecId, sampleRate, stereo, sampleNum, decodedSize (the bytes a
// decoder may produce: the sample bytes plus one codec frame), encodedSize, then the
// encoded bytes. A reader tells the records apart by their first word: above 5000 it is
// the sample rate of a plain record, otherwise a codec identifier.
#pragma once

#include "TAVExport.h"
#include "TAVRowAudioItem.h"

class TAV_API TAVCDCAudioItem : public TAVRowAudioItem {
public:
    // Words up to this value open a compressed record; a plain record therefore needs
    // a sample rate above it.
    static constexpr int32_t MAX_CODEC_ID = 5000;

    // Null when memory runs out.
    static TAVCDCAudioItem* Create();

    void Releasei() override;
    // The plain record with codecId 0, else the compressed record; -1 (nothing
    // written) when no codec has codecId.
    int SaveDataToStream(TAVStream* s) override;
    // Either record. -1 for an unknown codec and for a damaged or truncated record
    // (the item is then empty; codecId keeps the value read).
    int LoadDataFromStream(TAVStream* s) override;

    int32_t codecId = 1;  // 0: plain records

protected:
    TAVCDCAudioItem() = default;
    ~TAVCDCAudioItem() override = default;

private:
    int LoadCompressedRecordBody(TAVStreamReader& in);
};

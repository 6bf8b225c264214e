// TAVModAudioItem: an audio item that plays a tracker module (MOD, S3M, XM, or a packed
// module record). It has no end: asked for frames, it runs the music on from where it is,
// looping the song by itself. 8000 Hz mono unless SetFormat says otherwise. The host
// exports it to game modules.
#pragma once

#include "TAVModTables.h"
#include "TAVAudioItem.h"
#include "TAVExport.h"

class TAVModMixer;

// Where a song is: the order position and row now playing, and the song's order count.
struct TAVMODPOSITION {
    int32_t order;
    int32_t row;
    int32_t orders;
};

class TAV_API TAVModAudioItem : public TAVAudioItem {
public:
    // Null when memory runs out. The engine's pitch tables come from the table file
    // "\Windows\ModPlay.tab"; programs that run without the device's files give them.
    static TAVModAudioItem* Create();
    static TAVModAudioItem* Create(const TAVMODTABLES& tables);

    // Releases the mixer and with it the song.
    void Free() override;
    void Releasei() override;
    // Writes nothing: 0.
    int SaveDataToStream(TAVStream* s) override;
    // Loads a MOD, S3M or XM file, or a packed module record, from the stream's start:
    // 0, or -1 (the item then plays silence) when no loader takes it or it is damaged.
    int LoadDataFromStream(TAVStream* s) override;
    // {0, stereo, sampleRate, -1, 1}: 0.
    int GetFormat(TAVAUDIOFORMAT* format) override;
    // -1: the item has no end.
    int GetSampleNum() override;
    // Produces `count` frames of the music at *samples and returns count; `start` is
    // ignored. Any count is served (the mixer works through it in pieces); an item
    // without a song gives silence. 0 for count <= 0 or when memory runs out.
    int GetSample(int start, int count, void** samples) override;
    // Not supported: -1.
    int AssignFrom(TAVAudioItem* source, TAVAUDIOFORMAT* format) override;

    // Takes stereo (0/1) and sampleRate from `format`; the mixer follows. 0.
    int SetFormat(TAVAUDIOFORMAT* format);

    // After the slots of TAVAudioItem, so that game modules reach it through the object
    // without linking against the host: fills `pos` and returns 0, or -1 without a song.
    virtual int GetPlayPosition(TAVMODPOSITION* pos);

    TAVModMixer* mixer = nullptr;  // owned
    int32_t stereo = 0;
    int32_t sampleRate = 8000;
    int32_t outCapacity = 0;        // bytes
    int16_t* outBuffer = nullptr;  // owned (TAVMem)

protected:
    TAVModAudioItem() { subType = 2; }
    static TAVModAudioItem* Make(const TAVMODTABLES* tables);
    ~TAVModAudioItem() override;
};

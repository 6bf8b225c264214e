// TAVRowAudioItemEx: a raw item played as a looping waveform at an adjustable rate
// (an 8.8 fixed-point step through the data per output frame), for tones and engine
// noises whose pitch follows the game.
#pragma once

#include "TAVExport.h"
#include "TAVRowAudioItem.h"

class TAV_API TAVRowAudioItemEx : public TAVRowAudioItem {
public:
    // Null when memory runs out.
    static TAVRowAudioItemEx* Create();

    void Free() override;
    void Releasei() override;
    // `count` frames of the waveform stepped from its beginning (`start` only has to be
    // non-negative); 0 while stopped or empty.
    int GetSample(int start, int count, void** samples) override;
    // Copies the source's samples (in the source's own layout) and takes the play rate
    // from `format`, or from the source's format when `format` is null. The step is
    // kept. 0, or -1 without a usable source or when memory runs out.
    int AssignFrom(TAVAudioItem* source, TAVAUDIOFORMAT* format) override;

    // step = rate * 256 / sampleRate (kept as it is while the item has no sample rate).
    int SetPlayRate(int rate);
    // Clears and sets `stopped`.
    int StartPlay();
    int StopPlay();

    int32_t stopped = 0;
    int32_t playRate = 0;        // Hz
    int32_t outCapacity = 0;     // 16-bit values outBuffer holds
    int16_t* outBuffer = nullptr;  // owned, allocated with TAVMem
    int32_t phase = 0;           // frames: where every request starts
    int32_t step = 256;          // 8.8 fixed point frames per output frame

protected:
    TAVRowAudioItemEx() = default;
    ~TAVRowAudioItemEx() override;
};

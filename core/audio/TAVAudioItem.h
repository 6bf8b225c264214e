// TAVAudioItem: anything that can describe its samples and hand out runs of 16-bit PCM
// frames on request. Mixer channels pull from items; the device starts them.
#pragma once

#include "TAVAudioTypes.h"
#include "TAVExport.h"
#include "TAVIoObject.h"

class TAV_API TAVAudioItem : public TAVIoObject {
public:
    // Slot 5: fills {0, stereo, sampleRate, sampleNum, 1} and returns 0; -1 (record
    // untouched) for an empty item.
    virtual int GetFormat(TAVAUDIOFORMAT* format) = 0;
    // Slot 6: length in frames.
    virtual int GetSampleNum() = 0;
    // Slot 7: makes up to `count` frames from frame `start` available at *samples and
    // returns how many; the pointer stays valid until the next call on the item.
    virtual int GetSample(int start, int count, void** samples) = 0;
    // Slot 8: copies another item's samples into this one; -1 where unsupported.
    virtual int AssignFrom(TAVAudioItem* source, TAVAUDIOFORMAT* format) = 0;

protected:
    TAVAudioItem() = default;
};

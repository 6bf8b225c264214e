// Audio item records and audio-manager sets as host files: built in memory, written
// whole through a temporary name, read whole and checked by the engine's own loaders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TAVAudioManager.h"
#include "TAVCDCAudioItem.h"
#include "TAVRef.h"

class TAVIoObject;

namespace tavsnd {

// A codec item of interleaved 16-bit values, saved plain (codecId 0) or compressed.
TAVCDCAudioItem* MakeItem(const std::vector<int16_t>& values, int rate, int channels, int codecId);

// Writes the object's record to `path` (nothing is left there on failure); false with
// `error` set.
bool SaveRecord(TAVIoObject* object, const std::string& path, std::string& error);

// What a sound file holds: one audio item record, or an audio set.
struct SoundFile {
    TAVRef<TAVCDCAudioItem> item;
    TAVRef<TAVAudioManager> set;
};
enum class SoundKind { Any, Item, Set };

// Reads `path` whole and loads it as `kind`. With Any the file is tried as both, and the
// reading that the loader accepts and that takes the whole file wins. False with `error`
// set when the file cannot be read or no loader accepts it.
bool LoadSoundFile(const std::string& path, SoundKind kind, SoundFile& file, std::string& error);

// Why a loaded item cannot be described or written as a WAV file, or "" when it can. The
// loader keeps whatever rate the record gives; it is checked here before any arithmetic.
std::string ItemFormatProblem(const TAVCDCAudioItem& item);

}  // namespace tavsnd

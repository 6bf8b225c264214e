// Audio item records and audio-manager sets as host files: built in memory, written
// whole through a temporary name, read whole and checked by the engine's own loaders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TAVCDCAudioItem;
class TAVIoObject;

namespace tavsnd {

// A codec item of interleaved 16-bit values, saved plain (codecId 0) or compressed.
TAVCDCAudioItem* MakeItem(const std::vector<int16_t>& values, int rate, int channels, int codecId);

// Writes the object's record to `path` (nothing is left there on failure); false with
// `error` set.
bool SaveRecord(TAVIoObject* object, const std::string& path, std::string& error);

// Reads `path` whole and loads the object from it; false with `error` set when the file
// cannot be read or the loader refuses it (`what` names what the file should hold).
bool LoadRecord(TAVIoObject* object, const std::string& path, const std::string& what,
                std::string& error);

}  // namespace tavsnd

// Engine objects on host paths for the tool: loading with a reason on failure, and saving
// through a temporary file so that no partial output is left.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TAVIoObject.h"
#include "TAVRef.h"
#include "TAVString.h"

class TAVPalette;
class TAVStream;

namespace tavimg {

// A host path as the engine's UTF-16 path.
TAVString EnginePath(const std::filesystem::path& path);

// Loads the object's bare serialised data (the form of .img, .tab and similar files).
// False with `error` set when the file cannot be opened or its data is damaged.
bool LoadObject(const std::filesystem::path& path, TAVIoObject* object, std::string& error);

// Writes the object's bare serialised data.
bool SaveObject(const std::filesystem::path& path, TAVIoObject* object, std::string& error);

// Runs `write` on an engine stream over a temporary file and moves the file into place
// when `write` succeeds (returns 0).
bool WriteThroughStream(const std::filesystem::path& path, const std::function<int(TAVStream*)>& write,
                        std::string& error);

// A palette named on the command line: the palette of an indexed PNG (".png"), or a PAL
// file (256 colour words; the palette part of a palette-plus-table file also works).
// Null with `error` set when it cannot be read.
TAVRef<TAVPalette> LoadPaletteFile(const std::filesystem::path& path, std::string& error);

}  // namespace tavimg

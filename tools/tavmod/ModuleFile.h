// A module file as the music tool sees it: read whole and loaded into a module record,
// through the format loaders (MOD, S3M, XM) or as a packed module record.
#pragma once

#include <string>

#include "TAVModModule.h"
#include "TAVRef.h"

namespace tavmod {

// What was loaded. `packed` tells a packed module record from a file read by a loader.
struct ModuleFile {
    TAVRef<TAVModModule> module;
    bool packed = false;

    // The format's short name: "MOD", "S3M", "XM", or "packed" for a packed record.
    std::string Format() const;
};

// Loads `path` into `file` without reading the samples' data. False with `error` set
// when the file cannot be read or no loader accepts it.
bool LoadModuleFile(const std::string& path, ModuleFile& file, std::string& error);

}  // namespace tavmod

// A module file as the music tool sees it: read whole and loaded the way the player
// loads it, by a module audio item: through the format loaders (MOD, S3M, XM) or as a
// packed module record, with every sample prepared in the mixer's store.
#pragma once

#include <string>

#include "TAVModAudioItem.h"
#include "TAVModModule.h"
#include "TAVRef.h"

namespace tavmod {

struct ModuleFile {
    TAVRef<TAVModAudioItem> item;
    bool packed = false;  // a packed module record rather than a file read by a loader

    TAVModModule* Module() const;
    // The format's short name: "MOD", "S3M", "XM", or "packed" for a packed record.
    std::string Format() const;
};

// Loads `path` into `file`. False with `error` set when the file cannot be read, no
// loader accepts it or it is damaged.
bool LoadModuleFile(const std::string& path, ModuleFile& file, std::string& error);

}  // namespace tavmod

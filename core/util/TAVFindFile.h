// Enumeration of the entries of a folder that match a wildcard pattern and an
// attribute mask.
#pragma once

#include "TAVExport.h"
#include "TAVString.h"

class TAV_API TAVFindFile {
public:
    // Attribute classes of an entry (bits of `attributes` and `mask`).
    enum {
        ATTR_DIRECTORY = 1,
        ATTR_FILE = 2,
        ATTR_READONLY = 4,
        ATTR_HIDDEN = 8,
    };

    // Slot order is part of the module contract.
    virtual void FindNext() = 0;
    // Ends the search and deletes the object.
    virtual void Close() = 0;

    // Positioned on the first entry whose class includes every bit of mask (0 accepts
    // all); when nothing matches, name is "" and status -1. Null only for package paths
    // (containing "@"), whose contents cannot be enumerated.
    static TAVFindFile* FindFirst(const TAVString& pattern, uint32_t mask);

    TAVString name;      // file name of the current match, "" when the search is over
    int attributes = 0;  // class of the current match, 0 when the search is over
    uint32_t mask = 0;
    int status = 0;  // 0 while matches may remain, -1 when the search is over

protected:
    virtual ~TAVFindFile() = default;
};

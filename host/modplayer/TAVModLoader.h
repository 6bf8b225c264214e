// TAVModLoader: the base of the format loaders. The module tries its list of loaders in
// order; the first whose Test() accepts the stream gets Init(), Load() and Cleanup().
#pragma once

#include <cstdint>

#include "TAVString.h"

class TAVModModule;
class TAVStream;

class TAVModLoader {
public:
    TAVModLoader(const TAVModLoader&) = delete;
    TAVModLoader& operator=(const TAVModLoader&) = delete;

    // Slot 0: 0x1000000.
    virtual int GetVersion();
    // Slot 1: the loader's long name, "TAV ... File TypeLoader".
    virtual void GetName(TAVString& name) = 0;
    // Slot 2: nonzero when the stream (positioned at 0) holds this loader's format;
    // 0 on a mismatch or a short read.
    virtual int Test(TAVStream* s) = 0;
    // Slot 3: allocates the working buffers: 0, or -1 without memory.
    virtual int Init() = 0;
    // Slot 4: fills the module from the stream (positioned at 0): -1 on failure, another
    // value (0, or 1 for XM) on success.
    virtual int Load(TAVStream* s) = 0;
    // Slot 5: frees whatever working memory is allocated; returns 0.
    virtual int Cleanup() = 0;

    // Drops one reference; at zero runs Cleanup() and deletes the loader.
    void Release();

    int32_t refCount = 1;
    TAVString displayName;          // appended to the module's load log after Load()
    TAVModModule* module = nullptr;  // the module being filled (set by the module)
    TAVModLoader* next = nullptr;    // next loader in the module's list

protected:
    TAVModLoader() = default;
    // Declared after the six slots so they keep their positions; only Release() deletes.
    virtual ~TAVModLoader() = default;
};

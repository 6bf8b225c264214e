// TAVStreamHandle: owns one TAVStream and closes it when the handle goes out of scope.
// Streams are not reference-counted; Close() is the only way to dispose of one, so the
// handle is a unique_ptr whose deleter calls it.
#pragma once

#include <memory>

#include "TAVStream.h"
#include "TAVString.h"

struct TAVStreamCloser {
    void operator()(TAVStream* s) const
    {
        if (s) s->Close();
    }
};

using TAVStreamHandle = std::unique_ptr<TAVStream, TAVStreamCloser>;

// Opens `path` (a file or 'package@entry') in `mode`; an empty handle when it cannot be
// opened.
inline TAVStreamHandle TAVOpenStream(const wchar* path, int mode)
{
    return TAVStreamHandle(TAVStream::CreateStream(path, mode));
}
inline TAVStreamHandle TAVOpenStream(const TAVString& path, int mode)
{
    return TAVOpenStream(path.c_str(), mode);
}

// Opening an entry ("@folder\name") of a package that is already open as a stream.
#pragma once

#include "TAVStream.h"

namespace tavio {

// Takes over `container`: it is either owned by the returned stream or closed. Null when
// the entry does not exist or cannot be opened in `mode`.
TAVStream* OpenPackageEntry(TAVStream* container, const wchar* entry, int mode);

}  // namespace tavio

// Where the system's debug lines go: stderr, unless switched off.
#pragma once

#include <string_view>

#include "platform/Export.h"

namespace tavplat {

TAVPLAT_API void SetDebugOutputEnabled(bool on);
TAVPLAT_API bool IsDebugOutputEnabled();
// Writes the text as UTF-8 to stderr (when enabled), carriage returns dropped.
TAVPLAT_API void DebugOutput(std::u16string_view text);

}  // namespace tavplat

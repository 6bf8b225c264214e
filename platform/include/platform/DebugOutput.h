// Where the system's debug lines go: stderr, unless switched off.
#pragma once

#include <string_view>

namespace tavplat {

void SetDebugOutputEnabled(bool on);
bool IsDebugOutputEnabled();
// Writes the text as UTF-8 to stderr (when enabled), carriage returns dropped.
void DebugOutput(std::u16string_view text);

}  // namespace tavplat

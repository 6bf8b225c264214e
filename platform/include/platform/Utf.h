// Conversions between the system's UTF-16 text and the host's UTF-8 strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace tavplat {

// Unpaired surrogates become U+FFFD.
TAVPLAT_API std::string ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
TAVPLAT_API std::u16string FromUtf8(std::string_view text);

}  // namespace tavplat

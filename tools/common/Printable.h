// Names read from files shown on a terminal: a hostile name must not be able to move the
// cursor, change colours or hide the rest of a message.
#pragma once

#include <string>
#include <string_view>

namespace tavtool {

// `bytes` with every byte outside printable ASCII (control bytes, DEL and bytes of 0x80
// and above) written as \xNN.
std::string Printable(std::string_view bytes);

}  // namespace tavtool

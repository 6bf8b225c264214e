/*
 * Escapes bytes for a terminal, keeping 0x20..0x7E and writing every other byte as four
 * characters, so a line break (0x0A) becomes \x0A.
 */
#include "Printable.h"

namespace tavtool {

std::string Printable(std::string_view bytes)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += HEX[b >> 4];
            shown += HEX[b & 15];
        }
    }
    return shown;
}

}  // namespace tavtool

// Identifiers of the items in image and audio sets. An identifier is written as a number
// (decimal, or hexadecimal with 0x) or as a name; a name stands for the identifier the
// runtime derives from it (the first word of the SHA-1 of its characters), so a game
// can look the item up by the same name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavtool {

struct ItemId {
    uint32_t value = 0;
    std::string name;  // empty for a numeric identifier
};

// False for empty text.
bool ParseItemId(std::string_view text, ItemId& id);

// "0x0000002A", with the name when there is one.
std::string DescribeId(uint32_t value, const std::string& name = {});

}  // namespace tavtool

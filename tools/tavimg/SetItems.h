// The items named on the `set` command line: [ID=][rle:|raw:]IN.png. An identifier is a
// number (decimal, or hexadecimal with 0x) or a name, which stands for the identifier the
// runtime derives from it (the first word of the SHA-1 of its characters), so a game can
// look the image up by the same name. Without ID= the file's name without extension is
// the name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ItemId.h"

namespace tavimg {

enum class ItemKind { Auto, Rle, Raw };

struct SetItem {
    uint32_t id = 0;
    std::string name;  // empty for a numeric identifier
    ItemKind kind = ItemKind::Auto;
    std::string path;
};

// False for an empty identifier or file.
bool ParseSetItem(std::string_view text, SetItem& item);

using tavtool::DescribeId;

}  // namespace tavimg

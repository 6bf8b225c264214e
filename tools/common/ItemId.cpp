/*
 * Turns command-line text into item identifiers and formats them for messages. Text that parses
 * completely as a decimal or 0x-hexadecimal unsigned number is used as the value. Any other text
 * is kept as a name, and its value is TAVSHACode::SHA of its UTF-16 form.
 */
#include "ItemId.h"

#include <charconv>
#include <cstdio>

#include "TAVSHACode.h"
#include "platform/Utf.h"

namespace tavtool {

namespace {

bool ParseNumber(std::string_view text, uint32_t& value)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return false;
    // A sign, trailing text or a value wider than 32 bits fails, so "42x" or "-1" is taken as a
    // name instead.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseItemId(std::string_view text, ItemId& id)
{
    if (text.empty()) return false;
    if (ParseNumber(text, id.value)) {
        id.name.clear();
        return true;
    }
    id.name = std::string(text);
    std::u16string wide = tavplat::FromUtf8(text);
    id.value = TAVSHACode::SHA(wide.c_str(), int32_t(wide.size()));
    return true;
}

std::string DescribeId(uint32_t value, const std::string& name)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", value);
    return name.empty() ? hex : std::string(hex) + " (" + name + ")";
}

}  // namespace tavtool

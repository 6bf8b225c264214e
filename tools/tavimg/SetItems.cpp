#include "SetItems.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "TAVSHACode.h"
#include "platform/Utf.h"

namespace tavimg {

namespace {

bool ParseNumber(std::string_view text, uint32_t& value)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

void SetId(std::string_view text, SetItem& item)
{
    if (ParseNumber(text, item.id)) {
        item.name.clear();
        return;
    }
    item.name = std::string(text);
    const std::u16string wide = tavplat::FromUtf8(text);
    item.id = TAVSHACode::SHA(wide.c_str(), int32_t(wide.size()));
}

}  // namespace

bool ParseSetItem(std::string_view text, SetItem& item)
{
    item = SetItem{};
    std::string_view id;
    if (const size_t eq = text.find('='); eq != std::string_view::npos) {
        id = text.substr(0, eq);
        text.remove_prefix(eq + 1);
        if (id.empty()) return false;
    }
    if (text.starts_with("rle:")) {
        item.kind = ItemKind::Rle;
        text.remove_prefix(4);
    } else if (text.starts_with("raw:")) {
        item.kind = ItemKind::Raw;
        text.remove_prefix(4);
    }
    if (text.empty()) return false;
    item.path = std::string(text);
    const std::string stem = std::filesystem::path(item.path).stem().string();
    if (id.empty()) id = stem;
    if (id.empty()) return false;
    SetId(id, item);
    return true;
}

std::string DescribeId(uint32_t id, const std::string& name)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", id);
    return name.empty() ? hex : std::string(hex) + " (" + name + ")";
}

}  // namespace tavimg

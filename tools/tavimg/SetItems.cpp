/*
 * Turns one `set` item into a SetItem: an optional ID= prefix, then an optional rle: or raw:
 * marker (without one the kind stays Auto), then the path. Without ID= the path's stem is parsed
 * as the identifier, so rle:tiles/Wall.png has the name Wall.
 */
#include "SetItems.h"

#include <filesystem>

namespace tavimg {

bool ParseSetItem(std::string_view text, SetItem& item)
{
    // Reset first so that a failed parse leaves no fields of an earlier item behind.
    item = SetItem{};
    std::string_view id;
    // Only the first '=' splits, so the path itself may contain '='.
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
    tavtool::ItemId parsed;
    if (!tavtool::ParseItemId(id, parsed)) return false;
    item.id = parsed.value;
    item.name = parsed.name;
    return true;
}

}  // namespace tavimg

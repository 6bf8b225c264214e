// How `tavpak create` stores each file: explicit patterns first, otherwise the data-encoder
// method that makes the file smallest, or stored as it is when compression does not help.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavpak {

// A wildcard pattern ("*", "?", ASCII case ignored) choosing an entry type. A pattern
// with a folder separator ("\" or "/") is matched against the whole path in the
// package, any other against the file name alone.
struct StorageRule {
    std::string pattern;
    int type;  // TAVPKFileEntry::TYPE_STORED or TYPE_MEMORY
};

// The type chosen by the last rule matching `packagePath` ("\"-separated); -1 when no
// rule matches.
int ExplicitType(const std::vector<StorageRule>& rules, std::string_view packagePath);

struct Encoding {
    int method = 0;
    std::vector<unsigned char> bytes;  // the data-encoder stream
};

// Encodes `content` with each of `methods` and keeps the smallest result; nullopt when no
// encoding is smaller than the content itself.
std::optional<Encoding> SmallestEncoding(std::span<const unsigned char> content, std::span<const int> methods);

}  // namespace tavpak

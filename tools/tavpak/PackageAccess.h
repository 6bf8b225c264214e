// Reading packages from the tool: opening a package (or a package inside a package) given
// on the command line, and measuring and decoding compressed entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TAVPackage.h"
#include "TAVStreamHandle.h"

namespace tavpak {


// Opens a package named on the command line: a host file, or "outer.TAV@inner.TAV" for a
// package stored inside another. The host file is the longest leading part that exists,
// so host names holding "@" open too; each "@" after it steps into an entry. Null with
// `why` set when it cannot be opened.
TAVStreamHandle OpenForReading(std::string_view path, std::string& why);

// Creates (or truncates) a host file for writing through the engine; null on failure.
TAVStreamHandle CreateForWriting(const std::filesystem::path& hostPath);

// Reads everything left in `s`.
std::vector<unsigned char> ReadAll(TAVStream* s);

// The content of an entry listed in the open package `pkg`, read the way the engine serves
// it (compressed entries are decoded); nullopt when it cannot be read whole.
std::optional<std::vector<unsigned char>> ReadEntry(TAVStream* pkg, const TAVPKFileEntry& e);

// How a compressed entry is stored: its data-encoder method and the bytes it occupies.
struct PackedForm {
    int method = 0;
    int64_t bytes = 0;
};

// Walks the block framing of compressed entries and decodes their blocks. Entries that
// share their bytes (a hostile package may point thousands of entries at one long chain
// of blocks) are walked and decoded once, so the work stays in proportion to the package.
class PackedEntries {
public:
    explicit PackedEntries(TAVStream* pkg) : pkg(pkg) {}

    // The framing of the compressed entry `e`; nullopt when it is malformed.
    std::optional<PackedForm> Measure(const TAVPKFileEntry& e);
    // The number of bytes the entry's blocks decode to (the bytes themselves are not
    // kept); -1 when the framing is malformed or a block does not decode.
    int64_t DecodedSize(const TAVPKFileEntry& e);

private:
    struct Chain {
        bool framed = false;
        int method = 0;
        int64_t bytes = 0;      // blocks with their length words, method word included
        int64_t available = 0;  // raw: bytes after the method word
        int64_t decoded = -2;   // -2: not decoded yet; -1: corrupt
    };
    Chain& At(int32_t offset);
    int64_t Decode(int32_t offset, const Chain& chain);

    TAVStream* pkg;
    std::map<int32_t, Chain> chains;
};

// "stored", "memory", or the name of a compressed entry's method.
std::string StorageName(const TAVPKFileEntry& e, const std::optional<PackedForm>& packed);

}  // namespace tavpak

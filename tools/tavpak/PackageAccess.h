// Reading packages from the tool: opening a package (or a package inside a package) given
// on the command line, addressing its entries, and measuring compressed entries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TAVPackage.h"
#include "TAVStreamHandle.h"

namespace tavpak {

// Opens a host path for reading through the engine, so "outer.TAV@inner.TAV" opens a
// package stored inside another. Null when it cannot be opened.
TAVStreamHandle OpenForReading(std::string_view path);

// Creates (or truncates) a host file for writing through the engine; null on failure.
TAVStreamHandle CreateForWriting(const std::filesystem::path& hostPath);

// The engine path of an entry: "package@folder\name". Directory bytes are widened the way
// the lookup widens them, so every listed name can be addressed.
std::u16string EntryAddress(std::string_view package, std::string_view entryPath);

// Reads everything left in `s`.
std::vector<unsigned char> ReadAll(TAVStream* s);

// The content of an entry listed in the open package `pkg`, read the way the engine serves
// it (compressed entries are decoded); nullopt when it cannot be read whole.
std::optional<std::vector<unsigned char>> ReadEntry(TAVStream* pkg, const TAVPKFileEntry& e);

// A directory name made safe to print: bytes outside printable ASCII become "?".
std::string Printable(std::string_view name);

// How a compressed entry is stored: its data-encoder method and the bytes it occupies.
struct PackedForm {
    int method = 0;
    int64_t bytes = 0;
};
// Follows the block framing of a compressed entry; nullopt when it is malformed.
std::optional<PackedForm> MeasurePacked(TAVStream* pkg, const TAVPKFileEntry& e);

// "stored", "memory", or the name of a compressed entry's method.
std::string StorageName(const TAVPKFileEntry& e, const std::optional<PackedForm>& packed);

}  // namespace tavpak

// Writes package files: the entries' bytes first, in the order they are added, then the
// directory (folders with their sub-folders and file lists), then the directory's position
// as the last four bytes.
//
// Entry names become 8-bit directory names, so they are restricted to printable ASCII
// without "\", "/" (folder separators) and "@" (which starts an entry name in a path);
// "." and ".." are refused too, so an extracted package cannot climb out of its folder.
// Names must be unique, ignoring ASCII case, within a folder: lookups find the first.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TAVPackage.h"

namespace tavpak {

class PackageWriter {
public:
    // Writes into `out`, which must report written items as file streams do. Entry
    // offsets count from the position `out` has now.
    explicit PackageWriter(TAVStream* out);
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    // All return false on failure, with the reason in Error().

    // Adds a folder and any missing parents; components are separated by "\" or "/".
    bool AddFolder(std::string_view path);
    // Adds a stored (TYPE_STORED) or memory-served (TYPE_MEMORY) entry with these bytes.
    bool AddStored(std::string_view path, std::span<const unsigned char> content, int type);
    // Adds an entry compressed with the data encoder's `method` (0..4).
    bool AddCompressed(std::string_view path, std::span<const unsigned char> content, int method);
    // Adds an entry whose bytes are already in the data encoder's format and decode to
    // `decodedSize` bytes.
    bool AddEncoded(std::string_view path, std::span<const unsigned char> encoded, int decodedSize);
    // Writes the directory and its position. No entry can be added afterwards.
    bool Finish();

    const std::string& Error() const { return error; }
    // Bytes written so far.
    int64_t Size() const { return written; }

    // Whether `name` may be a folder or file name; `why` says what is wrong with it.
    static bool IsValidName(std::string_view name, std::string& why);

    // The directory tree gathered until Finish (defined with the writer).
    struct Folder;

private:

    bool AddEntry(std::string_view path, std::span<const unsigned char> bytes, TAVPKFileEntry entry);
    // The folder that holds `path`'s last component (created when missing); null on a bad
    // path. `leaf` receives the last component.
    Folder* FolderFor(std::string_view path, std::string& leaf);
    bool WriteBytes(std::span<const unsigned char> bytes);
    bool Fail(std::string message);

    TAVStream* out;
    int64_t written = 0;
    bool finished = false;
    std::unique_ptr<Folder> root;
    std::string error;
};

}  // namespace tavpak

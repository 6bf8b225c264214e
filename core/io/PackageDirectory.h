// Bounds-checked reading of a package directory, shared by the entry lookup and by the
// tools that list a whole package.
//
// Package files come from users and games, so nothing read from the directory is trusted:
// every position is checked against the package size before it is read, names are only
// read when the package holds their bytes, and each walk has a budget of steps so that a
// directory whose links form a loop (or a web that reaches the same records many times)
// ends in an error instead of running forever.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TAVPackage.h"
#include "TAVStreamReader.h"

namespace tavio {

class PackageDirectory {
public:
    struct Folder {
        int64_t pos = 0;          // where the record starts
        std::string name;         // 8-bit name as stored (up to its first zero byte)
        bool hasChild = false;
        int64_t childPos = 0;     // E: the first child record, when hasChild
        int64_t filesPos = 0;     // E + filesRel: the file list
        int64_t nextFlagPos = 0;  // E + nextRel: the hasNext word
    };
    struct File {
        std::string name;
        TAVPKFileEntry entry{};
    };
    enum class Step { Found, End, Corrupt };

    // Reads the package size and the root record's position. False when the stream is
    // too small or the position lies outside it.
    bool Open(TAVStream* pkg);
    int64_t PackageSize() const { return size; }

    bool ReadRoot(Folder& root) { return ReadFolder(rootPos, root); }
    // The first child of `parent`: End when it has none.
    Step ReadFirstChild(const Folder& parent, Folder& child);
    // The sibling after `folder`: End at the end of the chain. `next` may be `folder`.
    Step ReadNextSibling(const Folder& folder, Folder& next);
    // Reads the file-list item at `itemPos` and moves `itemPos` past it: End at the
    // list's terminating zero.
    Step ReadFileItem(int64_t& itemPos, File& file);

    // True when the bytes a stream over `e` would serve lie inside the package: the whole
    // content for stored entries, the method word for compressed ones.
    bool EntryInside(const TAVPKFileEntry& e) const;

private:
    bool ReadFolder(int64_t pos, Folder& f);
    bool Spend();  // one step of the walk's budget
    bool Fits(int64_t pos, int64_t n) const { return pos >= 0 && n >= 0 && pos <= size - n; }
    // A checked reader of the package's bytes from `pos` to the end of the window, which
    // then holds at least n of them; a failed reader when the package does not hold n
    // bytes from `pos` or they cannot be read.
    TAVStreamReader ReaderAt(int64_t pos, int64_t n);
    // Loads the bytes from `pos` on (at least n) into the window.
    bool FillWindow(int64_t pos, int64_t n);
    bool ReadInt(int64_t& pos, int32_t& v);
    bool ReadName(int64_t& pos, std::string& name);

    TAVStream* stream = nullptr;
    int64_t size = 0;
    int64_t rootPos = 0;
    // Directory records are small and read mostly front to back, so the package is read
    // a window at a time instead of one stream call per field.
    std::vector<unsigned char> window;
    int64_t windowPos = 0;
    int64_t stepsLeft = 0;
};

// Case-insensitive (ASCII) comparison of a stored 8-bit name with a wanted name. Stored
// bytes are widened with sign extension, as the string loader widens them.
bool PackageNameEquals(const std::string& stored, std::u16string_view wanted);

// Every folder and file of a package in directory order: a folder, its files, then its
// sub-folders. Each item names the folder item that holds it instead of carrying its whole
// path, so a listing takes memory in proportion to the directory however deep it nests.
struct PackageItem {
    std::string name;  // as stored
    int parent = -1;   // index of the folder item holding it; -1 for the root folder
    int depth = 0;     // 0 for items of the root folder
    bool folder = false;
    TAVPKFileEntry entry{};  // files only
};

// Folders nested deeper than this are refused by ListPackage: the engine's lookup walks
// one folder per path component, and no package worth reading nests this deep, while a
// hostile one could nest thousands of levels to make every path enormous.
constexpr int PACKAGE_MAX_NESTING = 64;

// False when the directory is corrupt or nests deeper than PACKAGE_MAX_NESTING; `items`
// then holds what was read before and `why` (when given) says which.
bool ListPackage(TAVStream* pkg, std::vector<PackageItem>& items, std::string* why = nullptr);

// The path of items[index] in the package: the names from the root joined with "\".
std::string PackageItemPath(const std::vector<PackageItem>& items, size_t index);

}  // namespace tavio

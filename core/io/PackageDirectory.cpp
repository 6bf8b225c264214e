/*
 * Walks the folder tree of a package whose directory sits at the end of the stream. Open reads the
 * root record's position from the last four bytes. Each folder record holds its name, offsets to
 * its file list and to its next-sibling flag, and a child flag; the first child's record follows
 * directly. All reads go through one cached window of the stream, and each walk step spends from a
 * budget, so corrupt or circular offsets give Step::Corrupt instead of looping. ListPackage
 * flattens the tree into items with parent indices, and PackageItemPath rebuilds a path from them.
 */
#include "PackageDirectory.h"

#include <algorithm>
#include <span>

#include "TAVTextUtil.h"

namespace tavio {

namespace {

// Smallest folder record: an empty name and three words.
constexpr int64_t MIN_FOLDER_RECORD = 16;
constexpr int ENTRY_BYTES = int(sizeof(TAVPKFileEntry));
constexpr int WINDOW_BYTES = 4096;

}  // namespace

// Must be called before any other read. Tell after a seek to the end gives the package size.
bool PackageDirectory::Open(TAVStream* pkg)
{
    stream = pkg;
    window.clear();
    pkg->Seek(0, TAVStream::SEEK_FROM_END);
    size = pkg->Tell();
    if (size < 4) return false;
    // Every step of a walk reads at least four bytes that no other step of a sound
    // directory reads, so a walk needing more steps than that is going round in circles.
    stepsLeft = size / 4 + 1;

    TAVStreamReader tail = ReaderAt(size - 4, 4);
    rootPos = tail.I32();
    // The root must leave room for at least the smallest folder record.
    return tail.Ok() && Fits(rootPos, MIN_FOLDER_RECORD);
}

// A child's record starts right after its parent's record, at childPos.
PackageDirectory::Step PackageDirectory::ReadFirstChild(const Folder& parent, Folder& child)
{
    if (!parent.hasChild) return Step::End;
    return ReadFolder(parent.childPos, child) ? Step::Found : Step::Corrupt;
}

PackageDirectory::Step PackageDirectory::ReadNextSibling(const Folder& folder, Folder& next)
{
    // The sibling flag word comes first, and a nonzero flag is followed directly by the sibling's
    // record.
    int64_t pos = folder.nextFlagPos;
    int32_t hasNext = 0;
    if (!Spend() || !ReadInt(pos, hasNext)) return Step::Corrupt;
    if (hasNext == 0) return Step::End;
    return ReadFolder(pos, next) ? Step::Found : Step::Corrupt;
}

// A file list is a series of items, each a nonzero flag word, a name and five int32 entry words,
// ended by a zero flag. itemPos moves past each item so that the next call reads the one after it.
PackageDirectory::Step PackageDirectory::ReadFileItem(int64_t& itemPos, File& file)
{
    int32_t more = 0;
    if (!Spend() || !ReadInt(itemPos, more)) return Step::Corrupt;
    if (more == 0) return Step::End;
    if (!ReadName(itemPos, file.name)) return Step::Corrupt;
    TAVStreamReader in = ReaderAt(itemPos, ENTRY_BYTES);
    file.entry.reserved0 = in.I32();
    file.entry.offset = in.I32();
    file.entry.size = in.I32();
    file.entry.reserved1 = in.I32();
    file.entry.type = in.I32();
    if (!in.Ok()) return Step::Corrupt;
    itemPos += ENTRY_BYTES;
    return Step::Found;
}

// Stored and memory entries must have all of their data inside the package; other types need only
// four bytes at their offset.
bool PackageDirectory::EntryInside(const TAVPKFileEntry& e) const
{
    if (e.offset < 0 || e.size < 0) return false;
    bool stored = e.type == TAVPKFileEntry::TYPE_STORED || e.type == TAVPKFileEntry::TYPE_MEMORY;
    return Fits(e.offset, stored ? e.size : 4);
}

// A record is a name, then filesRel, nextRel and the child flag. Both offsets are relative to the
// end of the record.
bool PackageDirectory::ReadFolder(int64_t pos, Folder& f)
{
    if (!Spend()) return false;
    f.pos = pos;
    int32_t filesRel = 0, nextRel = 0, hasChild = 0;
    if (!ReadName(pos, f.name) || !ReadInt(pos, filesRel) || !ReadInt(pos, nextRel) || !ReadInt(pos, hasChild))
        return false;
    // The targets are checked when they are followed.
    f.hasChild = hasChild != 0;
    f.childPos = pos;
    // For example, a record at 100 with a 3-character name ends at 100 + 4 + 4 + 12 = 120, so a
    // filesRel of 8 puts the files at 128.
    f.filesPos = pos + filesRel;
    f.nextFlagPos = pos + nextRel;
    return true;
}

bool PackageDirectory::Spend()
{
    if (stepsLeft <= 0) return false;
    --stepsLeft;
    return true;
}

// The reader spans from pos to the end of the window, not only n bytes. An out-of-range request or
// a failed read gives an already-failed reader, so callers need only check Ok.
TAVStreamReader PackageDirectory::ReaderAt(int64_t pos, int64_t n)
{
    bool held = pos >= windowPos && n >= 0 && pos + n <= windowPos + int64_t(window.size());
    if (!Fits(pos, n) || (!held && !FillWindow(pos, n))) {
        TAVStreamReader failed(std::span<const uint8_t>{});
        failed.Fail();
        return failed;
    }
    return TAVStreamReader(std::span<const uint8_t>(window).subspan(size_t(pos - windowPos)));
}

bool PackageDirectory::FillWindow(int64_t pos, int64_t n)
{
    // The window takes at least 4096 bytes but stops at the end of the package: at position 10000
    // of a 12000-byte package it holds 2000 bytes.
    int length = int(std::min<int64_t>(std::max<int64_t>(n, WINDOW_BYTES), size - pos));
    window.resize(size_t(length));
    stream->Seek(int(pos), TAVStream::SEEK_FROM_START);
    // Single-byte items: every stream family then reports the bytes it delivered.
    if (stream->Read(window.data(), 1, length) != length) {
        window.clear();
        return false;
    }
    windowPos = pos;
    return true;
}

bool PackageDirectory::ReadInt(int64_t& pos, int32_t& v)
{
    TAVStreamReader in = ReaderAt(pos, 4);
    v = in.I32();
    if (!in.Ok()) return false;
    pos += 4;
    return true;
}

// A name is a length word, then that many characters and a zero byte. A length of zero or less
// means an empty name with no bytes after it.
bool PackageDirectory::ReadName(int64_t& pos, std::string& name)
{
    int32_t length = 0;
    if (!ReadInt(pos, length)) return false;
    name.clear();
    if (length <= 0) return true;
    // The characters and their zero byte must be inside the package before anything is
    // allocated for them.
    int64_t stored = int64_t(length) + 1;
    TAVStreamReader in = ReaderAt(pos, stored);
    if (!in.Holds(stored)) return false;
    name.resize(size_t(length));
    if (!in.Bytes(name.data(), size_t(length))) return false;
    pos += stored;
    // A zero byte ends the name, as it ends the loaded string.
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return true;
}

bool PackageNameEquals(const std::string& stored, std::u16string_view wanted)
{
    if (stored.size() != wanted.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Each byte is sign-extended through signed char, so bytes above 127 become units outside
        // the ASCII range. An exact match is tried before comparing upper case.
        wchar unit = wchar(static_cast<signed char>(stored[i]));
        if (unit != wanted[i] && TAVTextUtil::ToUpper(unit) != TAVTextUtil::ToUpper(wanted[i])) return false;
    }
    return true;
}

// Items come in depth-first order, each folder followed by its files and then its sub-folders. On
// failure, why receives the reason when given.
bool ListPackage(TAVStream* pkg, std::vector<PackageItem>& items, std::string* why)
{
    using Folder = PackageDirectory::Folder;
    using Step = PackageDirectory::Step;
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    PackageDirectory dir;
    Folder root;
    if (!dir.Open(pkg) || !dir.ReadRoot(root)) return fail("corrupt package directory");

    struct Pending {
        Folder folder;
        int parent;
        int depth;
    };
    std::vector<Pending> pending;

    // Lists a folder's files and queues its sub-folders, the first on top.
    auto expand = [&](const Folder& folder, int index, int depth) {
        int64_t itemPos = folder.filesPos;
        PackageDirectory::File file;
        Step step;
        while ((step = dir.ReadFileItem(itemPos, file)) == Step::Found)
            items.push_back({std::move(file.name), index, depth, false, file.entry});
        if (step == Step::Corrupt) return false;

        std::vector<Folder> children;
        Folder child;
        for (step = dir.ReadFirstChild(folder, child); step == Step::Found; step = dir.ReadNextSibling(child, child))
            children.push_back(child);
        if (step == Step::Corrupt) return false;
        // The children are pushed in reverse, so the first child is popped and listed first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({std::move(*it), index, depth});
        return true;
    };

    if (!expand(root, -1, 0)) return fail("corrupt package directory");
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        // A folder at depth d is the (d + 1)th level of nesting.
        if (next.depth >= PACKAGE_MAX_NESTING)
            return fail("folders nested more than " + std::to_string(PACKAGE_MAX_NESTING) + " levels deep");
        int index = int(items.size());
        // The folder's item index is taken before it is expanded, so its files and sub-folders can
        // name it as their parent.
        items.push_back({next.folder.name, next.parent, next.depth, true, {}});
        if (!expand(next.folder, index, next.depth + 1)) return fail("corrupt package directory");
    }
    return true;
}

// Follows parent indices up to -1 and joins the names with backslashes. A file "a.txt" inside
// folder "data" gives "data\a.txt".
std::string PackageItemPath(const std::vector<PackageItem>& items, size_t index)
{
    std::vector<const std::string*> names;
    for (int i = int(index); i >= 0; i = items[size_t(i)].parent) names.push_back(&items[size_t(i)].name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '\\';
        path += **it;
    }
    return path;
}

}  // namespace tavio

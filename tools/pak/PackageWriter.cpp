/*
 * Builds a package by writing each entry's bytes to the output stream as soon as it is added,
 * while recording its offset and stored length in an in-memory folder tree. Paths are split on
 * either slash, every component is checked by IsValidName, and missing intermediate folders are
 * created through FolderFor. Lookups use upper-cased keys, so names differing only in ASCII case
 * count as duplicates. The running count `written` is the only position source: entry offsets and
 * the directory offset both come from it. Once Finish has been called, whether it succeeded or
 * not, every later add or Finish fails.
 */
#include "PackageWriter.h"

#include <climits>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "TAVByteStream.h"
#include "Printable.h"
#include "TAVDataCodec.h"

namespace tavpak {

namespace {

// The key a name is looked up by: lookups ignore ASCII case.
std::string NameKey(std::string_view name)
{
    // Only a-z change, so other bytes keep their value; "Data.bin" and "DATA.BIN" both give
    // "DATA.BIN".
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

// Empty components are kept: "a//b" gives "a", "", "b", a trailing slash adds a final "", and ""
// gives one empty part. The result is therefore never empty, and IsValidName later refuses the
// empty parts.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Running one past the end pushes the final component, which has no separator after it.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

// The key map and key set mirror `children` and `files` and are the only duplicate checks; the
// map's pointers refer to folders owned by `children`.
struct PackageWriter::Folder {
    struct File {
        std::string name;
        TAVPKFileEntry entry;
    };

    std::string name;
    std::vector<std::unique_ptr<Folder>> children;
    std::vector<File> files;
    // Names already present, by NameKey, so a folder of many entries fills in linear time.
    std::unordered_map<std::string, Folder*> childByKey;
    std::unordered_set<std::string> fileKeys;

    Folder* FindChild(std::string_view n) const
    {
        auto it = childByKey.find(NameKey(n));
        return it == childByKey.end() ? nullptr : it->second;
    }
    // Callers look the name up with FindChild first; emplace would keep an existing child under
    // the same key rather than replace it.
    Folder* AddChild(std::string_view n)
    {
        children.push_back(std::make_unique<Folder>());
        children.back()->name = std::string(n);
        childByKey.emplace(NameKey(n), children.back().get());
        return children.back().get();
    }
    // False when a file of that name is already there.
    bool AddFile(std::string_view n, const TAVPKFileEntry& entry)
    {
        // The key is inserted first, so a rejected duplicate leaves `files` unchanged.
        if (!fileKeys.insert(NameKey(n)).second) return false;
        files.push_back({std::string(n), entry});
        return true;
    }
    bool HasFile(std::string_view n) const { return fileKeys.count(NameKey(n)) > 0; }
};

namespace {

// Lays the directory out in memory: each folder record is followed by its sub-folders
// (each with its hasNext word) and then its file list, so a folder's whole subtree lies
// between E and E + nextRel.
class DirectoryLayout {
public:
    explicit DirectoryLayout(const PackageWriter::Folder& root)
    {
        AppendFolder(root);
        AppendInt(0);  // the root has no sibling
    }
    const std::vector<unsigned char>& Bytes() const { return bytes; }

private:
    // Record layout: name, filesRel, nextRel, has-children flag, then position E. The two offsets
    // are written as zero and patched once the subtree is laid out. A folder with no children and
    // one file "a.txt" gets filesRel 0 and nextRel 4 + (4 + 6) + sizeof(entry) + 4 = 18 +
    // sizeof(entry).
    void AppendFolder(const PackageWriter::Folder& folder)
    {
        AppendName(folder.name);
        size_t filesRelAt = AppendInt(0);
        size_t nextRelAt = AppendInt(0);
        // 1 tells a reader that a sub-folder record follows E.
        AppendInt(folder.children.empty() ? 0 : 1);
        const size_t e = bytes.size();
        for (size_t i = 0; i < folder.children.size(); ++i) {
            AppendFolder(*folder.children[i]);
            // After each child, 1 if another sibling follows, 0 after the last.
            AppendInt(i + 1 < folder.children.size() ? 1 : 0);
        }
        // filesRel skips all sub-folder records and their hasNext words to reach the file list.
        Patch(filesRelAt, bytes.size() - e);
        for (const auto& file : folder.files) {
            // Each file is preceded by 1; the 0 after the loop ends the list.
            AppendInt(1);
            AppendName(file.name);
            Append(&file.entry, sizeof(file.entry));
        }
        AppendInt(0);
        Patch(nextRelAt, bytes.size() - e);
    }
    void AppendName(const std::string& name)
    {
        AppendInt(int32_t(name.size()));
        // An empty name is stored as a zero length with no text; only the root has one, since
        // IsValidName refuses empty components.
        if (!name.empty()) Append(name.c_str(), name.size() + 1);  // the text and its zero
    }
    size_t AppendInt(int32_t v)
    {
        size_t at = bytes.size();
        Append(&v, 4);
        return at;
    }
    void Patch(size_t at, size_t value)
    {
        // Overwrites the four placeholder bytes AppendInt reserved at `at`, in host byte order.
        int32_t v = int32_t(value);
        std::memcpy(bytes.data() + at, &v, 4);
    }
    void Append(const void* p, size_t n)
    {
        auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }

    std::vector<unsigned char> bytes;
};

}  // namespace

PackageWriter::PackageWriter(TAVStream* out) : out(out), root(std::make_unique<Folder>()) {}

PackageWriter::~PackageWriter() = default;

// Checks run in order (empty, dot names, length, then each character) and the first problem found
// is the one reported; `why` is written only on failure.
bool PackageWriter::IsValidName(std::string_view name, std::string& why)
{
    if (name.empty()) {
        why = "empty name";
        return false;
    }
    if (name == "." || name == "..") {
        why = "\"" + std::string(name) + "\" is not allowed as a name";
        return false;
    }
    if (name.size() > 255) {
        why = "name longer than 255 characters";
        return false;
    }
    for (char c : name) {
        // Bytes of 0x80 and above are refused whether char is signed (below 0x20) or unsigned
        // (above 0x7E).
        if (c < 0x20 || c > 0x7E) {
            why = "name is not printable ASCII: \"" + tavtool::Printable(name) + "\"";
            return false;
        }
        if (c == '@' || c == '\\' || c == '/') {
            why = std::string("name contains '") + c + "': \"" + std::string(name) + "\"";
            return false;
        }
    }
    return true;
}

// Every component is validated before anything is created, so a bad path leaves the tree
// unchanged. Only intermediate components are created; the last is returned in `leaf` for the
// caller to add.
PackageWriter::Folder* PackageWriter::FolderFor(std::string_view path, std::string& leaf)
{
    std::vector<std::string_view> parts = SplitPath(path);
    std::string why;
    for (std::string_view part : parts) {
        if (!IsValidName(part, why)) {
            Fail(std::string(path) + ": " + why);
            return nullptr;
        }
    }
    Folder* folder = root.get();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        Folder* child = folder->FindChild(parts[i]);
        folder = child ? child : folder->AddChild(parts[i]);
    }
    leaf = std::string(parts.back());
    return folder;
}

bool PackageWriter::AddFolder(std::string_view path)
{
    if (finished) return Fail("the package is already finished");
    std::string leaf;
    Folder* parent = FolderFor(path, leaf);
    if (!parent) return false;
    // Adding an existing folder succeeds without change: AddFolder("a/b") twice leaves one b.
    if (!parent->FindChild(leaf)) parent->AddChild(leaf);
    return true;
}

// Only the two uncompressed types are accepted; the content is written as given and its length is
// the entry size.
bool PackageWriter::AddStored(std::string_view path, std::span<const unsigned char> content, int type)
{
    if (type != TAVPKFileEntry::TYPE_STORED && type != TAVPKFileEntry::TYPE_MEMORY)
        return Fail(std::string(path) + ": not a stored entry type");
    TAVPKFileEntry e{};
    e.size = int32_t(content.size());
    e.type = type;
    return AddEntry(path, content, e);
}

bool PackageWriter::AddCompressed(std::string_view path, std::span<const unsigned char> content, int method)
{
    // The encoder takes an int length, so larger input is refused before encoding.
    if (content.size() > size_t(INT_MAX)) return Fail(std::string(path) + ": file larger than 2 GB");
    // Encoding into memory first gives the encoded length before anything reaches the package.
    TAVByteStreamHandle encoded = TAVOpenByteStream();
    // The encoder only reads its input.
    auto* data = const_cast<unsigned char*>(content.data());
    if (TAVDataEncoder::EncodeDataToStream(encoded.get(), method, data, int(content.size())) != 0)
        return Fail(std::string(path) + ": cannot be encoded with method " + std::to_string(method));
    return AddEncoded(path, encoded->Bytes(), int(content.size()));
}

bool PackageWriter::AddEncoded(std::string_view path, std::span<const unsigned char> encoded, int decodedSize)
{
    if (decodedSize < 0) return Fail(std::string(path) + ": negative size");
    TAVPKFileEntry e{};
    e.size = decodedSize;
    e.type = TAVPKFileEntry::TYPE_COMPRESSED;
    return AddEntry(path, encoded, e);
}

// Checks run before any write, so a rejected entry writes nothing; the file is recorded only after
// its bytes are written.
bool PackageWriter::AddEntry(std::string_view path, std::span<const unsigned char> bytes, TAVPKFileEntry entry)
{
    if (finished) return Fail("the package is already finished");
    std::string leaf;
    Folder* folder = FolderFor(path, leaf);
    if (!folder) return false;
    if (folder->HasFile(leaf)) return Fail(std::string(path) + ": already in the package");
    // Offsets are stored as int32, so the entry must end by INT32_MAX: with 2,000,000,000 written,
    // 200,000,000 more bytes is refused.
    if (written + int64_t(bytes.size()) > INT32_MAX) return Fail(std::string(path) + ": package would exceed 2 GB");

    // Offsets come from the running count, so entries lie back to back in the order they are
    // added.
    entry.offset = int32_t(written);
    entry.reserved0 = int32_t(bytes.size());  // the bytes the entry occupies in the package
    if (!WriteBytes(bytes)) return false;
    folder->AddFile(leaf, entry);
    return true;
}

bool PackageWriter::Finish()
{
    if (finished) return Fail("the package is already finished");
    // Set before any check, so a failed Finish also blocks further additions.
    finished = true;
    DirectoryLayout layout(*root);
    int64_t dirOffset = written;
    // The extra 4 is the trailing position word.
    if (dirOffset + int64_t(layout.Bytes().size()) + 4 > INT32_MAX) return Fail("package would exceed 2 GB");
    int32_t position = int32_t(dirOffset);
    // The package ends with the directory's offset, counted from where `out` stood when the writer
    // was made.
    return WriteBytes(layout.Bytes()) &&
           WriteBytes({reinterpret_cast<const unsigned char*>(&position), sizeof(position)});
}

// Empty spans are skipped; a short write fails, and `written` grows only after a full write.
bool PackageWriter::WriteBytes(std::span<const unsigned char> bytes)
{
    if (bytes.empty()) return true;
    if (out->Write(const_cast<unsigned char*>(bytes.data()), 1, int(bytes.size())) != int(bytes.size()))
        return Fail("write failed");
    written += int64_t(bytes.size());
    return true;
}

// Returns false so callers can write "return Fail(...)"; a later failure replaces the stored
// message.
bool PackageWriter::Fail(std::string message)
{
    error = std::move(message);
    return false;
}

}  // namespace tavpak

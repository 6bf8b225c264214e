/*
 * Opens package paths, reads entries and measures packed entries. OpenForReading finds the longest
 * prefix of a path that exists on the host and opens it. It then steps through each "@"-separated
 * entry, first checking that the stream so far is a package. ReadEntry copies stored and memory
 * entries from their offset and decodes other types through TAVCmpPkFile. PackedEntries caches one
 * Chain per data offset: At parses the frame once, Measure reports the packed size, and
 * DecodedSize decodes on the first request and keeps the count.
 */
#include "PackageAccess.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "PackageDirectory.h"
#include "PackageEntryOpen.h"
#include "Printable.h"
#include "CodedBlocks.h"
#include "TAVBlockCoder.h"
#include "TAVCmpPkFile.h"
#include "TAVDataCodec.h"
#include "TAVRef.h"
#include "TAVStreamReader.h"
#include "platform/Utf.h"

namespace tavpak {

namespace {

std::u16string AbsoluteEnginePath(const std::filesystem::path& hostPath)
{
    // An absolute path is taken as a host path as it stands, whatever the device set-up.
    std::error_code ec;
    return tavplat::FromUtf8(std::filesystem::absolute(hostPath, ec).string());
}

// The length of the longest leading part of `path` that names something on the host: the
// whole path, or the part before one of its "@"s. npos when nothing does; `error` then
// holds the reason the shortest of those parts cannot be found.
size_t HostPart(std::string_view path, struct stat& st, int& error)
{
    // Stays ENOENT when the path is empty and the loop never runs.
    error = ENOENT;
    for (size_t end = path.size(); end > 0;) {
        std::string head(path.substr(0, end));
        if (::stat(head.c_str(), &st) == 0) return end;
        error = errno;
        // For "a@b@c" the heads tried are "a@b@c", "a@b", then "a". Searching from end-1 skips the
        // "@" that ended the current head.
        size_t at = path.rfind('@', end - 1);
        if (at == std::string_view::npos) break;
        end = at;
    }
    return std::string_view::npos;
}

}  // namespace

TAVStreamHandle OpenForReading(std::string_view path, std::string& why)
{
    struct stat st {};
    int error = 0;
    size_t hostEnd = HostPart(path, st, error);
    if (hostEnd == std::string_view::npos) {
        // Only the error from the shortest head tried is reported.
        why = error == ENOENT ? "no such file" : "cannot open: " + std::string(std::strerror(error));
        return nullptr;
    }
    std::string hostFile(path.substr(0, hostEnd));
    // A host folder cannot be opened as a stream, whether it is the whole path or the outer
    // package.
    if (S_ISDIR(st.st_mode)) {
        why = hostEnd == path.size() ? "is a folder, not a file" : hostFile + " is a folder, not a package";
        return nullptr;
    }
    // Cleared so that only an errno set while creating the stream is shown.
    errno = 0;
    TAVStreamHandle s(TAVStream::CreateSimpleStream(AbsoluteEnginePath(hostFile).c_str(), TAVStream::MODE_READ));
    if (!s) {
        why = "cannot open: " + std::string(errno ? std::strerror(errno) : "unreadable");
        return nullptr;
    }

    // Each "@" after the host file steps into an entry of the package opened so far.
    std::string opened = hostFile;
    for (size_t at = hostEnd; at < path.size();) {
        size_t next = path.find('@', at + 1);
        std::string_view entry = path.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        tavio::PackageDirectory dir;
        tavio::PackageDirectory::Folder root;
        // Each level must read as a package directory before an entry is opened inside it.
        if (!dir.Open(s.get()) || !dir.ReadRoot(root)) {
            why = tavtool::Printable(opened) + " is not a package";
            return nullptr;
        }
        std::u16string address = u"@" + tavplat::FromUtf8(entry);
        // The handle gives up the current stream to OpenPackageEntry and holds the stream it
        // returns; that is null on failure.
        s.reset(tavio::OpenPackageEntry(s.release(), address.c_str(), TAVStream::MODE_READ));
        if (!s) {
            why = tavtool::Printable(opened) + " has no readable entry '" + tavtool::Printable(entry) + "'";
            return nullptr;
        }
        opened += "@" + std::string(entry);
        at = next == std::string_view::npos ? path.size() : next;
    }
    return s;
}

TAVStreamHandle CreateForWriting(const std::filesystem::path& hostPath)
{
    return TAVStreamHandle(TAVStream::CreateSimpleStream(AbsoluteEnginePath(hostPath).c_str(), TAVStream::MODE_WRITE));
}

std::vector<unsigned char> ReadAll(TAVStream* s)
{
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    // Single-byte items: every stream family reports the bytes it delivered.
    for (int n; (n = s->Read(chunk, 1, int(sizeof(chunk)))) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

std::optional<std::vector<unsigned char>> ReadEntry(TAVStream* pkg, const TAVPKFileEntry& e)
{
    if (e.type != TAVPKFileEntry::TYPE_STORED && e.type != TAVPKFileEntry::TYPE_MEMORY) {
        // Decodes from the borrowed package stream, which stays open.
        TAVPKFileEntry entry = e;
        TAVStreamHandle decoded(TAVCmpPkFile::CreateFile(pkg, entry, TAVStream::MODE_READ));
        if (!decoded) return std::nullopt;
        return ReadAll(decoded.get());
    }
    // Negative offsets or sizes are rejected before seeking.
    if (e.offset < 0 || e.size < 0) return std::nullopt;
    pkg->Seek(e.offset, TAVStream::SEEK_FROM_START);
    // A seek that did not land is detected by comparing Tell.
    if (pkg->Tell() != e.offset) return std::nullopt;
    TAVStreamReader in(pkg);
    // The size is checked against the stream before the buffer is allocated.
    if (!in.Holds(e.size)) return std::nullopt;
    std::vector<unsigned char> bytes(size_t(e.size));
    if (!in.Bytes(bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

PackedEntries::Chain& PackedEntries::At(int32_t offset)
{
    // An offset seen before returns its cached chain, even one that failed to frame. A negative
    // offset gets an empty, unframed chain.
    auto [it, added] = chains.try_emplace(offset);
    Chain& chain = it->second;
    if (!added || offset < 0) return chain;
    pkg->Seek(offset, TAVStream::SEEK_FROM_START);
    if (pkg->Tell() != offset) return chain;
    TAVStreamReader in(pkg);
    const int32_t method = in.I32();
    // Methods outside the codec range leave the chain unframed.
    if (!in.Ok() || method < TAVCODEC_RAW || method > TAVCODEC_DEFLATE_BEST) return chain;
    chain.method = method;
    if (method == TAVCODEC_RAW) {
        // Raw data has no blocks; what remains is checked against each entry's size in Measure.
        chain.available = in.Remaining();
        chain.framed = true;
        return chain;
    }
    // Counts the 4-byte method word, then each 4-byte length and its data, ending with a zero
    // length. Blocks of 100 and 50: 4 + 104 + 54 + 4 = 166.
    chain.bytes = 4;
    for (;;) {
        const int32_t n = in.I32();
        // A truncated length or a length past the data leaves framed false.
        if (!in.Ok() || !in.Holds(n)) return chain;
        chain.bytes += 4 + int64_t(n);
        if (n == 0) break;
        in.Skip(n);
    }
    chain.framed = true;
    return chain;
}

std::optional<PackedForm> PackedEntries::Measure(const TAVPKFileEntry& e)
{
    const Chain& chain = At(e.offset);
    if (!chain.framed) return std::nullopt;
    // A coded chain reports its whole framed length, whatever the entry's size.
    if (chain.method != TAVCODEC_RAW) return PackedForm{chain.method, chain.bytes};
    if (e.size < 0 || e.size > chain.available) return std::nullopt;
    // Raw: the method word plus the entry's own bytes.
    return PackedForm{chain.method, 4 + int64_t(e.size)};
}

int64_t PackedEntries::DecodedSize(const TAVPKFileEntry& e)
{
    Chain& chain = At(e.offset);
    if (!chain.framed) return -1;
    // Raw data is served as it stands, as far as the entry's size reaches.
    if (chain.method == TAVCODEC_RAW) return e.size >= 0 && e.size <= chain.available ? e.size : -1;
    // -2 marks a chain not yet decoded, so each offset is decoded at most once.
    if (chain.decoded == -2) chain.decoded = Decode(e.offset, chain);
    return chain.decoded;
}

int64_t PackedEntries::Decode(int32_t offset, const Chain& chain)
{
    TAVRef<TAVBlockDecoder> coder(TAVDataDecoder::CreateBlockDecoder(chain.method));
    if (!coder) return -1;
    // Skips the 4-byte method word.
    pkg->Seek(offset + 4, TAVStream::SEEK_FROM_START);
    TAVStreamReader in(pkg);
    std::vector<unsigned char> block;
    std::vector<unsigned char> out(static_cast<size_t>(TAVDataEncoder::BLOCK_SIZE));
    int64_t decoded = 0;
    for (;;) {
        const int n = tavio::ReadCodedBlock(in, block);
        if (n < 0) return -1;
        // A zero-length block ends the chain and returns the running total.
        if (n == 0) return decoded;
        // As the engine decodes: no block yields more than the encoder puts in one.
        coder->SetOutputBuffer(out.data(), TAVDataEncoder::BLOCK_SIZE);
        int produced = coder->DecodeDataBlock(block.data(), n, 3);
        // A block producing more than BLOCK_SIZE is treated as corrupt.
        if (produced < 0 || produced > TAVDataEncoder::BLOCK_SIZE) return -1;
        decoded += produced;
    }
}

std::string StorageName(const TAVPKFileEntry& e, const std::optional<PackedForm>& packed)
{
    if (e.type == TAVPKFileEntry::TYPE_STORED) return "stored";
    if (e.type == TAVPKFileEntry::TYPE_MEMORY) return "memory";
    if (!packed) return "corrupt";
    switch (packed->method) {
    case TAVCODEC_RAW: return "raw";
    case TAVCODEC_LZ: return "lz";
    case TAVCODEC_DEFLATE: return "deflate6";
    case TAVCODEC_DEFLATE_FAST: return "deflate2";
    // Any other method that passed the range check is named deflate9.
    default: return "deflate9";
    }
}

}  // namespace tavpak

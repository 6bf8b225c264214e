#include "PackageAccess.h"

#include "TAVCmpPkFile.h"
#include "TAVDataCodec.h"
#include "TAVStreamReader.h"
#include "platform/Utf.h"

namespace tavpak {

TAVStreamHandle OpenForReading(std::string_view path)
{
    return TAVOpenStream(tavplat::FromUtf8(path).c_str(), TAVStream::MODE_READ);
}

TAVStreamHandle CreateForWriting(const std::filesystem::path& hostPath)
{
    // An absolute path is taken as a host path as it stands, whatever the device set-up.
    std::error_code ec;
    std::u16string wide = tavplat::FromUtf8(std::filesystem::absolute(hostPath, ec).string());
    return TAVStreamHandle(TAVStream::CreateSimpleStream(wide.c_str(), TAVStream::MODE_WRITE));
}

std::u16string EntryAddress(std::string_view package, std::string_view entryPath)
{
    std::u16string address = tavplat::FromUtf8(package);
    address += u'@';
    for (char c : entryPath) address += char16_t(static_cast<signed char>(c));
    return address;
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
    if (e.offset < 0 || e.size < 0) return std::nullopt;
    pkg->Seek(e.offset, TAVStream::SEEK_FROM_START);
    if (pkg->Tell() != e.offset) return std::nullopt;
    TAVStreamReader in(pkg);
    if (!in.Holds(e.size)) return std::nullopt;
    std::vector<unsigned char> bytes(size_t(e.size));
    if (!in.Bytes(bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

std::string Printable(std::string_view name)
{
    std::string shown(name);
    for (char& c : shown)
        if (c < 0x20 || c > 0x7E) c = '?';
    return shown;
}

std::optional<PackedForm> MeasurePacked(TAVStream* pkg, const TAVPKFileEntry& e)
{
    if (e.offset < 0) return std::nullopt;
    pkg->Seek(e.offset, TAVStream::SEEK_FROM_START);
    if (pkg->Tell() != e.offset) return std::nullopt;
    TAVStreamReader in(pkg);
    PackedForm form;
    const int32_t method = in.I32();
    if (!in.Ok() || method < TAVCODEC_RAW || method > TAVCODEC_DEFLATE_BEST) return std::nullopt;
    form.method = method;
    if (method == TAVCODEC_RAW) {
        if (!in.Holds(e.size)) return std::nullopt;
        form.bytes = 4 + int64_t(e.size);
        return form;
    }
    form.bytes = 4;
    for (;;) {
        const int32_t n = in.I32();
        if (!in.Ok() || !in.Holds(n)) return std::nullopt;
        form.bytes += 4 + int64_t(n);
        if (n == 0) return form;
        in.Skip(n);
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
    default: return "deflate9";
    }
}

}  // namespace tavpak

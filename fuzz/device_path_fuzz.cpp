// Arbitrary text as a path opened through TAVStream::CreateStream on a small device: a
// folder tree with mixed-case names, a package holding a stored entry, a compressed one
// and a package inside it, so "pkg@entry@entry" chains, folder separators, ".." and the
// case-insensitive lookup all meet hostile input. Beyond sanitizer reports it checks that
// no device path leads outside the device root: the host path a device path maps to stays
// under the root, and no stream ever serves the bytes of a file placed just outside it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TAVByteStream.h"
#include "PackageWriter.h"
#include "TAVDataCodec.h"
#include "TAVStream.h"
#include "TAVStreamHandle.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

// The content of the file beside the device root, which no device path may reach.
const char OUTSIDE[] = "OUTSIDE-THE-DEVICE-ROOT";

fs::path g_base;
std::string g_root;

void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<unsigned char> Package(const std::function<void(tavpak::PackageWriter&)>& fill)
{
    TAVByteStreamHandle out = TAVOpenByteStream();
    tavpak::PackageWriter writer(out.get());
    fill(writer);
    if (!writer.Finish()) std::abort();
    return out->Bytes();
}

void MakeDevice()
{
    char pattern[] = "/tmp/tavfuzz-device-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    g_base = pattern;
    g_root = (g_base / "device").string();
    WriteFile(g_base / "outside.txt", Bytes(OUTSIDE));
    WriteFile(g_base / "device" / "Top.ini", Bytes("[Game]\nName=Top\n"));
    WriteFile(g_base / "device" / "Vell" / "Game" / "Notes.TXT", Bytes("notes of the game"));
    fs::create_directories(g_base / "device" / "Vell" / "Save");
    std::vector<unsigned char> inner = Package([](tavpak::PackageWriter& w) {
        w.AddStored("deep.bin", Bytes("deep inside"), TAVPKFileEntry::TYPE_STORED);
    });
    WriteFile(g_base / "device" / "Vell" / "Bin" / "System.TAV", Package([&](tavpak::PackageWriter& w) {
                  w.AddStored("Readme.txt", Bytes("system readme"), TAVPKFileEntry::TYPE_STORED);
                  w.AddStored("Img\\Title.raw", Bytes(std::string(300, 't')), TAVPKFileEntry::TYPE_MEMORY);
                  w.AddCompressed("Img\\Packed.txt", Bytes(std::string(5000, 'p')), TAVCODEC_DEFLATE);
                  w.AddStored("Inner.TAV", inner, TAVPKFileEntry::TYPE_STORED);
              }));
    tavplat::SetDeviceRoot(g_root);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_base, ec);
    });
}

// Whether the host path lies in the device root (lexically: the fixture has no links).
bool UnderRoot(const std::string& host)
{
    std::string normal = fs::path(host).lexically_normal().string();
    return normal == g_root || normal == g_root + "/" || normal.rfind(g_root + "/", 0) == 0;
}

void Drain(TAVStream* s)
{
    std::string served;
    char buf[4096];
    for (int n; served.size() < (1u << 20) && (n = s->Read(buf, 1, int(sizeof buf))) > 0;)
        served.append(buf, size_t(n));
    if (served.find(OUTSIDE) != std::string::npos) std::abort();
    s->Seek(0, TAVStream::SEEK_FROM_END);
    if (s->Tell() < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bytes widened to UTF-16 units, up to the first zero (the path's end for the engine).
    std::u16string path;
    for (size_t i = 0; i < size && data[i] != 0 && path.size() < 512; ++i) path += char16_t(data[i]);
    // A leading "/" names a host path as it stands, outside the device by design.
    if (path.empty() || path[0] == u'/') return 0;

    if (path.find(u'@') == std::u16string::npos && !UnderRoot(tavplat::HostPath(path))) std::abort();
    if (TAVStreamHandle s = TAVOpenStream(path.c_str(), TAVStream::MODE_READ)) Drain(s.get());
    for (const tavplat::DirEntry& e : tavplat::FindFiles(path))
        if (e.name.empty() || e.name == u"." || e.name == u"..") std::abort();
    return 0;
}

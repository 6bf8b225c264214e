// Arbitrary bytes as a package: the directory is listed, every listed file is looked up by
// name and opened for reading (its content read whole, with seeks) and for writing, and
// the first entry is also taken as a package inside the package. Beyond sanitizer
// reports it checks that a stream never serves more bytes than its entry holds.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "PackageDirectory.h"
#include "PackageEntryOpen.h"
#include "TAVByteStream.h"
#include "TAVPackage.h"

namespace {

constexpr size_t MAX_ENTRIES_OPENED = 32;

std::u16string Address(const std::string& path)
{
    std::u16string address = u"@";
    for (char c : path) address += char16_t(static_cast<signed char>(c));
    return address;
}

// Reads the stream to its end in uneven pieces and returns the bytes served.
int64_t Drain(TAVStream* s)
{
    unsigned char buf[97];
    int64_t total = 0;
    for (int n; (n = s->Read(buf, 1, int(sizeof(buf)))) > 0;) total += n;
    s->Seek(-3, TAVStream::SEEK_FROM_END);
    s->Read(buf, 4, 2);
    s->Seek(1 << 30, TAVStream::SEEK_FROM_CURRENT);
    s->Read(buf, 1, 1);
    return total;
}

void ExerciseEntry(std::span<const unsigned char> package, const std::string& path)
{
    std::u16string name = Address(path);
    TAVPKFileEntry found{};
    auto* probe = TAVByteStream::Create(package);
    int seek = TAVPackageFile::SeekEntry(probe, name.c_str(), found);
    probe->Close();

    if (TAVStream* s = tavio::OpenPackageEntry(TAVByteStream::Create(package), name.c_str(), TAVStream::MODE_READ)) {
        if (seek != 0) std::abort();  // opened although the lookup failed
        int64_t served = Drain(s);
        if (served > found.size) std::abort();
        // The entry taken as a package of its own.
        std::vector<tavio::PackageItem> nested;
        s->Seek(0, TAVStream::SEEK_FROM_START);
        if (tavio::ListPackage(s, nested) && !nested.empty() && !nested.front().folder) {
            std::u16string inner = Address(nested.front().name);
            if (TAVStream* n = tavio::OpenPackageEntry(s, inner.c_str(), TAVStream::MODE_READ)) {
                Drain(n);
                n->Close();
            }
        } else {
            s->Close();
        }
    }
    if (TAVStream* w = tavio::OpenPackageEntry(TAVByteStream::Create(package), name.c_str(), TAVStream::MODE_WRITE)) {
        unsigned char bytes[300] = {};
        w->Write(bytes, 7, 40);
        w->Seek(-5, TAVStream::SEEK_FROM_END);
        w->Write(bytes, 1, 10);
        w->Close();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const unsigned char> package(data, size);
    auto* s = TAVByteStream::Create(package);
    std::vector<tavio::PackageItem> items;
    tavio::ListPackage(s, items);
    s->Close();

    size_t opened = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].folder) continue;
        if (++opened > MAX_ENTRIES_OPENED) break;
        ExerciseEntry(package, tavio::PackageItemPath(items, i));
    }
    // Names that need not be in the directory.
    for (const char16_t* name : {u"@a.bin", u"@img\\title.rle", u"@d/e/f", u"@"}) {
        if (TAVStream* e = tavio::OpenPackageEntry(TAVByteStream::Create(package), name, TAVStream::MODE_READ)) {
            Drain(e);
            e->Close();
        }
    }
    return 0;
}

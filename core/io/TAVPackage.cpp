#include "TAVPackage.h"

#include <algorithm>

#include "PackageDirectory.h"
#include "TAVString.h"

namespace {

std::u16string_view View(const TAVString& s)
{
    return std::u16string_view(s.c_str(), size_t(s.Length()));
}

}  // namespace

int TAVPackageFile::SeekEntry(TAVStream* pkg, const wchar* entryName, TAVPKFileEntry& e)
{
    if (!pkg || !entryName || entryName[0] != u'@') return -1;
    using tavio::PackageDirectory;
    using Step = PackageDirectory::Step;
    PackageDirectory dir;
    PackageDirectory::Folder folder;
    if (!dir.Open(pkg) || !dir.ReadRoot(folder)) return -1;

    // Walk down one folder per path component, then look the rest up in the file list.
    TAVString path(entryName + 1);
    for (TAVString name = path.GetFirstFolder(); name.Length() > 0; name = path.GetFirstFolder()) {
        Step step = dir.ReadFirstChild(folder, folder);
        while (step == Step::Found && !tavio::PackageNameEquals(folder.name, View(name)))
            step = dir.ReadNextSibling(folder, folder);
        if (step != Step::Found) return -1;
        path = path.SubFirstFolder();
    }

    int64_t itemPos = folder.filesPos;
    std::u16string_view wanted = View(path);
    PackageDirectory::File file;
    while (dir.ReadFileItem(itemPos, file) == Step::Found) {
        if (!tavio::PackageNameEquals(file.name, wanted)) continue;
        // An entry that points outside the package is as unusable as a missing one.
        if (!dir.EntryInside(file.entry)) return -1;
        e = file.entry;
        return 0;
    }
    return -1;
}

TAVPackageFile::TAVPackageFile(TAVStream* container, TAVPKFileEntry& e, int mode)
    : mode(mode), entry(e), container(container)
{
    // The window is cut to the bytes the container really holds, so no read or write
    // through this stream can reach outside them, whatever the entry claims.
    container->Seek(0, SEEK_FROM_END);
    int64_t end = std::max(container->Tell(), 0);
    int64_t start = std::clamp<int64_t>(entry.offset, 0, end);
    entry.offset = int32_t(start);
    entry.size = int32_t(std::clamp<int64_t>(entry.size, 0, end - start));
    container->Seek(entry.offset, SEEK_FROM_START);
}

void TAVPackageFile::Close()
{
    container->Close();
    delete this;
}

int TAVPackageFile::Flush()
{
    container->Flush();
    return 0;
}

int TAVPackageFile::ItemsThatFit(int size, int count) const
{
    if (size <= 0 || count <= 0) return 0;
    int64_t fit = (int64_t(entry.size) - pos) / size;
    return int(std::min<int64_t>(count, fit));
}

int TAVPackageFile::Read(void* buf, int size, int count)
{
    int n = ItemsThatFit(size, count);
    if (n <= 0) return 0;
    // The container is asked for bytes, which every stream family counts alike; the
    // position then follows exactly what was delivered.
    int bytes = container->Read(buf, 1, n * size);
    bytes = std::clamp(bytes, 0, n * size);
    pos += bytes;
    return bytes / size;
}

int TAVPackageFile::Write(void* buf, int size, int count)
{
    int n = ItemsThatFit(size, count);
    if (n <= 0) return 0;
    int written = container->Write(buf, size, n);
    pos += n * size;
    // A container that could not take everything may stand anywhere: put it back in step.
    if (written != n) container->Seek(entry.offset + pos, SEEK_FROM_START);
    return written;
}

int TAVPackageFile::Seek(int offset, int origin)
{
    int64_t target;
    switch (origin) {
    case SEEK_FROM_START: target = offset; break;
    case SEEK_FROM_CURRENT: target = int64_t(pos) + offset; break;
    case SEEK_FROM_END: target = int64_t(entry.size) + offset; break;
    default: return 0;
    }
    pos = int32_t(std::clamp<int64_t>(target, 0, entry.size));
    container->Seek(entry.offset + pos, SEEK_FROM_START);
    return 0;
}

int TAVPackageFile::Tell()
{
    return pos;
}

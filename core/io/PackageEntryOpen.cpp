#include "PackageEntryOpen.h"

#include "TAVCmpPkFile.h"
#include "TAVMemFile.h"
#include "TAVPackage.h"

namespace tavio {

namespace {

// Memory-served entries are loaded whole when read, and gathered in a write-behind buffer
// when written; the buffer writes into the entry through a stored-entry window.
TAVStream* OpenMemoryServedEntry(TAVStream* container, TAVPKFileEntry& e, int mode)
{
    if (mode == TAVStream::MODE_READ) {
        TAVPackageFile* window = new TAVPackageFile(container, e, mode);
        TAVStream* whole = TAVMemFile::CreateFile(window, TAVMemFile::MODE_READ_DETACHED);
        window->Close();
        return whole;
    }
    if (mode == TAVStream::MODE_WRITE) {
        TAVPackageFile* window = new TAVPackageFile(container, e, mode);
        TAVStream* buffered = TAVMemFile::CreateFile(window, TAVMemFile::MODE_WRITE_OWNED);
        if (!buffered) window->Close();
        return buffered;
    }
    container->Close();
    return nullptr;
}

}  // namespace

TAVStream* OpenPackageEntry(TAVStream* container, const wchar* entry, int mode)
{
    TAVPKFileEntry e{};
    if (TAVPackageFile::SeekEntry(container, entry, e) != 0) {
        container->Close();
        return nullptr;
    }
    switch (e.type) {
    case TAVPKFileEntry::TYPE_STORED:
        return new TAVPackageFile(container, e, mode);
    case TAVPKFileEntry::TYPE_MEMORY:
        return OpenMemoryServedEntry(container, e, mode);
    default: {
        // The entry is decoded whole on creation, so the package is not needed after.
        TAVStream* decoded = TAVCmpPkFile::CreateFile(container, e, mode);
        container->Close();
        return decoded;
    }
    }
}

}  // namespace tavio

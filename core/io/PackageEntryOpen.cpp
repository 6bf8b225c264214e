#include "PackageEntryOpen.h"

// Package entries are resolved by the package reader; until it is linked in, no entry
// can be found.
TAVStream* OpenPackageEntry(TAVStream* container, const wchar*, int)
{
    container->Close();
    return nullptr;
}

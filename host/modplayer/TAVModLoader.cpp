/*
 * Version query and reference-counted release shared by every format loader.
 */
#include "TAVModLoader.h"

int TAVModLoader::GetVersion()
{
    return 0x1000000;
}

void TAVModLoader::Release()
{
    if (--refCount <= 0) {
        Cleanup();
        delete this;
    }
}

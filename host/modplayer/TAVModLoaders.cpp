/*
 * Builds one loader per format and hands each to the module; a loader that could not be created is
 * skipped, the others are still added, and the call reports -1.
 */
#include "TAVModLoaders.h"

#include "TAVModLoaderMOD.h"
#include "TAVModLoaderS3M.h"
#include "TAVModLoaderXM.h"
#include "TAVModModule.h"

int TAVModAddLoaders(TAVModModule* module)
{
    if (!module) return -1;
    TAVModLoader* loaders[] = {TAVModLoaderMOD::Create(), TAVModLoaderXM::Create(),
                               TAVModLoaderS3M::Create()};
    int result = 0;
    for (TAVModLoader* l : loaders) {
        if (l)
            module->AddLoader(l);
        else
            result = -1;
    }
    return result;
}

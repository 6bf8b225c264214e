// The module's one export: the host creates the gallery's application object through it.
#include "GalleryApp.h"
#include "TAVExport.h"

extern "C" TAV_API TAVApp* CreateTAVApp()
{
    return new gallery::GalleryApp();
}

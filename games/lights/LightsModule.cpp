// The module's one export: the host creates the game's application object through it.
#include "LightsApp.h"
#include "TAVExport.h"

extern "C" TAV_API TAVApp* CreateTAVApp()
{
    return new lights::LightsApp();
}

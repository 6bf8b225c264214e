// The launcher module's factory: the host creates the launcher's application object
// through it, as for any game.
#include "LauncherApp.h"
#include "TAVExport.h"

extern "C" TAV_API TAVApp* CreateTAVApp()
{
    return new vorela::LauncherApp();
}

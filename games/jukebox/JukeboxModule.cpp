// The module's one export: the host creates the jukebox through it.
#include "JukeboxApp.h"

extern "C" __attribute__((visibility("default"))) TAVApp* CreateTAVApp()
{
    return new jukebox::JukeboxApp();
}

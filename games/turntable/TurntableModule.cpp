// The module's one export: the host creates the game's application object through it.
#include "TurntableApp.h"

extern "C" __attribute__((visibility("default"))) TAVApp* CreateTAVApp()
{
    return new turntable::TurntableApp();
}

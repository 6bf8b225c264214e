// The module's one export: the host creates the game's application object through it.
#include "StarCatchApp.h"

extern "C" __attribute__((visibility("default"))) TAVApp* CreateTAVApp()
{
    return new starcatch::StarCatchApp();
}

// What the launcher's application object and its page share: the system, the two package
// prefixes, and the descriptor of the game to start next.
#pragma once

#include "TAVString.h"

class TAVSystem;

namespace vorela {

struct LauncherShared {
    TAVSystem* system = nullptr;
    TAVString dataPath;    // the launcher's own package prefix
    TAVString systemPath;  // "\Vell\Bin\System.TAV@"
    TAVString chosenIni;   // handed to the host on TAVAPP_GETNEXT
};

}  // namespace vorela

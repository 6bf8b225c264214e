// Finds the installed games: every "*.ini" descriptor in the game folder, then in the
// second folder, becomes a menu row named after the file, with the icon that the game's
// package names in its "Game.ini" ("StdInfo\Icon").
#pragma once

#include "TAVString.h"

class TAVGrpMenu;

namespace vorela {

// Adds a row per descriptor, the game folder's first. Returns the number of rows that
// came from the game folder.
int AddGames(TAVGrpMenu* menu, const TAVString& gameFolder, const TAVString& secondFolder);

}  // namespace vorela

// Building the pitch tables of the playback engine from their rules: the build writes the
// table file "\Windows\ModPlay.tab" from them, and programs that run without the device's
// files (the music tool, tests, fuzz targets) use them directly.
#pragma once

#include "TAVModTables.h"

// The tables computed from their rules.
TAVMODTABLES TAVModBuildTables();

// The commands of tavimg, one per file. Each returns its entry for the command table.
#pragma once

#include "CommandLine.h"

namespace tavimg {

tavtool::Verb ImgVerb();      // PNG -> raw image file
tavtool::Verb PpmVerb();      // PNG -> PPM interchange file
tavtool::Verb PgmVerb();      // PNG -> PGM interchange file
tavtool::Verb PaletteVerb();  // PNGs -> PAL palette (indexed PNG or quantised)
tavtool::Verb TableVerb();    // palette -> light or blend table
tavtool::Verb PngVerb();      // any engine file -> PNG

}  // namespace tavimg

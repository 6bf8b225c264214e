// The commands of tavfont, one per file. Each returns its entry for the command table.
#pragma once

#include "CommandLine.h"

namespace tavfont {

tavtool::Verb BuildVerb();  // TrueType/OpenType font -> font file
tavtool::Verb InfoVerb();   // what a font file holds

}  // namespace tavfont

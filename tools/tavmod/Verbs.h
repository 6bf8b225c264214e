// The commands of tavmod, one per file. Each returns its entry for the command table.
#pragma once

#include "CommandLine.h"

namespace tavmod {

tavtool::Verb InfoVerb();    // what a module holds
tavtool::Verb PackVerb();    // module -> packed module record
tavtool::Verb RenderVerb();  // module -> WAV
tavtool::Verb TableVerb();   // the player's pitch table file

}  // namespace tavmod

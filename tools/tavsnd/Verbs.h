// The commands of tavsnd, one per file. Each returns its entry for the command table.
#pragma once

#include "CommandLine.h"

namespace tavsnd {

tavtool::Verb ItemVerb();  // WAV -> audio item record
tavtool::Verb SetVerb();   // WAVs -> audio set
tavtool::Verb WavVerb();   // record or set item -> WAV
tavtool::Verb InfoVerb();  // what a record or set holds

}  // namespace tavsnd

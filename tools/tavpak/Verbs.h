// The commands of tavpak, one per file. Each returns its entry for the command table.
#pragma once

#include "CommandLine.h"

namespace tavpak {

tavtool::Verb CreateVerb();   // folder tree -> package
tavtool::Verb ListVerb();     // what a package holds
tavtool::Verb ExtractVerb();  // package -> folder tree
tavtool::Verb VerifyVerb();   // every entry reachable and readable
tavtool::Verb PackVerb();     // file -> packed single file
tavtool::Verb UnpackVerb();   // packed single file -> file

// The data-encoder methods, for help texts.
inline constexpr const char* METHOD_NAMES = "1 LZ, 2 deflate level 6, 3 deflate level 2, 4 deflate level 9";

}  // namespace tavpak

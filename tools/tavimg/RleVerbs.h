// The tavimg commands and export types for run-length images and image sets.
#pragma once

#include <vector>

#include "CommandLine.h"
#include "ExportTypes.h"

namespace tavimg {

tavtool::Verb RleVerb();        // PNG -> RLE image file
tavtool::Verb RleFormatVerb();  // RLE image file -> RLE image file of another pixel format
tavtool::Verb SetVerb();        // PNGs -> image set
tavtool::Verb SetListVerb();    // what an image set holds

// RLE image files, image sets and font files for the `png` command.
std::vector<ExportType> RleExportTypes();

}  // namespace tavimg

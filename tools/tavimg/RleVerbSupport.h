// Options shared by the RLE and image-set commands of tavimg.
#pragma once

#include <string>

#include "CommandLine.h"
#include "VerbSupport.h"

namespace tavimg {

// --format for the pixel formats runs hold (8, 12, 15, 16), when given.
Step RunFormatOption(const tavtool::Args& args, const std::string& verb, int& format, const tavtool::Reporter& report);

extern const tavtool::OptionInfo RLE_FORMAT_OPTION;
extern const tavtool::OptionInfo RLE_KEY_OPTION;

}  // namespace tavimg

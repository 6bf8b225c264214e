/*
 * Defines the --format and --key option descriptions used by the RLE commands, and parses --format
 * into one of the pixel formats that runs can hold.
 */
#include "RleVerbSupport.h"

namespace tavimg {

const tavtool::OptionInfo RLE_FORMAT_OPTION = {"format", "N", "pixel format: 8, 12, 15 or 16 (default 8)"};
const tavtool::OptionInfo RLE_KEY_OPTION = {
    "key", "RRGGBB", "transparent colour: pixels of it, and pixels with alpha below 128, are left out (default FF00FF)"};

Step RunFormatOption(const tavtool::Args& args, const std::string& verb, int& format, const tavtool::Reporter& report)
{
    // Without --format, `format` keeps the caller's default.
    if (!args.Has("format")) return {};
    // ParseInt limits the value to 8..16, and the list then narrows it; e.g. 10 passes the range
    // but is refused.
    if (!tavtool::ParseInt(args.Value("format"), 8, 16, format) ||
        (format != 8 && format != 12 && format != 15 && format != 16))
        return {report.Usage(verb, "--format must be 8, 12, 15 or 16")};
    return {};
}

}  // namespace tavimg

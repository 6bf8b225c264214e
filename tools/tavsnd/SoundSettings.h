// The conversion options item and set share (--rate, --channels, --codec), and turning a
// WAV file into an item with them.
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"

class TAVCDCAudioItem;

namespace tavsnd {

struct SoundSettings {
    int rate = 0;      // 0: the source's rate
    int channels = 0;  // 0: the source's, when 1 or 2; mono otherwise
    int codecId = 0;   // 0: plain records
};

// The options and their help text.
extern const std::vector<tavtool::OptionInfo> CONVERSION_OPTIONS;
extern const char* const CONVERSION_HELP;

// False with a usage message in `error`.
bool ReadSettings(const tavtool::Args& args, SoundSettings& s, std::string& error);

// The WAV file at `path` converted into an item; null after reporting the failure.
TAVCDCAudioItem* ItemFromWav(const std::string& path, const SoundSettings& s, const tavtool::Reporter& report);

}  // namespace tavsnd

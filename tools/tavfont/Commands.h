// The verbs of tavfont. Each returns the tool's exit code and reports its own errors.
#pragma once

#include "CommandLine.h"

namespace tavfont {

int RunBuild(const tavtool::Args& args, const tavtool::Reporter& report);
int RunInfo(const tavtool::Args& args, const tavtool::Reporter& report);

}  // namespace tavfont

// The verbs of tavsnd. Each returns the tool's exit code and reports its own errors.
#pragma once

#include "CommandLine.h"

namespace tavsnd {

int RunItem(const tavtool::Args& args, const tavtool::Reporter& report);
int RunSet(const tavtool::Args& args, const tavtool::Reporter& report);
int RunWav(const tavtool::Args& args, const tavtool::Reporter& report);
int RunInfo(const tavtool::Args& args, const tavtool::Reporter& report);

}  // namespace tavsnd

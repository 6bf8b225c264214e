// The verbs of tavmod. Each returns the tool's exit code and reports its own errors.
#pragma once

#include "CommandLine.h"

namespace tavmod {

int RunInfo(const tavtool::Args& args, const tavtool::Reporter& report);
int RunPack(const tavtool::Args& args, const tavtool::Reporter& report);
int RunRender(const tavtool::Args& args, const tavtool::Reporter& report);
int RunTable(const tavtool::Args& args, const tavtool::Reporter& report);

}  // namespace tavmod

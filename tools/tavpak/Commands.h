// The verbs of tavpak. Each returns the tool's exit code and reports its own errors.
#pragma once

#include "CommandLine.h"

namespace tavpak {

int RunCreate(const tavtool::Args& args, const tavtool::Reporter& report);
int RunList(const tavtool::Args& args, const tavtool::Reporter& report);
int RunExtract(const tavtool::Args& args, const tavtool::Reporter& report);
int RunVerify(const tavtool::Args& args, const tavtool::Reporter& report);
int RunPack(const tavtool::Args& args, const tavtool::Reporter& report);
int RunUnpack(const tavtool::Args& args, const tavtool::Reporter& report);

}  // namespace tavpak

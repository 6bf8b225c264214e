// Option handling shared by the tavimg commands.
#pragma once

#include <optional>
#include <string>

#include "CommandLine.h"
#include "EngineFiles.h"
#include "Picture.h"

class TAVPalette;

namespace tavimg {

// The outcome of reading an option or input: a value, or the exit code to return.
struct Step {
    int exitCode = tavtool::EXIT_OK;
    bool ok() const { return exitCode == tavtool::EXIT_OK; }
};

// Reads an input PNG, reporting a failure against its path.
Step ReadInputPng(const std::string& path, Picture& picture, const tavtool::Reporter& report);

// --palette FILE, when given (null palette otherwise).
Step PaletteOption(const tavtool::Args& args, TAVRef<TAVPalette>& palette, const tavtool::Reporter& report);

// --key RRGGBB, when given.
Step KeyOption(const tavtool::Args& args, const std::string& verb, std::optional<uint32_t>& key,
               const tavtool::Reporter& report);

// Help text of the options above.
extern const tavtool::OptionInfo PALETTE_OPTION;
extern const tavtool::OptionInfo KEY_OPTION;

}  // namespace tavimg

/*
 * Helpers shared by the commands: reading an input PNG, loading the --palette file and parsing
 * --key. Each reports its own failure and returns the resulting exit code as a Step, whose default
 * value means success, so callers chain them and return step.exitCode on the first failure.
 */
#include "VerbSupport.h"

#include "PictureToImage.h"
#include "platform/PngFile.h"
#include "TAVPalette.h"

namespace tavimg {

const tavtool::OptionInfo PALETTE_OPTION = {
    "palette", "FILE", "palette to map colours to: a PAL file, or an indexed PNG whose palette is taken"};
const tavtool::OptionInfo KEY_OPTION = {
    "key", "RRGGBB", "colour that transparent pixels (alpha below 128) become"};

Step ReadInputPng(const std::string& path, Picture& picture, const tavtool::Reporter& report)
{
    std::string error;
    if (!tavplat::ReadPngFile(path, picture, error)) return {report.Fail(path, error)};
    return {};
}

Step PaletteOption(const tavtool::Args& args, TAVRef<TAVPalette>& palette, const tavtool::Reporter& report)
{
    // When the option is absent, palette is left untouched and the step succeeds.
    if (!args.Has("palette")) return {};
    const std::string path = args.Value("palette");
    std::string error;
    palette = LoadPaletteFile(path, error);
    if (!palette) return {report.Fail(path, error)};
    return {};
}

Step KeyOption(const tavtool::Args& args, const std::string& verb, std::optional<uint32_t>& key,
               const tavtool::Reporter& report)
{
    if (!args.Has("key")) return {};
    uint32_t rgb = 0;
    if (!ParseColor(args.Value("key"), rgb)) return {report.Usage(verb, "--key wants a colour RRGGBB, not '" + args.Value("key") + "'")};
    // key stays empty unless a valid colour was given.
    key = rgb;
    return {};
}

}  // namespace tavimg

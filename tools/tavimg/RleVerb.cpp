// tavimg rle: a PNG to an RLE image file.
#include "Picture.h"
#include "RleEncoding.h"
#include "RleVerbSupport.h"
#include "RleVerbs.h"
#include "TAVPalette.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// Options are parsed in order (format, palette, key), then the PNG is read. The first failing
// step's exit code is returned, so later steps never run.
int RunRle(const tavtool::Args& args, const tavtool::Reporter& report)
{
    RleOptions options;
    TAVRef<TAVPalette> palette;
    std::optional<uint32_t> key;
    Picture picture;
    Step step = RunFormatOption(args, "rle", options.format, report);
    if (step.ok()) step = PaletteOption(args, palette, report);
    if (step.ok()) step = KeyOption(args, "rle", key, report);
    if (step.ok()) step = ReadInputPng(args.positional[0], picture, report);
    if (!step.ok()) return step.exitCode;
    // The TAVRef `palette` owns the palette and outlives PictureToRle, so the raw pointer stays
    // valid.
    options.palette = palette.get();
    // With no --key, the options keep DEFAULT_RLE_KEY.
    if (key) options.key = *key;

    std::string error;
    std::optional<RleResult> rle = PictureToRle(picture, options, error);
    if (!rle) return report.Fail(args.positional[0], error);
    // Opaque pixels that meet the key are only reported; the file is still written with them
    // transparent.
    if (rle->opaqueAsKey > 0)
        report.Warn(args.positional[0], std::to_string(rle->opaqueAsKey) +
                                            " opaque pixels have the key colour in this format and become transparent");
    if (!SaveObject(args.positional[1], rle->image.get(), error)) return report.Fail(args.positional[1], error);
    return tavtool::EXIT_OK;
}

}  // namespace

// The help text states that 8-bit output carries no palette, so the same palette must be given
// when the file is read back.
tavtool::Verb RleVerb()
{
    return {"rle", "IN.png OUT", "convert a PNG to an RLE image file (a sprite with transparent areas)",
            "Pixels with alpha below 128 and pixels of the key colour are transparent; the rest is\n"
            "stored as runs in the pixel format. For 8 bits, colours map to --palette (nearest\n"
            "colour); without it an indexed PNG keeps its indices and other PNGs become grey levels.\n"
            "The file holds no palette. A warning counts opaque pixels that meet the key colour.",
            {RLE_FORMAT_OPTION, PALETTE_OPTION, RLE_KEY_OPTION}, 2, 2, RunRle};
}

}  // namespace tavimg

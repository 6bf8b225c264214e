// tavimg pgm: a PNG to a PGM interchange file (8-bit indices).
#include "PictureToImage.h"
#include "TAVPalette.h"
#include "Verbs.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// Runs the same option chain as img but fixes the format to 8-bit indices. Colours are therefore
// mapped to --palette, or kept or turned grey, exactly as with 'img --format 8'.
int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    TAVRef<TAVPalette> palette;
    std::optional<uint32_t> key;
    Picture picture;
    Step step = PaletteOption(args, palette, report);
    if (step.ok()) step = KeyOption(args, "pgm", key, report);
    if (step.ok()) step = ReadInputPng(args.positional[0], picture, report);
    if (!step.ok()) return step.exitCode;

    std::string error;
    // A conversion failure leaves image null with error set, and it is reported against the input.
    TAVRef<TAVRowImage> image = PictureToImage(picture, {TAVFMT_INDEX8, palette.get(), key}, error);
    if (!image) return report.Fail(args.positional[0], error);
    // The PGM is written through a temporary file. A write failure is reported against the output
    // path.
    if (!WriteThroughStream(args.positional[1], [&](TAVStream* s) { return image->ExportPGM(s, nullptr); }, error))
        return report.Fail(args.positional[1], error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb PgmVerb()
{
    // Takes exactly two positional arguments, the input PNG and the output PGM.
    return {"pgm", "IN.png OUT.pgm", "convert a PNG to a PGM interchange file",
            "A PGM file here is the engine's raw form: int32 width and height, then one index per\n"
            "pixel row by row. Colours are mapped as by 'img --format 8'.",
            {PALETTE_OPTION, KEY_OPTION}, 2, 2, Run};
}

}  // namespace tavimg

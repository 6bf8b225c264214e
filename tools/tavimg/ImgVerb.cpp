// tavimg img: a PNG to a raw image file (the serialised form games load whole).
#include "PictureToImage.h"
#include "TAVPalette.h"
#include "Verbs.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// Reads the options in a fixed order: palette, then key, then the input PNG. The first failing
// step's exit code is returned, and the later steps are skipped.
int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    int format = TAVFMT_RGB565;
    // The value must parse in the range 0 to 32 and also have a nonzero bytes-per-pixel size.
    // Numbers in that range that name no format are rejected this way. Without --format the format
    // stays RGB565.
    if (args.Has("format") && (!tavtool::ParseInt(args.Value("format"), 0, 32, format) || tavBytesPerPixel(format) == 0))
        return report.Usage("img", "--format must be 8, 12, 15, 16 or 32");
    TAVRef<TAVPalette> palette;
    std::optional<uint32_t> key;
    Picture picture;
    Step step = PaletteOption(args, palette, report);
    if (step.ok()) step = KeyOption(args, "img", key, report);
    if (step.ok()) step = ReadInputPng(args.positional[0], picture, report);
    if (!step.ok()) return step.exitCode;

    std::string error;
    TAVRef<TAVRowImage> image = PictureToImage(picture, {format, palette.get(), key}, error);
    // A conversion failure is reported against the input. A save failure is reported against the
    // output, which is written through a temporary file.
    if (!image) return report.Fail(args.positional[0], error);
    if (!SaveObject(args.positional[1], image.get(), error)) return report.Fail(args.positional[1], error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb ImgVerb()
{
    // Takes exactly two positional arguments, the input PNG and the output file.
    return {"img", "IN.png OUT.img", "convert a PNG to a raw image file",
            "Pixel formats: 8 palette indices, 12 (4-4-4), 15 (5-5-5), 16 (5-6-5), 32 colour words\n"
            "(bits 24-31 keep the PNG's alpha). For 8 bits, colours are mapped to --palette\n"
            "(nearest colour, ties to the lowest index); without it an indexed PNG keeps its\n"
            "indices and other PNGs become grey levels. The file holds no palette.",
            {{"format", "N", "pixel format: 8, 12, 15, 16 or 32 (default 16)"}, PALETTE_OPTION, KEY_OPTION},
            2, 2, Run};
}

}  // namespace tavimg

// tavimg rle-format: an RLE image file in another pixel format, its transparent areas
// kept exactly.
#include "RleVerbSupport.h"
#include "RleVerbs.h"
#include "TAVPalette.h"
#include "TAVRLEImage.h"

namespace tavimg {

namespace {

int RunRleFormat(const tavtool::Args& args, const tavtool::Reporter& report)
{
    int format = 8;
    TAVRef<TAVPalette> palette;
    Step step = RunFormatOption(args, "rle-format", format, report);
    if (step.ok()) step = PaletteOption(args, palette, report);
    if (!step.ok()) return step.exitCode;

    std::string error;
    TAVRef<TAVRLEImage> source(TAVRLEImage::Create());
    if (!LoadObject(args.positional[0], source.get(), error)) return report.Fail(args.positional[0], error);
    // 8-bit colours are read through the palette, and new 8-bit pixels mapped to it.
    if (palette) source->SetPal(palette.get());
    TAVRef<TAVRLEImage> result(TAVRLEImage::Create());
    if (palette) result->SetPal(palette.get());
    result->AssignFrom(source.get(), format);
    if (result->format != format || (!result->data && source->data))
        return report.Fail(args.positional[0], "cannot convert this image");
    if (!SaveObject(args.positional[1], result.get(), error)) return report.Fail(args.positional[1], error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb RleFormatVerb()
{
    return {"rle-format", "IN OUT", "write an RLE image file in another pixel format",
            "The transparent pixels stay exactly as they are. 8-bit colours are read through\n"
            "--palette (else grey levels), and conversion to 8 bits maps colours to it.",
            {RLE_FORMAT_OPTION, PALETTE_OPTION}, 2, 2, RunRleFormat};
}

}  // namespace tavimg

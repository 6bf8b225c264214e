// tavimg ppm: a PNG to a PPM interchange file (32-bit colour words).
#include "PictureToImage.h"
#include "Verbs.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// The steps run in order and each runs only if the ones before it succeeded, so a bad --key is
// reported before the PNG is even read.
int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    std::optional<uint32_t> key;
    Picture picture;
    Step step = KeyOption(args, "ppm", key, report);
    if (step.ok()) step = ReadInputPng(args.positional[0], picture, report);
    if (!step.ok()) return step.exitCode;

    std::string error;
    // 32-bit words with no palette: transparent pixels take the key if one is given, and the alpha
    // stays in bits 24-31.
    TAVRef<TAVRowImage> image = PictureToImage(picture, {TAVFMT_RGB32, nullptr, key}, error);
    if (!image) return report.Fail(args.positional[0], error);
    // The PPM is written through a stream, and the image does its own export.
    if (!WriteThroughStream(args.positional[1], [&](TAVStream* s) { return image->ExportPPM(s); }, error))
        return report.Fail(args.positional[1], error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb PpmVerb()
{
    return {"ppm", "IN.png OUT.ppm", "convert a PNG to a PPM interchange file",
            "A PPM file here is the engine's raw form: int32 width and height, then 32-bit colour\n"
            "words row by row (bits 24-31 keep the PNG's alpha).",
            {KEY_OPTION}, 2, 2, Run};
}

}  // namespace tavimg

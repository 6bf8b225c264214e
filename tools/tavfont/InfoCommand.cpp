// tavfont info FILE: what a font file holds.
#include <cstdio>

#include "Commands.h"
#include "EngineFile.h"
#include "TAVFont.h"
#include "TAVImage.h"

namespace tavfont {

// Loads the font named by the first positional argument and prints its character range, cell size,
// direction and glyph image, then one rectangle per glyph with --glyphs. The font is released on
// both the failure and the success path.
int RunInfo(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& path = args.positional[0];
    TAVSimpleFont* font = TAVSimpleFont::Create();
    std::string error;
    const int result = LoadObject(font, path, error);
    if (result != 0) {
        font->Release();
        // A loader that fails without setting a reason gets the generic message here.
        return report.Fail(path, error.empty() ? "not a font file, or a damaged one" : error);
    }
    TAVFontInfo info{};
    font->GetFontInfo(&info);
    const TAVImage* img = font->glyphImage;
    std::printf("characters  U+%04X..U+%04X (%d)\n", font->firstChar,
                font->numChars > 0 ? font->firstChar + font->numChars - 1 : font->firstChar, font->numChars);
    std::printf("cell        %d x %d\n", font->maxWidth, font->maxHeight);
    std::printf("direction   %s\n", info.direction == TAVFONT_HORIZONTAL ? "horizontal" : "vertical (upwards)");
    std::printf("glyph image %s, %d x %d, %d bits\n", img->subType == 2 ? "RLE" : "raw", img->width, img->height,
                img->format);
    if (args.Has("glyphs"))
        for (int i = 0; i < font->numChars; ++i) {
            const TAVFTSMChar& g = font->glyphs[i];
            // Each glyph line is labelled with firstChar plus its position in the glyphs array.
            std::printf("U+%04X  %4d %4d  %3d x %3d\n", font->firstChar + i, g.sx, g.sy, g.w, g.h);
        }
    font->Release();
    return tavtool::EXIT_OK;
}

}  // namespace tavfont

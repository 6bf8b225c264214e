// tavfont info FILE: what a font file holds.
#include <cstdio>

#include "EngineFile.h"
#include "TAVFont.h"
#include "TAVImage.h"
#include "TAVRef.h"
#include "Verbs.h"
#include "WholeFile.h"

namespace tavfont {

namespace {

// The character range: codes are read from the file as they stand, so the last one is
// worked out in 64 bits, and a range outside the UTF-16 units is shown in decimal with a
// note, since no text can reach it.
std::string RangeText(int32_t first, int32_t count)
{
    const int64_t last = count > 0 ? int64_t(first) + count - 1 : first;
    char text[96];
    if (first >= 0 && last <= 0xFFFF)
        std::snprintf(text, sizeof text, "U+%04X..U+%04X (%d)", unsigned(first), unsigned(last), count);
    else
        std::snprintf(text, sizeof text, "%d..%lld (%d), outside the UTF-16 codes: no text reaches them", first,
                      (long long)last, count);
    return text;
}

// One code: U+XXXX, or in decimal outside the UTF-16 units.
std::string CodeText(int64_t code)
{
    char text[32];
    if (code >= 0 && code <= 0xFFFF)
        std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    else
        std::snprintf(text, sizeof text, "%lld", (long long)code);
    return text;
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& path = args.positional[0];
    std::string error;
    if (!tavtool::CheckReadableFile(path, error)) return report.Fail(path, error);
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    if (LoadObject(font.get(), path, error) != 0)
        return report.Fail(path, error.empty() ? "not a font file, or a damaged one" : error);
    TAVFontInfo info{};
    font->GetFontInfo(&info);
    const TAVImage* img = font->glyphImage;
    std::printf("characters  %s\n", RangeText(font->firstChar, font->numChars).c_str());
    std::printf("cell        %d x %d\n", font->maxWidth, font->maxHeight);
    std::printf("direction   %s\n", info.direction == TAVFONT_HORIZONTAL ? "horizontal" : "vertical (upwards)");
    std::printf("glyph image %s, %d x %d, %d bits\n", img->subType == 2 ? "RLE" : "raw", img->width, img->height,
                img->format);
    if (args.Has("glyphs"))
        for (int i = 0; i < font->numChars; ++i) {
            const TAVFTSMChar& g = font->glyphs[i];
            std::printf("%-10s %4d %4d  %3d x %3d\n", CodeText(int64_t(font->firstChar) + i).c_str(), g.sx, g.sy, g.w,
                        g.h);
        }
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb InfoVerb()
{
    return {"info", "FILE.TFT", "show the character range, cell size, direction and glyph image of a font file", "",
            {{"glyphs", "", "also list every glyph's rectangle"}}, 1, 1, Run};
}

}  // namespace tavfont

// tavfont build FONT OUT: renders a character range of a TrueType/OpenType font and
// writes it as a font file whose glyphs share one 8-bit RLE image.
#include <charconv>
#include <cstdio>

#include "EngineFile.h"
#include "GlyphRenderer.h"
#include "GlyphSheet.h"
#include "Shading.h"
#include "TAVFont.h"
#include "TAVPalette.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"
#include "Verbs.h"
#include "WholeFile.h"
#include "platform/Utf.h"

namespace tavfont {

namespace {

// Widest row of a horizontal sheet before glyphs wrap to the next row.
constexpr int kMaxRowWidth = 2048;

// "RRGGBB" (hex) as a colour word.
bool ParseColour(const std::string& text, uint32_t& rgb)
{
    // Exactly six characters must all be consumed: "FF8000" gives 0xFF8000, while "FF80" fails on
    // length and "GG0000" fails because parsing stops early.
    if (text.size() != 6) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + 6, rgb, 16);
    return ec == std::errc() && end == text.data() + 6;
}

// "I,J,K": palette indices.
bool ParseIndexList(const std::string& text, std::vector<uint8_t>& out)
{
    // At the last item comma is npos, and comma - start then takes the rest of the text. Values
    // are pushed as they parse: "12,13,14" pushes 12, 13, 14, and a failure part-way leaves the
    // earlier values in `out`.
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        int v = 0;
        if (!tavtool::ParseInt(std::string_view(text).substr(start, comma - start), 0, 255, v)) return false;
        out.push_back(uint8_t(v));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// A character code: decimal, hexadecimal with 0x, or U+XXXX.
bool ParseCode(const std::string& text, int& code)
{
    // The U+ form is rewritten with a 0x prefix so it is read as hexadecimal: "U+0041" and "0x41"
    // both give 65.
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+')
        return tavtool::ParseInt("0x" + text.substr(2), 0, 0xFFFF, code);
    return tavtool::ParseInt(text, 0, 0xFFFF, code);
}

// "U+0041".
std::string CodeName(int code)
{
    char text[16];
    // %04X pads to four hex digits, so 65 prints as "U+0041".
    std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    return text;
}

// The grey palette the engine shows 8-bit pixels with when an image has no palette:
// entry i is grey level i.
TAVRef<TAVPalette> GreyPalette()
{
    TAVRef<TAVPalette> grey(TAVPalette::Create());
    grey->Realloc(256);
    // Multiplying by 0x010101 repeats i in each of the three colour bytes: 128 gives 0x808080.
    for (int i = 0; i < 256; ++i) grey->colors[i] = uint32_t(i) * 0x010101u;
    return grey;
}

struct BuildOptions {
    // The default range is printable ASCII, 32 to 126.
    int first = 32, last = 126, size = 12;
    int colour = 255, key = 0, shadeCount = 3;
    uint32_t background = 0;
    bool antialias = true, vertical = false;
    std::vector<uint8_t> shades;  // explicit ramp, when given
    std::string ramp = "auto", palettePath;
};

// Reads and checks the options; returns EXIT_OK or the usage error's exit code.
int ParseOptions(const tavtool::Args& args, const tavtool::Reporter& report, BuildOptions& o)
{
    // An absent option keeps its default; a present one must parse within lo..hi, otherwise its
    // usage message is reported and false returned.
    auto number = [&](const char* name, int lo, int hi, int& value) {
        if (!args.Has(name)) return true;
        if (tavtool::ParseInt(args.Value(name), lo, hi, value)) return true;
        report.Usage("build", "--" + std::string(name) + " must be a whole number from " + std::to_string(lo) +
                                  " to " + std::to_string(hi));
        return false;
    };
    // first and last go through ParseCode rather than `number`, so the U+ and 0x forms are
    // accepted.
    for (auto [name, code] : {std::pair{"first", &o.first}, std::pair{"last", &o.last}})
        if (args.Has(name) && !ParseCode(args.Value(name), *code))
            return report.Usage("build", "--" + std::string(name) + " must be a character code from 0 to 0xFFFF "
                                         "(decimal, 0x hexadecimal or U+XXXX), not '" + args.Value(name) + "'");
    // || stops at the first bad option, so only that option's message is reported.
    if (!number("size", 1, 512, o.size) || !number("color", 0, 255, o.colour) || !number("key", 0, 255, o.key) ||
        !number("shades", 1, 16, o.shadeCount))
        return tavtool::EXIT_USAGE;
    // Equal first and last are allowed and build a single character.
    if (o.last < o.first) return report.Usage("build", "--last comes before --first");
    if (args.Has("background") && !ParseColour(args.Value("background"), o.background))
        return report.Usage("build", "--background must be six hex digits RRGGBB");
    o.vertical = args.Has("vertical");
    o.palettePath = args.Value("palette");
    o.ramp = args.Value("ramp", "auto");
    // off only clears anti-aliasing; shades stays empty, so nothing is computed for it later.
    if (o.ramp == "off") {
        o.antialias = false;
    } else if (o.ramp != "auto") {
        if (!ParseIndexList(o.ramp, o.shades))
            return report.Usage("build", "--ramp must be auto, off or palette indices like 12,13,14");
    }
    // The key index is transparent, so a colour or ramp shade equal to it would make those pixels
    // vanish.
    if (o.colour == o.key) return report.Usage("build", "--color and --key must differ");
    for (uint8_t s : o.shades)
        if (s == o.key) return report.Usage("build", "the ramp must not use the key index");
    return tavtool::EXIT_OK;
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& fontPath = args.positional[0];
    const std::string& outPath = args.positional[1];
    BuildOptions o;
    if (int code = ParseOptions(args, report, o); code != tavtool::EXIT_OK) return code;

    std::string error;
    if (!tavtool::CheckReadableFile(fontPath, error)) return report.Fail(fontPath, error);
    // The automatic ramp comes from --palette, or without one from the grey levels.
    TAVRef<TAVPalette> palette = GreyPalette();
    if (!o.palettePath.empty()) {
        if (!tavtool::CheckReadableFile(o.palettePath, error)) return report.Fail(o.palettePath, error);
        // A successful import replaces the grey entries; any nonzero result ends the run.
        if (palette->ImportPAL(TAVString(tavplat::FromUtf8(o.palettePath).c_str())) != 0)
            return report.Fail(o.palettePath, "cannot read the palette (a PAL file of 256 colours)");
    }
    // Shades are computed only with anti-aliasing on and no explicit list given.
    if (o.antialias && o.shades.empty())
        o.shades = AutomaticShades(*palette, uint8_t(o.colour), uint8_t(o.key), o.background, o.shadeCount);

    std::unique_ptr<GlyphRenderer> renderer = GlyphRenderer::Open(fontPath, o.size, error);
    if (!renderer) return report.Fail(fontPath, error);

    const Shading shading(uint8_t(o.key), uint8_t(o.colour), o.shades);
    std::vector<IndexedGlyph> glyphs;
    int missing = 0;
    // code is an int, so the loop ends normally when last is 0xFFFF.
    for (int code = o.first; code <= o.last; ++code) {
        RenderedGlyph r;
        if (!renderer->Render(uint32_t(code), o.antialias, r, error))
            return report.Fail(fontPath, error + " (" + CodeName(code) + ")");
        // A missing character still renders with the face's fallback shape and is only counted,
        // for a single warning after the loop.
        missing += r.missing;
        IndexedGlyph g{r.width, r.height, std::vector<uint8_t>(r.coverage.size())};
        // Shading turns each coverage byte into a palette index, so glyph pixels already hold key,
        // ramp or colour indices.
        for (size_t i = 0; i < r.coverage.size(); ++i) g.pixels[i] = shading.IndexFor(r.coverage[i]);
        glyphs.push_back(std::move(g));
    }
    if (missing > 0)
        report.Warn(fontPath, std::to_string(missing) + " of the characters are not in the font; they show its missing-glyph shape");

    GlyphSheet sheet = PackHorizontal(glyphs, uint8_t(o.key), kMaxRowWidth);
    // Turning works on the packed horizontal sheet, moving pixels and records together.
    if (o.vertical) sheet = TurnForVertical(sheet, uint8_t(o.key));
    // Checked before the 8-bit image is allocated.
    if (!TAVImage::SizeInBounds(sheet.width, sheet.height, 1))
        return report.Fail(outPath, "the glyph sheet would be too large; choose a smaller range or size");

    TAVRef<TAVRowImage> raw(TAVRowImage::Create());
    if (raw->Reset(sheet.width, sheet.height, 8) != 0) return report.Fail(outPath, "out of memory");
    // The image's rows are reached through LockData, so the sheet is copied one row at a time.
    for (int y = 0; y < sheet.height; ++y)
        std::copy_n(sheet.pixels.begin() + ptrdiff_t(y) * sheet.width, sheet.width,
                    static_cast<uint8_t*>(raw->LockData(0, y)));
    // Without a palette the key colour's native value is its grey level: grey k is index k.
    TAVRef<TAVRLEImage> image(TAVRLEImage::Create());
    image->AssignFrom(raw.get(), 8, uint32_t(o.key) * 0x010101u);
    // A failed conversion shows up as null data.
    if (!image->data) return report.Fail(outPath, "out of memory");

    TAVTArray<TAVFTSMChar> records;
    // Records keep rendering order, so record i is character first + i.
    records.SetSize(int(sheet.records.size()));
    std::copy(sheet.records.begin(), sheet.records.end(), records.Data());
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    font->SetFontInfo(o.first, records.GetCount(), image.get(), records);

    if (!SaveObject(font.get(), outPath, error)) return report.Fail(outPath, error);
    // Prints a summary line: range, character count, cell size, direction and sheet size.
    std::printf("%s: U+%04X..U+%04X, %d characters, cell %dx%d, %s, glyph image %dx%d\n", outPath.c_str(),
                o.first, o.last, font->numChars, font->maxWidth, font->maxHeight,
                o.vertical ? "vertical" : "horizontal", sheet.width, sheet.height);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb BuildVerb()
{
    return {"build", "FONT OUT.TFT", "render a character range of FONT (TrueType/OpenType) into a font file",
            "Every glyph cell is the character's advance wide and the font's line height high, the\n"
            "glyph on a common baseline, so text set cell after cell lines up. The glyphs are packed\n"
            "into one 8-bit RLE image whose transparent pixels are the key index. Covered pixels get\n"
            "the colour index; with anti-aliasing, edge pixels get a ramp of palette entries, chosen\n"
            "by blending the colour towards the background (--ramp auto, the default) in --palette,\n"
            "or without one among grey levels (entry i grey level i, as the engine shows 8-bit\n"
            "pixels that have no palette), or given as a list, faintest first. --vertical turns each\n"
            "glyph a quarter turn anticlockwise and stacks them, for text running upwards on a device\n"
            "held sideways. CODEs are decimal, 0x hexadecimal or U+XXXX.",
            {{"first", "CODE", "first character code (default 32)"},
             {"last", "CODE", "last character code (default 126)"},
             {"size", "PIXELS", "pixel size of the em (default 12)"},
             {"palette", "FILE.PAL", "palette the automatic ramp is chosen from (default: grey levels)"},
             {"color", "INDEX", "palette index of fully covered pixels (default 255)"},
             {"key", "INDEX", "transparent palette index (default 0)"},
             {"ramp", "auto|off|I,J,...", "edge shades: from the palette, none (hard edges), or these indices"},
             {"shades", "N", "number of automatic edge shades (default 3)"},
             {"background", "RRGGBB", "colour the automatic ramp fades towards (default 000000)"},
             {"vertical", "", "glyphs turned for text running upwards"}},
            2, 2, Run};
}

}  // namespace tavfont

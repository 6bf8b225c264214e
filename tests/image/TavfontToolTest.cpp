// tavfont run as a program on a TrueType font: the font file it writes loads in the engine
// with the asked range, cell and direction; glyph pixels use only the colour, the ramp and
// the key; a vertical font holds the horizontal glyphs turned a quarter turn; failures
// exit with the documented codes and leave no file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <png.h>
#include <set>

#include "RLETestSupport.h"
#include "TAVFont.h"
#include "TestSupport.h"
#include "platform/Utf.h"


namespace {

// Shipped by the Debian package fonts-dejavu-core.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TavfontTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << kFont << " is not installed (fonts-dejavu-core)";
        // A grey palette: entry i is grey level i.
        std::string pal;
        for (int i = 0; i < 256; ++i) pal += std::string{char(i), char(i), char(i), 0};
        work.Write("grey.pal", pal);
    }

    int Tavfont(const std::string& args)
    {
        std::string cmd = "cd '" + work.Path() + "' && '" TAVFONT_PATH "' " + args + " >'" + work.File("out.log") +
                          "' 2>'" + work.File("err.log") + "'";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The font file `name` loaded by the engine (null when it does not load).
    TAVSimpleFont* Load(const std::string& name)
    {
        TAVSimpleFont* font = TAVSimpleFont::Create();
        if (font->LoadFromFile(TAVString(work.U16(name).c_str())) != 0 || !font->glyphImage) {
            font->Release();
            return nullptr;
        }
        return font;
    }

    // Glyph `code` of `font` drawn alone on a w x h 8-bit image filled with 0.
    static std::vector<uint32_t> DrawGlyph(TAVSimpleFont* font, int code, int& w, int& h)
    {
        TAVFTCharactor chr{};
        EXPECT_EQ(font->GetChrInfo(code, &chr), 0);
        w = chr.w;
        h = chr.h;
        TAVRef<TAVRowImage> canvas(rletest::MakeRaw(w, h, 8, std::vector<uint32_t>(size_t(w) * size_t(h), 0)));
        EXPECT_EQ(chr.image->BltTo(canvas.get(), 0, 0, w, h, chr.sx, chr.sy, TAVBLT_COPY, nullptr), 0);
        return rletest::Pixels(canvas.get());
    }

    tavtest::TempDir work;
};

TEST_F(TavfontTool, BuildsAFontTheEngineLoads)
{
    ASSERT_EQ(Tavfont("build '" + std::string(kFont) + "' a.tft --first 48 --last 90 --size 14 --palette grey.pal"), 0);
    TAVRef<TAVSimpleFont> font(Load("a.tft"));
    ASSERT_NE(font.get(), nullptr);
    EXPECT_EQ(font->firstChar, 48);
    EXPECT_EQ(font->numChars, 43);
    EXPECT_EQ(font->direction, TAVFONT_HORIZONTAL);
    EXPECT_EQ(font->glyphImage->subType, 2);
    EXPECT_EQ(font->glyphImage->format, 8);
    // Every cell has the line height; the cell query gives the widest and that height.
    TAVFTCharactor cell{};
    ASSERT_EQ(font->GetChrInfo(-1, &cell), 0);
    for (int i = 0; i < font->numChars; ++i) EXPECT_EQ(font->glyphs[i].h, cell.h);
    EXPECT_GE(cell.h, 14);
    TAVFTCharactor chr{};
    EXPECT_EQ(font->GetChrInfo(47, &chr), -1);
    EXPECT_EQ(font->GetChrInfo(91, &chr), -1);
}

TEST_F(TavfontTool, GlyphSheetExportsToPngForInspection)
{
    ASSERT_EQ(Tavfont("build '" + std::string(kFont) + "' a.tft --first 65 --last 90 --ramp off"), 0);
    TAVRef<TAVSimpleFont> font(Load("a.tft"));
    ASSERT_NE(font.get(), nullptr);
    const std::string cmd = "cd '" + work.Path() + "' && '" TAVIMG_PATH "' png a.tft sheet.png --palette grey.pal";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, work.File("sheet.png").c_str()));
    EXPECT_EQ(int(image.width), font->glyphImage->width);
    EXPECT_EQ(int(image.height), font->glyphImage->height);
    png_image_free(&image);
}

TEST_F(TavfontTool, GlyphPixelsUseOnlyTheColourTheRampAndTheKey)
{
    struct Case {
        const char* options;
        std::set<uint32_t> allowed;  // besides the key 0
    };
    const Case cases[] = {
        {"--ramp off --color 200", {200}},
        {"--ramp 10,11,12 --color 200", {10, 11, 12, 200}},
        // Automatic: three greys between black and the colour's grey 240, from the palette
        // or, without one, from the grey levels the engine shows paletteless pixels in.
        {"--palette grey.pal --color 240", {60, 120, 180, 240}},
        {"--color 240", {60, 120, 180, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(Tavfont("build '" + std::string(kFont) + "' s.tft --first 64 --last 72 --size 20 " + c.options), 0);
        TAVRef<TAVSimpleFont> font(Load("s.tft"));
        ASSERT_NE(font.get(), nullptr);
        std::set<uint32_t> seen;
        for (int code = 64; code <= 72; ++code) {
            int w = 0, h = 0;
            for (uint32_t v : DrawGlyph(font.get(), code, w, h)) seen.insert(v);
        }
        seen.erase(0);
        EXPECT_EQ(seen.count(*c.allowed.rbegin()), 1u);  // the colour itself is used
        for (uint32_t v : seen) EXPECT_EQ(c.allowed.count(v), 1u) << "index " << v;
        if (c.allowed.size() > 1) {
            EXPECT_GT(seen.size(), 1u);  // and anti-aliased edges too
        }
    }
}

TEST_F(TavfontTool, VerticalFontHoldsTheGlyphsTurnedAnticlockwise)
{
    const std::string common = "build '" + std::string(kFont) + "' ";
    ASSERT_EQ(Tavfont(common + "h.tft --first 65 --last 70 --size 18 --ramp off"), 0);
    ASSERT_EQ(Tavfont(common + "v.tft --first 65 --last 70 --size 18 --ramp off --vertical"), 0);
    TAVRef<TAVSimpleFont> h(Load("h.tft"));
    TAVRef<TAVSimpleFont> v(Load("v.tft"));
    ASSERT_NE(h.get(), nullptr);
    ASSERT_NE(v.get(), nullptr);
    EXPECT_EQ(v->direction, TAVFONT_VERTICAL);
    EXPECT_GT(v->glyphImage->height, v->glyphImage->width);
    for (int code = 65; code <= 70; ++code) {
        SCOPED_TRACE(code);
        int hw = 0, hh = 0, vw = 0, vh = 0;
        const auto flat = DrawGlyph(h.get(), code, hw, hh);
        const auto turned = DrawGlyph(v.get(), code, vw, vh);
        ASSERT_EQ(vw, hh);
        ASSERT_EQ(vh, hw);
        // Horizontal pixel (x, y) is vertical pixel (y, hw - 1 - x): the glyph's left edge
        // at the bottom, so text reads upwards.
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < hw; ++x)
                ASSERT_EQ(turned[size_t(hw - 1 - x) * size_t(vw) + size_t(y)], flat[size_t(y) * size_t(hw) + size_t(x)]);
    }
}

TEST_F(TavfontTool, FailuresExitWithTheirCodesAndLeaveNoFile)
{
    const std::string font = "'" + std::string(kFont) + "'";
    work.Write("broken.ttf", "not a font at all");
    const std::pair<std::string, int> cases[] = {
        {"build broken.ttf out.tft --ramp off", 1},
        {"build missing.ttf out.tft --ramp off", 1},
        {"build " + font + " out.tft --palette nothere.pal", 1},
        {"build " + font + " out.tft --ramp off --first 90 --last 80", 2},
        {"build " + font + " out.tft --ramp off --size 0", 2},
        {"build " + font + " out.tft --ramp 1,2,x", 2},
        {"build " + font + " out.tft --ramp 0,5 --key 0", 2},
        {"build " + font + " out.tft --ramp off --color 7 --key 7", 2},
        {"build " + font, 2},
        {"info out.tft", 1},
        {"frobnicate", 2},
    };
    for (const auto& [args, code] : cases) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Tavfont(args), code);
        EXPECT_FALSE(std::filesystem::exists(work.File("out.tft")));
    }
    EXPECT_EQ(Tavfont("--help"), 0);
    // A file that is not a font file is reported, not loaded.
    EXPECT_EQ(Tavfont("info broken.ttf"), 1);
    // Nothing but the two logs and the inputs is left in the folder.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(work.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 4);
}

// The plain form works with its defaults; codes may be hexadecimal; inputs that are
// missing or folders are named for what they are.
TEST_F(TavfontTool, DefaultsHexCodesAndMissingInputs)
{
    ASSERT_EQ(Tavfont("build '" + std::string(kFont) + "' plain.tft"), 0) << work.Read("err.log");
    TAVRef<TAVSimpleFont> plain(Load("plain.tft"));
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_EQ(plain->firstChar, 32);
    EXPECT_EQ(plain->numChars, 95);

    ASSERT_EQ(Tavfont("build '" + std::string(kFont) + "' hex.tft --first 0x41 --last U+005a --ramp off"), 0);
    TAVRef<TAVSimpleFont> hex(Load("hex.tft"));
    ASSERT_NE(hex.get(), nullptr);
    EXPECT_EQ(hex->firstChar, 0x41);
    EXPECT_EQ(hex->numChars, 26);

    std::filesystem::create_directories(work.File("dir.ttf"));
    const std::pair<std::string, std::string> cases[] = {
        {"build missing.ttf out.tft", "tavfont: missing.ttf: no such file\n"},
        {"build dir.ttf out.tft", "tavfont: dir.ttf: is a folder, not a file\n"},
        {"build '" + std::string(kFont) + "' out.tft --palette none.pal", "tavfont: none.pal: no such file\n"},
        {"info missing.tft", "tavfont: missing.tft: no such file\n"},
    };
    for (const auto& [args, error] : cases) {
        EXPECT_EQ(Tavfont(args), 1) << args;
        EXPECT_EQ(work.Read("err.log"), error) << args;
    }
}

// A first code read from a file is used as it stands: the range shown is worked out
// without overflow, and one no UTF-16 text reaches says so.
TEST_F(TavfontTool, InfoShowsCraftedRangesUnwrapped)
{
    ASSERT_EQ(Tavfont("build '" + std::string(kFont) + "' a.tft --first 65 --last 106 --ramp off"), 0);
    std::string bytes = work.Read("a.tft");
    int32_t first = 0x7FFFFFFF;
    std::memcpy(bytes.data(), &first, 4);  // the font file starts with its first code
    work.Write("far.tft", bytes);
    ASSERT_EQ(Tavfont("info far.tft"), 0) << work.Read("err.log");
    EXPECT_NE(work.Read("out.log").find("characters  2147483647..2147483688 (42), outside the UTF-16 codes"),
              std::string::npos)
        << work.Read("out.log");
}

}  // namespace

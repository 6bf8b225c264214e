// tavimg run as a program: round trips PNG -> engine format -> PNG, palettes taken from
// indexed PNGs or computed with fixed entries, tables, exit codes and the promise that a
// failure leaves no output file behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <png.h>

#include "ImageTestSupport.h"
#include "PngTestFiles.h"
#include "TAVBlendTable8.h"
#include "TAVImage.h"
#include "TAVPalette.h"
#include "TerminalRun.h"
#include "TestSupport.h"


namespace {

namespace fs = std::filesystem;

// Result of one tool run: the exit status, or -1 when the process did not exit normally, and
// everything it wrote to stderr.
struct Outcome {
    int code;
    std::string err;
};

using imgtest::Rgba;

class TavimgTest : public ::testing::Test {
protected:
    // Runs the tool from inside the temp folder so relative names in args resolve there; args are
    // pasted into the shell command unquoted, so the shell splits them into words.
    Outcome Tavimg(const std::string& args)
    {
        // stdout is thrown away and stderr goes to the file "err" in the same folder, which is why
        // the failure test allows that one extra file.
        std::string cmd = "cd '" + dir.Path() + "' && '" TAVIMG_PATH "' " + args + " >/dev/null 2>'" + dir.File("err") + "'";
        int status = std::system(cmd.c_str());
        // A run killed by a signal yields -1, which matches no expected exit code.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("err")};
    }

    void WriteRgba(const std::string& name, const Rgba& pic)
    {
        ASSERT_TRUE(imgtest::WritePngRgba(dir.File(name), pic));
    }

    // Writes a palette PNG through libpng's simplified API; palette entries are 0xRRGGBB words
    // unpacked to three bytes each, indices are one byte per pixel, and a row stride of 0 lets
    // libpng take the rows as tightly packed. Duplicate palette entries are written as given.
    void WriteIndexed(const std::string& name, int w, int h, const std::vector<uint8_t>& indices,
                      const std::vector<uint32_t>& palette)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(w);
        image.height = png_uint_32(h);
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = png_uint_32(palette.size());
        std::vector<uint8_t> map;
        for (uint32_t c : palette) map.insert(map.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        ASSERT_TRUE(png_image_write_to_file(&image, dir.File(name).c_str(), 0, indices.data(), 0, map.data()));
    }

    Rgba ReadRgba(const std::string& name) { return imgtest::ReadPngRgba(dir.File(name)); }

    // Engine loaders take a TAVString, so the host file name is converted through the folder's
    // UTF-16 form.
    TAVString Path(const std::string& name) { return TAVString(dir.U16(name).c_str()); }

    // Deterministic opaque test picture in row-major order; for example x=1, y=2 gives red 37,
    // green 106 and blue (1^2)*11=33, so 0xFF256A21.
    static Rgba Gradient(int w, int h)
    {
        Rgba pic{w, h, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pic.px.push_back(0xFF000000u | uint32_t(x * 37 % 256) << 16 | uint32_t(y * 53 % 256) << 8 | uint32_t((x ^ y) * 11 % 256));
        return pic;
    }

    // gtest builds a new fixture for each test, so each test starts with its own temp folder.
    tavtest::TempDir dir;
};

}  // namespace

TEST_F(TavimgTest, RawImageRoundTripsInEveryFormat)
{
    const Rgba src = Gradient(13, 7);
    WriteRgba("in.png", src);
    // Format 8 needs a palette and is covered by the indexed tests below.
    for (int format : {12, 15, 16, 32}) {
        const std::string img = "out" + std::to_string(format) + ".img";
        ASSERT_EQ(Tavimg("img in.png " + img + " --format " + std::to_string(format)).code, 0) << format;
        TAVRef<TAVRowImage> loaded(TAVRowImage::Create());
        ASSERT_EQ(loaded->LoadFromFile(Path(img)), 0);
        EXPECT_EQ(loaded->format, format);
        ASSERT_EQ(Tavimg("png " + img + " back.png").code, 0) << format;
        const Rgba back = ReadRgba("back.png");
        ASSERT_EQ(back.w, src.w);
        for (size_t i = 0; i < src.px.size(); ++i) {
            const uint32_t rgb = src.px[i] & 0xFFFFFF;
            // For the lossy formats the expected pixel is the source colour put through the
            // engine's own word conversion and back, so the tool has to quantise exactly as
            // tavRgbToWord does; format 32 must keep the whole pixel.
            const uint32_t want = format == 32 ? src.px[i] : tavWordToRgb(tavRgbToWord(rgb, format), format);
            ASSERT_EQ(back.px[i], want) << "format " << format << " pixel " << i;
        }
    }
}

TEST_F(TavimgTest, IndexedPngKeepsItsIndicesAndPalette)
{
    // Index 5 repeats the red at index 1, so the tests below show that indices are kept rather
    // than looked up by colour.
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF0000};
    std::vector<uint8_t> indices;
    for (int i = 0; i < 24; ++i) indices.push_back(uint8_t(i % 6));
    WriteIndexed("in.png", 6, 4, indices, palette);

    ASSERT_EQ(Tavimg("img in.png a.img --format 8").code, 0);
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    ASSERT_EQ(img->LoadFromFile(Path("a.img")), 0);
    // The stored pixels equal the PNG indices, including 5 for the duplicate red, not the first
    // index holding that colour.
    EXPECT_EQ(imgtest::Pixels(img.get()), std::vector<uint32_t>(indices.begin(), indices.end()));

    ASSERT_EQ(Tavimg("palette a.pal in.png").code, 0);
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    ASSERT_EQ(pal->ImportPAL(Path("a.pal")), 0);
    for (size_t i = 0; i < palette.size(); ++i) EXPECT_EQ(pal->colors[i] & 0xFFFFFF, palette[i]);
    // Entries past the PNG's six are zero; entry 200 is a sample.
    EXPECT_EQ(pal->colors[200] & 0xFFFFFF, 0u);

    // Back to PNG through the palette: the colours of the original.
    ASSERT_EQ(Tavimg("png a.img back.png --palette a.pal").code, 0);
    const Rgba back = ReadRgba("back.png");
    ASSERT_EQ(back.px.size(), indices.size());
    for (size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(back.px[i], 0xFF000000u | palette[indices[i]]);
}

TEST_F(TavimgTest, EightBitMappingUsesTheNearestColour)
{
    // 0xF01010 is nearest to red, 0x0A0A0A to black and 0xEEEEEE to white.
    Rgba src{3, 1, {0xFFF01010, 0xFF0A0A0A, 0xFFEEEEEE}};
    WriteRgba("in.png", src);
    // The one-pixel image is ignored; only its palette of black, white and two equal reds is used.
    WriteIndexed("pal.png", 1, 1, {0}, {0x000000, 0xFFFFFF, 0xFF0000, 0xFF0000});
    ASSERT_EQ(Tavimg("pgm in.png a.pgm --palette pal.png").code, 0);
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    ASSERT_EQ(img->ImportPGM(Path("a.pgm"), 0, nullptr), 0);
    // The reds tie, and index 2 wins over index 3, so on equal distance the lower index is chosen.
    EXPECT_EQ(imgtest::Pixels(img.get()), (std::vector<uint32_t>{2, 0, 1}));
}

TEST_F(TavimgTest, TransparentPixelsTakeTheKeyColour)
{
    // The first pixel has alpha 0, so its colour 0x123456 is dropped in favour of the key.
    Rgba src{2, 1, {0x00123456, 0xFF00FF00}};
    WriteRgba("in.png", src);
    ASSERT_EQ(Tavimg("img in.png a.img --format 16 --key FF00FF").code, 0);
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    ASSERT_EQ(img->LoadFromFile(Path("a.img")), 0);
    // The key FF00FF packs to 0xF81F and the opaque green to 0x07E0, consistent with red in the
    // top five bits, green in the next six and blue in the low five.
    EXPECT_EQ(imgtest::Pixels(img.get()), (std::vector<uint32_t>{0xF81F, 0x07E0}));
}

TEST_F(TavimgTest, PpmRoundTripIsExact)
{
    Rgba src = Gradient(5, 9);
    src.px[3] = 0x80FFFFFF;  // alpha survives in bits 24-31
    WriteRgba("in.png", src);
    ASSERT_EQ(Tavimg("ppm in.png a.ppm").code, 0);
    // An 8-byte header and then four bytes per pixel, so 8 + 45*4 = 188 bytes.
    EXPECT_EQ(dir.Read("a.ppm").size(), 8u + 5 * 9 * 4);
    // --alpha makes the PNG keep the stored alpha, so the 0x80 pixel comes back unchanged.
    ASSERT_EQ(Tavimg("png a.ppm back.png --alpha").code, 0);
    EXPECT_EQ(ReadRgba("back.png").px, src.px);
}

TEST_F(TavimgTest, QuantisedPaletteKeepsFixedEntries)
{
    // Eight distinct colours fit a 16-entry palette exactly.
    const uint32_t colors[8] = {0x101010, 0xF01010, 0x10F010, 0x1010F0, 0xF0F010, 0x10F0F0, 0xF010F0, 0xF0F0F0};
    Rgba a{8, 8, {}}, b{4, 4, {}};
    // a uses only the first four colours and b only the last four, so the palette has to merge
    // both pictures.
    for (int i = 0; i < 64; ++i) a.px.push_back(0xFF000000u | colors[i % 4]);
    for (int i = 0; i < 16; ++i) b.px.push_back(0xFF000000u | colors[4 + i % 4]);
    b.px[0] = 0x00ABCDEF;  // transparent: no entry for it
    WriteRgba("a.png", a);
    WriteRgba("b.png", b);
    // F0F0F0 is pinned at entry 15 and also appears in a.png; the found == 1 check below shows the
    // quantiser adds no second copy of a pinned colour.
    ASSERT_EQ(Tavimg("palette out.pal a.png b.png --colors 16 --fixed 0=FF00FF --fixed 15=F0F0F0").code, 0);
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    ASSERT_EQ(pal->ImportPAL(Path("out.pal")), 0);
    // Whole words are compared here, so the top byte of each stored entry is zero.
    EXPECT_EQ(pal->colors[0], 0xFF00FFu);
    EXPECT_EQ(pal->colors[15], 0xF0F0F0u);
    for (uint32_t c : colors) {
        int found = 0;
        for (int i = 0; i < 16; ++i) found += pal->colors[i] == c;
        EXPECT_EQ(found, 1) << std::hex << c;
    }
    // Entries past --colors stay zero.
    for (int i = 16; i < 256; ++i) EXPECT_EQ(pal->colors[i], 0u);

    // Entries kept from another palette.
    ASSERT_EQ(Tavimg("palette kept.pal a.png --keep-from out.pal --keep 0,15").code, 0);
    TAVRef<TAVPalette> kept(TAVPalette::Create());
    ASSERT_EQ(kept->ImportPAL(Path("kept.pal")), 0);
    EXPECT_EQ(kept->colors[0], 0xFF00FFu);
    EXPECT_EQ(kept->colors[15], 0xF0F0F0u);
}

TEST_F(TavimgTest, TablesMatchTheEngineBuild)
{
    TAVRef<TAVPalette> pal(imgtest::MakePalette(imgtest::RandomColors(4, 200)));
    ASSERT_EQ(pal->ExportPAL(Path("game.pal")), 0);
    ASSERT_EQ(Tavimg("table Dark.Tab --palette game.pal --light").code, 0);
    ASSERT_EQ(Tavimg("table Gray.Tab --palette game.pal --blend 0.5,0.5").code, 0);
    ASSERT_EQ(Tavimg("table gray.pal --palette game.pal --blend 0.5,0.5 --pal-form").code, 0);

    TAVRef<TAVBlendTable8> want(TAVBlendTable8::Create()), got(TAVBlendTable8::Create());
    want->BuildLightPal(pal.get());
    ASSERT_EQ(got->LoadFromFile(Path("Dark.Tab")), 0);
    // A full table has 256 rows of 256 bytes, hence the 65536-byte comparisons.
    ASSERT_EQ(got->numRows, 256);
    EXPECT_EQ(std::memcmp(got->table, want->table, 65536), 0);

    // want is rebuilt as the blend table, so the checks below compare against it rather than the
    // light table.
    want->BuildAphaTable(pal.get(), 0.5f, 0.5f);
    ASSERT_EQ(got->LoadFromFile(Path("Gray.Tab")), 0);
    EXPECT_EQ(std::memcmp(got->table, want->table, 65536), 0);
    // The --pal-form file holds 1024 bytes ahead of the 65536-byte table.
    EXPECT_EQ(dir.Read("gray.pal").size(), 1024u + 65536u);
    ASSERT_EQ(got->ImportPAL(Path("gray.pal")), 0);
    EXPECT_EQ(std::memcmp(got->table, want->table, 65536), 0);

    // The table and the palette back as pictures.
    ASSERT_EQ(Tavimg("png Gray.Tab gray.png --palette game.pal").code, 0);
    const Rgba table = ReadRgba("gray.png");
    ASSERT_EQ(table.w, 256);
    ASSERT_EQ(table.h, 256);
    EXPECT_EQ(table.px[size_t(3 * 256 + 9)], 0xFF000000u | pal->colors[want->GetEntry(3)[9]]);
    // A palette is drawn as 128-pixel-wide swatches; pixel (24, 8) showing colour 19 fits 8x8
    // swatches laid out 16 to a row.
    ASSERT_EQ(Tavimg("png game.pal swatches.png").code, 0);
    const Rgba swatches = ReadRgba("swatches.png");
    ASSERT_EQ(swatches.w, 128);
    EXPECT_EQ(swatches.px[size_t(8 * 128 + 8 * 3)], 0xFF000000u | pal->colors[16 + 3]);
}

TEST_F(TavimgTest, FailuresReportTheFileAndLeaveNoOutput)
{
    dir.Write("notpng.png", "this is not a picture");
    // Twelve bytes that the png command must reject with a message naming the file.
    dir.Write("short.img", std::string("\x05\x00\x00\x00\x05\x00\x00\x00\x10\x00\x00\x00", 12));
    struct Case {
        std::string args;
        int code;
        std::string mentions;
        std::string output;
    };
    // Code 1 is expected for files that cannot be read and 2 for bad usage. Cases that pair a bad
    // option with a missing or broken input still expect 2, so options are checked before any
    // input is opened; 1e40 overflows a float and so counts as not finite. mentions is either a
    // whole line or a fragment.
    const Case cases[] = {
        {"img missing.png out.img", 1, "tavimg: missing.png: no such file\n", "out.img"},
        {"img . out.img", 1, "tavimg: .: is a folder, not a file\n", "out.img"},
        {"png missing.img out.png", 1, "tavimg: missing.img: no such file\n", "out.png"},
        {"img notpng.png out.img", 1, "not a PNG", "out.img"},
        {"img notpng.png out.img --format 9", 2, "--format", "out.img"},
        {"png short.img out.png", 1, "short.img", "out.png"},
        {"png data.xyz out.png", 2, "--type", "out.png"},
        {"table t.tab --light", 2, "--palette", "t.tab"},
        {"table t.tab --palette missing.pal --blend 1,0", 1, "tavimg: missing.pal: no such file\n", "t.tab"},
        {"table t.tab --palette missing.pal --blend nan,0.5", 2, "finite", "t.tab"},
        {"table t.tab --palette missing.pal --blend 0.5,inf", 2, "finite", "t.tab"},
        {"table t.tab --palette missing.pal --blend 0.5,1e40", 2, "finite", "t.tab"},
        {"palette p.pal notpng.png", 1, "notpng.png", "p.pal"},
        {"palette p.pal --fixed 300=FFFFFF notpng.png", 2, "--fixed", "p.pal"},
        {"frobnicate", 2, "unknown", ""},
    };
    for (const Case& c : cases) {
        const Outcome o = Tavimg(c.args);
        EXPECT_EQ(o.code, c.code) << c.args;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << c.args << ": " << o.err;
        // Commands with no output name, such as an unknown command, skip the file check.
        if (!c.output.empty()) {
            EXPECT_FALSE(fs::exists(dir.File(c.output))) << c.args;
        }
    }
    // Nothing but the inputs and the error log is left.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "notpng.png" || entry.path().filename() == "short.img" ||
                    entry.path().filename() == "err")
            << entry.path();
    // --help succeeds and exits with 0.
    EXPECT_EQ(Tavimg("--help").code, 0);
}

// Computing a palette shows its progress on a terminal, and only there.
TEST_F(TavimgTest, QuantisingShowsProgressOnlyOnATerminal)
{
    WriteRgba("many.png", Gradient(256, 256));
    int code = -1;
    // Runs the tool with stderr attached to a terminal and returns what it printed there, along
    // with the exit code.
    std::string terminal = tavtest::RunWithTerminalStderr({TAVIMG_PATH, "palette", "p.pal", "many.png"}, dir.Path(), code);
    EXPECT_EQ(code, 0) << terminal;
    EXPECT_NE(terminal.find("tavimg: computing the palette "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find('%'), std::string::npos) << terminal;

    // Through Tavimg stderr goes to a file, so no progress text may appear at all.
    Outcome piped = Tavimg("palette q.pal many.png");
    EXPECT_EQ(piped.code, 0);
    EXPECT_EQ(piped.err, "");
}

// tavimg's RLE and image-set commands run as a program: PNG -> RLE image -> PNG in every
// run format keeps the transparent pixels and converts the colours, rle-format keeps the
// transparent areas, image sets hold the right kinds under numeric or named identifiers,
// and failures exit with their codes and leave no file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

#include "PngTestFiles.h"
#include "RLETestSupport.h"
#include "TAVImgManager.h"
#include "TAVPalette.h"
#include "TAVSHACode.h"
#include "TestSupport.h"


namespace {

using imgtest::Rgba;

// Runs tavimg in a temporary folder and reads its outputs back as engine objects or PNG pictures.
class TavimgRle : public ::testing::Test {
protected:
    int Tavimg(const std::string& args)
    {
        // Commands run from inside the folder, so relative names in the arguments land there;
        // stdout and stderr go to out.log and err.log for the checks.
        std::string cmd = "cd '" + dir.Path() + "' && '" TAVIMG_PATH "' " + args + " >'" + dir.File("out.log") +
                          "' 2>'" + dir.File("err.log") + "'";
        int status = std::system(cmd.c_str());
        // Returns the exit code, or -1 when the shell did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Write(const std::string& name, const Rgba& pic)
    {
        ASSERT_TRUE(imgtest::WritePngRgba(dir.File(name), pic));
    }

    Rgba Read(const std::string& name) { return imgtest::ReadPngRgba(dir.File(name)); }

    template <typename T>
    T* Load(const std::string& name)
    {
        // Loads any engine type through Create and LoadDataFromStream. On failure the object is
        // released and null returned, so callers never hold a half-loaded object.
        T* object = T::Create();
        auto* s = TAVStream::CreateStream(dir.U16(name).c_str(), TAVStream::MODE_READ);
        const int result = s ? object->LoadDataFromStream(s) : -1;
        // The stream is closed whether or not the load succeeded.
        if (s) s->Close();
        if (result < 0) {
            object->Release();
            return nullptr;
        }
        return object;
    }

    // A 12 x 9 sprite: a colour gradient with a transparent border and holes.
    static Rgba Sprite()
    {
        Rgba pic{12, 9, {}};
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x) {
                // Transparent pixels are the left, top and right edges plus every pixel where x +
                // 2y is a multiple of 7, e.g. (3, 2) and (5, 1).
                const bool clear = x == 0 || y == 0 || x == pic.w - 1 || (x + 2 * y) % 7 == 0;
                // Red grows with x and green with y, while blue is x * y * 9 kept to one byte.
                const uint32_t rgb = uint32_t(40 + x * 17) << 16 | uint32_t(30 + y * 23) << 8 | uint32_t((x * y * 9) & 0xFF);
                pic.px.push_back(clear ? 0x00000000u : 0xFF000000u | rgb);
            }
        return pic;
    }

    tavtest::TempDir dir;
};

// The colour a format keeps of an RGB colour word.
uint32_t InFormat(uint32_t rgb, int format)
{
    // 8 bits keep a colour exactly because the test palette holds every sprite colour; the word
    // formats lose low bits in the round trip through tavRgbToWord and tavWordToRgb.
    return format == 8 ? rgb : tavWordToRgb(tavRgbToWord(rgb, format), format) & 0xFFFFFF;
}

}  // namespace

TEST_F(TavimgRle, PngToRleAndBackKeepsTransparencyInEveryFormat)
{
    const Rgba src = Sprite();
    Write("s.png", src);
    // For 8 bits: a palette holding exactly the sprite's colours (entry 0 unused black),
    // and the key colour in entry 255 so that no sprite colour stands for it.
    std::string pal(1024, '\0');
    pal.replace(255 * 4, 3, "\xFF\x00\xFF", 3);
    // Opaque pixels fill entries from 1 upwards in pixel order, duplicates included; the 108
    // sprite pixels cannot reach entry 255.
    for (size_t i = 0, entry = 1; i < src.px.size() && entry < 256; ++i)
        if (src.px[i] >> 24) {
            std::memcpy(pal.data() + entry * 4, &src.px[i], 3);
            ++entry;
        }
    dir.Write("s.pal", pal);

    for (int format : {8, 12, 15, 16}) {
        SCOPED_TRACE(format);
        const std::string options = " --format " + std::to_string(format) + (format == 8 ? " --palette s.pal" : "");
        // For 8 bits the palette is needed both to build the RLE image and to turn it back into
        // PNG.
        ASSERT_EQ(Tavimg("rle s.png s.rle" + options), 0);
        TAVRef<TAVRLEImage> rle(Load<TAVRLEImage>("s.rle"));
        ASSERT_NE(rle.get(), nullptr);
        EXPECT_EQ(rle->format, format);
        EXPECT_EQ(rle->width, 12);
        // No --key is given, so 0xFF00FF is the key the tool uses without one.
        EXPECT_EQ(rle->key, 0xFF00FFu);

        ASSERT_EQ(Tavimg("png s.rle back.png" + std::string(format == 8 ? " --palette s.pal" : "")), 0);
        const Rgba back = Read("back.png");
        ASSERT_EQ(back.w, src.w);
        ASSERT_EQ(back.h, src.h);
        for (size_t i = 0; i < src.px.size(); ++i) {
            // Transparent source pixels only need zero alpha; their colour is not compared.
            if (!(src.px[i] >> 24)) {
                ASSERT_EQ(back.px[i] >> 24, 0u) << "pixel " << i;
                continue;
            }
            ASSERT_EQ(back.px[i], 0xFF000000u | InFormat(src.px[i] & 0xFFFFFF, format)) << "pixel " << i;
        }
    }
}

TEST_F(TavimgRle, OpaquePixelsOfTheKeyColourBecomeTransparentWithAWarning)
{
    Write("k.png", {3, 1, {0xFF123456, 0xFF00FF00, 0xFF123456}});
    // Both opaque 0x123456 pixels equal the key, so they are counted in the warning and stored as
    // transparent.
    ASSERT_EQ(Tavimg("rle k.png k.rle --format 16 --key 123456"), 0);
    EXPECT_NE(dir.Read("err.log").find("2 opaque pixels"), std::string::npos);
    TAVRef<TAVRLEImage> rle(Load<TAVRLEImage>("k.rle"));
    ASSERT_NE(rle.get(), nullptr);
    // The last word, 0x07E0, is the 16-bit form of the green middle pixel: 0xFF >> 2 = 63, shifted
    // left 5.
    EXPECT_EQ(rletest::RunWords(rle.get()), (std::vector<uint32_t>{1, 8, 1, 1, 1, 0x07E0}));
}

TEST_F(TavimgRle, RleFormatKeepsTheTransparentAreas)
{
    Write("s.png", Sprite());
    ASSERT_EQ(Tavimg("rle s.png s16.rle --format 16"), 0);
    // rle-format converts one RLE image to another run format directly.
    ASSERT_EQ(Tavimg("rle-format s16.rle s12.rle --format 12"), 0);
    TAVRef<TAVRLEImage> wide(Load<TAVRLEImage>("s16.rle"));
    TAVRef<TAVRLEImage> narrow(Load<TAVRLEImage>("s12.rle"));
    ASSERT_NE(narrow.get(), nullptr);
    EXPECT_EQ(narrow->format, 12);
    ASSERT_EQ(Tavimg("png s16.rle a.png"), 0);
    ASSERT_EQ(Tavimg("png s12.rle b.png"), 0);
    const Rgba a = Read("a.png"), b = Read("b.png");
    ASSERT_EQ(a.px.size(), b.px.size());
    for (size_t i = 0; i < a.px.size(); ++i) {
        // Alpha must agree pixel for pixel, so the conversion keeps every transparent run.
        ASSERT_EQ(a.px[i] >> 24, b.px[i] >> 24) << "pixel " << i;
        if (a.px[i] >> 24) {
            // Colours equal the 16-bit colours reduced to 12 bits, so the conversion loses nothing
            // beyond what 12 bits cannot hold.
            ASSERT_EQ(b.px[i] & 0xFFFFFF, InFormat(a.px[i] & 0xFFFFFF, 12)) << "pixel " << i;
        }
    }
}

TEST_F(TavimgRle, SetHoldsEachItemUnderItsIdentifierAndKind)
{
    Write("sprite.png", Sprite());
    Write("back.png", {2, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}});
    // Items are given as id=file or as a bare file named by its stem, optionally with a raw: or
    // rle: prefix; ids may be decimal, hexadecimal or a name.
    ASSERT_EQ(Tavimg("set ui.rpk 7=sprite.png back.png logo=raw:sprite.png 0x20=rle:back.png --format 16"), 0);

    TAVRef<TAVImgManager> set(Load<TAVImgManager>("ui.rpk"));
    ASSERT_NE(set.get(), nullptr);
    // Named items are looked up by TAVSHACode::SHA over the UTF-16 name.
    auto idOf = [](const std::u16string& name) { return TAVSHACode::SHA(name.c_str(), int32_t(name.size())); };
    const struct {
        uint32_t id;
        int subType, width;
    } want[] = {{7, 2, 12}, {idOf(u"back"), 1, 2}, {idOf(u"logo"), 1, 12}, {0x20, 2, 2}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.id);
        auto* img = static_cast<TAVImage*>(set->GetItemByIdNamei(w.id));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->subType, w.subType);
        EXPECT_EQ(img->width, w.width);
        EXPECT_EQ(img->format, 16);
    }

    ASSERT_EQ(Tavimg("set-list ui.rpk"), 0);
    // set-list prints each identifier as eight hex digits followed by the kind.
    EXPECT_NE(dir.Read("out.log").find("0x00000007 rle"), std::string::npos);
    // png on a set writes one file per item, named with the identifier in eight hex digits.
    ASSERT_EQ(Tavimg("png ui.rpk out.png"), 0);
    const Rgba sprite = Read("out-00000007.png");
    ASSERT_EQ(sprite.w, 12);
    EXPECT_EQ(sprite.px[0] >> 24, 0u);  // the transparent corner stays transparent
    const Rgba back = Read("out-00000020.png");
    ASSERT_EQ(back.w, 2);
    // The bottom-right pixel of back comes out as its 16-bit colour.
    EXPECT_EQ(back.px[3], 0xFF000000u | InFormat(0xA0B0C0, 16));
}

TEST_F(TavimgRle, FailuresExitWithTheirCodesAndLeaveNoFile)
{
    Write("s.png", Sprite());
    dir.Write("broken.rle", "not an image");
    dir.Write("broken.png", "not a png");
    // Each case pairs arguments with the exit code expected, 2 or 1.
    const std::pair<const char*, int> cases[] = {
        {"rle s.png out.bin --format 32", 2},
        {"rle s.png out.bin --key purple", 2},
        {"rle missing.png out.bin", 1},
        {"rle broken.png out.bin", 1},
        {"rle-format broken.rle out.bin --format 16", 1},
        {"rle-format s.png out.bin --format 9", 2},
        {"set out.bin a=s.png a=s.png", 2},
        {"set out.bin =s.png", 2},
        {"set out.bin s.png missing.png", 1},
        {"set out.bin rle:s.png --format 32", 1},
        {"set-list broken.rle", 1},
        {"png broken.rle out.bin.png", 1},
    };
    for (const auto& [args, code] : cases) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Tavimg(args), code);
        // Whatever the failure, neither output name may exist afterwards.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bin")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bin.png")));
    }
}

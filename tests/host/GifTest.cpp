// The GIF recorder's parts: colour tables of frames (exact up to 256 colours, nearest
// colours beyond) and GIF files written with the engine's LZ coder, read back by giflib.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <random>

#include "FrameColours.h"
#include "GifWriter.h"
#include "TestSupport.h"
#include "platform/Display.h"

namespace {

int Distance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int diff = int(a >> shift & 0xFF) - int(b >> shift & 0xFF);
        d += diff * diff;
    }
    return d;
}

// A 5-6-5 pixel from its channels.
uint16_t Pixel(int r, int g, int b)
{
    return uint16_t(r << 11 | g << 5 | b);
}

}  // namespace

TEST(FrameColoursTest, UpTo256ColoursAreKeptExactlyInTheOrderSeen)
{
    for (int count : {1, 3, 255, 256}) {
        std::vector<uint16_t> pixels;
        for (int i = 0; i < 2 * count; ++i) pixels.push_back(uint16_t((count - 1 - i % count) * 97));
        FrameColours colours;
        ASSERT_TRUE(colours.Index(pixels.data(), int(pixels.size()), 1, 0)) << count;
        ASSERT_EQ(colours.Table().size(), size_t(count));
        EXPECT_EQ(colours.Table()[0], tavplat::RgbOf565(pixels[0]));
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(colours.Table()[colours.Indices()[i]], tavplat::RgbOf565(pixels[i])) << count << " at " << i;
    }
}

// A rectangle of a larger picture: only its own pixels count, row by row with the stride.
TEST(FrameColoursTest, IndexesARectangleOfAPicture)
{
    std::vector<uint16_t> picture(10 * 4, Pixel(31, 0, 0));
    picture[1 * 10 + 2] = Pixel(0, 63, 0);
    picture[2 * 10 + 3] = Pixel(0, 0, 31);
    FrameColours colours;
    ASSERT_TRUE(colours.Index(&picture[1 * 10 + 2], 2, 2, 10));
    ASSERT_EQ(colours.Table().size(), 3u);
    EXPECT_EQ(colours.Indices(), (std::vector<uint8_t>{0, 1, 1, 2}));
    // The next frame starts afresh.
    ASSERT_TRUE(colours.Index(&picture[0], 1, 1, 10));
    EXPECT_EQ(colours.Table(), (std::vector<uint32_t>{0xFF0000}));
}

// Beyond 256 colours each pixel gets the nearest table entry; with one colour too many
// nearly every colour still has an entry of its own.
TEST(FrameColoursTest, MoreThan256ColoursTakeTheNearestOfAMedianCut)
{
    struct Case {
        const char* name;
        int colours;
        int exactAtLeast;  // colours reproduced exactly
    };
    const Case cases[] = {{"one too many", 257, 255}, {"a gradient", 4096, 0}, {"every value", 65536, 0}};
    for (const Case& c : cases) {
        std::vector<uint16_t> pixels;
        for (int i = 0; i < c.colours; ++i) {
            // Spread over the whole colour space, the common first 256 several times over.
            const uint16_t p = uint16_t((uint32_t(i) * 40503u) & 0xFFFF);
            for (int k = 0; k < (i < 256 ? 3 : 1); ++k) pixels.push_back(p);
        }
        FrameColours colours;
        EXPECT_FALSE(colours.Index(pixels.data(), int(pixels.size()), 1, 0)) << c.name;
        const std::vector<uint32_t>& table = colours.Table();
        ASSERT_EQ(table.size(), 256u) << c.name;
        int exact = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t rgb = tavplat::RgbOf565(pixels[i]);
            int nearest = Distance(rgb, table[0]);
            for (uint32_t t : table) nearest = std::min(nearest, Distance(rgb, t));
            const int got = Distance(rgb, table[colours.Indices()[i]]);
            ASSERT_EQ(got, nearest) << c.name << " pixel " << i;
            exact += got == 0;
        }
        EXPECT_GE(exact, c.exactAtLeast) << c.name;
    }
}

namespace {

// Writes the images with GifWriter and reads the file back with giflib, checking every
// image's rectangle, colours and delay against what was written.
void RoundTrip(const std::vector<std::pair<GifImage, std::vector<uint8_t>>>& images, int width, int height)
{
    tavtest::TempDir dir;
    const std::string path = dir.File("a.gif");
    {
        GifWriter writer;
        ASSERT_TRUE(writer.Open(path));
        ASSERT_TRUE(writer.WriteScreen(width, height));
        for (auto [image, indices] : images) {
            ASSERT_TRUE(writer.Encode(indices, image));
            ASSERT_TRUE(writer.Write(image));
        }
        ASSERT_TRUE(writer.Close()) << writer.Error();
    }

    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    EXPECT_EQ(gif->SWidth, width);
    EXPECT_EQ(gif->SHeight, height);
    ASSERT_EQ(gif->ImageCount, int(images.size()));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& got = gif->SavedImages[i];
        const auto& [image, indices] = images[size_t(i)];
        EXPECT_EQ(got.ImageDesc.Left, image.left);
        EXPECT_EQ(got.ImageDesc.Top, image.top);
        ASSERT_EQ(got.ImageDesc.Width, image.width);
        ASSERT_EQ(got.ImageDesc.Height, image.height);
        ASSERT_NE(got.ImageDesc.ColorMap, nullptr);
        ASSERT_GE(got.ImageDesc.ColorMap->ColorCount, int(image.table.size()));
        for (size_t t = 0; t < image.table.size(); ++t) {
            const GifColorType c = got.ImageDesc.ColorMap->Colors[t];
            EXPECT_EQ(uint32_t(c.Red << 16 | c.Green << 8 | c.Blue), image.table[t]);
        }
        EXPECT_EQ(std::vector<uint8_t>(got.RasterBits, got.RasterBits + indices.size()), indices) << "image " << i;
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, image.delay);
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    }
    // The looping extension sits before the first image (giflib keeps it with the image).
    bool loops = false;
    const SavedImage& first = gif->SavedImages[0];
    for (int e = 0; e < first.ExtensionBlockCount; ++e)
        loops |= first.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
                 std::string(reinterpret_cast<char*>(first.ExtensionBlocks[e].Bytes), 11) == "NETSCAPE2.0";
    EXPECT_TRUE(loops);
    DGifCloseFile(gif, &error);
}

GifImage Image(int left, int top, int width, int height, size_t colours, uint16_t delay)
{
    GifImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    for (size_t i = 0; i < colours; ++i) image.table.push_back(uint32_t(i * 0x010203u) & 0xFFFFFF);
    image.delay = delay;
    return image;
}

}  // namespace

// The LZ coder's blocks are read by giflib as they are: noise that fills the dictionary
// many times over (CLEAR codes at 12 bits), a flat picture (long strings, few codes), and
// tables of every size the colour count may need.
TEST(GifWriterTest, GiflibReadsBackWhatWasWritten)
{
    std::mt19937 random(7);
    std::vector<uint8_t> noise(240 * 320);
    for (uint8_t& v : noise) v = uint8_t(random());
    std::vector<uint8_t> flat(240 * 320, 1);
    std::vector<uint8_t> few(17 * 5);
    for (size_t i = 0; i < few.size(); ++i) few[i] = uint8_t(i % 3);

    RoundTrip({{Image(0, 0, 240, 320, 256, 2), noise},
               {Image(0, 0, 240, 320, 2, 0), flat},
               {Image(100, 200, 17, 5, 3, 65535), few},
               {Image(239, 319, 1, 1, 1, 7), {0}}},
              240, 320);
}

TEST(GifWriterTest, AFileThatCannotBeMadeIsReported)
{
    tavtest::TempDir dir;
    GifWriter writer;
    EXPECT_FALSE(writer.Open(dir.File("missing/a.gif")));
    EXPECT_FALSE(writer.Error().empty());
}

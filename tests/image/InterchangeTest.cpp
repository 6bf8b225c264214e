/*
 * Tests the PPM and PGM interchange paths of TAVRowImage. As the expected bytes show, PPM data is
 * two 32-bit size words followed by one 32-bit word per pixel, row by row, and PGM data is the
 * same two size words followed by one byte per pixel. Words and Cat build those expected streams.
 * The tests cover round trips through byte streams and files, format conversion on import and
 * export, and how an 8-bit image uses a palette. Bad data must return -1 and leave the image
 * empty, while unreadable paths leave it unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ImageTestSupport.h"
#include "TAVByteStream.h"
#include "TAVImage.h"
#include "TAVPalette.h"
#include "TestSupport.h"

using imgtest::At;
using imgtest::MakeImage;
using imgtest::MakePalette;
using imgtest::Pixels;

namespace {

// Copies each word's native bytes in order, so Words({3, 2}) gives the 8-byte size header the
// exporters write.
std::vector<unsigned char> Words(std::initializer_list<int32_t> words)
{
    std::vector<unsigned char> b(words.size() * 4);
    std::memcpy(b.data(), std::data(words), b.size());
    return b;
}

// Takes the first vector by value, so it can append to it and return it without changing the
// caller's copy.
std::vector<unsigned char> Cat(std::vector<unsigned char> a, const std::vector<unsigned char>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Interchange, PpmRoundTrip)
{
    // Pixel (x, y) is 0x11000000 * y + 0x010203 * x, so pixel (2, 1) is 0x11000000 + 0x020406 =
    // 0x11020406, the last word expected below; the top byte survives a 32-bit export.
    TAVRef<TAVRowImage> img(MakeImage(3, 2, 32, [](int x, int y) { return uint32_t(0x11000000 * y + 0x010203 * x); }));
    auto s = TAVOpenByteStream();
    EXPECT_EQ(img->ExportPPM(s.get()), 0);
    EXPECT_EQ(s->Bytes(), Cat(Words({3, 2}), Words({0, 0x010203, 0x020406, 0x11000000, 0x11010203, 0x11020406})));
    s->Rewind();
    TAVRef<TAVRowImage> back(TAVRowImage::Create());
    // With format 0 the loaded image comes out 32-bit, as the next check shows.
    EXPECT_EQ(back->ImportPPM(s.get(), 0), 0);
    EXPECT_EQ(back->format, 32);
    EXPECT_EQ(Pixels(back.get()), Pixels(img.get()));
}

TEST(Interchange, PpmExportConvertsOtherFormats)
{
    TAVRef<TAVRowImage> img(MakeImage(1, 1, 16, [](int, int) { return 0xFFFF; }));
    auto s = TAVOpenByteStream();
    EXPECT_EQ(img->ExportPPM(s.get()), 0);
    // A 16-bit all-ones pixel exports as the word 0xFFF8FCF8: each channel is shifted up without
    // filling its low bits, so 5-bit channels become 0xF8 and the 6-bit channel becomes 0xFC.
    EXPECT_EQ(s->Bytes(), Words({1, 1, int32_t(0xFFF8FCF8)}));
}

TEST(Interchange, PpmImportIntoAnEightBitImageUsesItsPalette)
{
    // Two pixels, a near-red 0xFE0000 and a dark grey 0x101010.
    auto bytes = Cat(Words({2, 1}), Words({0x00FE0000, 0x00101010}));
    TAVRef<TAVPalette> pal(MakePalette({0x000000, 0xFF0000}));
    TAVRef<TAVRowImage> img(MakeImage(1, 1, 8, [](int, int) { return 0; }));
    img->SetPal(pal.get());
    auto s = TAVOpenByteStream(bytes);
    EXPECT_EQ(img->ImportPPM(s.get(), 0), 0);
    EXPECT_EQ(img->format, 8);
    // Each colour maps to its nearest palette entry, so the near-red pixel maps to index 1 (red)
    // and the grey pixel maps to index 0 (black).
    EXPECT_EQ(Pixels(img.get()), (std::vector<uint32_t>{1, 0}));

    // Without a palette the colours become grey levels.
    TAVRef<TAVRowImage> grey(MakeImage(1, 1, 8, [](int, int) { return 0; }));
    auto s2 = TAVOpenByteStream(bytes);
    EXPECT_EQ(grey->ImportPPM(s2.get(), 0), 0);
    EXPECT_EQ(Pixels(grey.get()), (std::vector<uint32_t>{0x3F, 0x10}));

    // An explicit format wins over the current one.
    auto s3 = TAVOpenByteStream(bytes);
    // Asking for 16 bits puts the red's top five bits in bits 11-15, which gives 0xF800.
    EXPECT_EQ(grey->ImportPPM(s3.get(), 16), 0);
    EXPECT_EQ(grey->format, 16);
    EXPECT_EQ(At(grey.get(), 0, 0), 0xF800u);
}

TEST(Interchange, PgmRoundTripWithPaddedRows)
{
    // 5 pixels per row: the rows are moved to their 8-byte pitch after the single read.
    TAVRef<TAVRowImage> img(MakeImage(5, 3, 8, [](int x, int y) { return uint32_t(10 * y + x); }));
    auto s = TAVOpenByteStream();
    EXPECT_EQ(img->ExportPGM(s.get(), nullptr), 0);
    // 8 header bytes plus 5 × 3 pixel bytes, so the file holds no row padding even though the
    // image rows are padded.
    EXPECT_EQ(s->Bytes().size(), 8u + 15u);
    s->Rewind();
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    TAVRef<TAVRowImage> back(TAVRowImage::Create());
    back->SetPal(pal.get());
    EXPECT_EQ(back->ImportPGM(s.get(), 0, nullptr), 0);
    EXPECT_EQ(back->pitch, 8);
    EXPECT_EQ(Pixels(back.get()), Pixels(img.get()));
    EXPECT_EQ(back->palette, pal.get());  // the direct read leaves the palette alone
}

TEST(Interchange, PgmExportOfEightBitIgnoresThePalette)
{
    TAVRef<TAVPalette> pal(MakePalette({0xFFFFFF}));
    // An 8-bit export writes the index bytes as they are and does not use the palette argument.
    TAVRef<TAVRowImage> img(MakeImage(2, 1, 8, [](int x, int) { return uint32_t(7 + x); }));
    auto s = TAVOpenByteStream();
    EXPECT_EQ(img->ExportPGM(s.get(), pal.get()), 0);
    EXPECT_EQ(s->Bytes(), Cat(Words({2, 1}), {7, 8}));
}

TEST(Interchange, PgmExportOfOtherFormatsMapsColours)
{
    TAVRef<TAVPalette> pal(MakePalette({0x000000, 0x00FF00, 0xFFFFFF}));
    // With the palette {black, green, white}, the three pixels map to indices 1, 2 and 0. Without
    // a palette the grey bytes match (max + min) / 2 of the channels, for example (0xF0 + 0x10) /
    // 2 = 0x80.
    TAVRef<TAVRowImage> img(MakeImage(3, 1, 32, [](int x, int) { return x == 0 ? 0x10F010u : x == 1 ? 0xF0F0F0u : 0x102030u; }));
    auto s = TAVOpenByteStream();
    EXPECT_EQ(img->ExportPGM(s.get(), pal.get()), 0);
    EXPECT_EQ(s->Bytes(), Cat(Words({3, 1}), {1, 2, 0}));
    auto g = TAVOpenByteStream();
    EXPECT_EQ(img->ExportPGM(g.get(), nullptr), 0);
    EXPECT_EQ(g->Bytes(), Cat(Words({3, 1}), {0x80, 0xF0, 0x20}));
}

TEST(Interchange, PgmImportConvertsThroughThePalette)
{
    // Indices 1 and 0 through {blue, white}: white becomes 0xFFFF and blue keeps only its five
    // low-end bits, 0x001F; a converted import attaches no palette.
    auto bytes = Cat(Words({2, 1}), {1, 0});
    TAVRef<TAVPalette> pal(MakePalette({0x0000FF, 0xFFFFFF}));
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    auto s = TAVOpenByteStream(bytes);
    EXPECT_EQ(img->ImportPGM(s.get(), 16, pal.get()), 0);
    EXPECT_EQ(img->format, 16);
    EXPECT_EQ(Pixels(img.get()), (std::vector<uint32_t>{0xFFFF, 0x001F}));
    EXPECT_EQ(img->palette, nullptr);

    // Into an image of another format with an 8-bit request: indices kept, palette set.
    TAVRef<TAVRowImage> img8(MakeImage(1, 1, 32, [](int, int) { return 0; }));
    auto s2 = TAVOpenByteStream(bytes);
    // An 8-bit request keeps the indices, attaches the palette and takes a reference to it, so the
    // count becomes 2: the test's reference plus the image's.
    EXPECT_EQ(img8->ImportPGM(s2.get(), 8, pal.get()), 0);
    EXPECT_EQ(img8->format, 8);
    EXPECT_EQ(Pixels(img8.get()), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(img8->palette, pal.get());
    EXPECT_EQ(pal->refCount, 2);
}

TEST(Interchange, BadFilesFailAndLeaveTheImageEmpty)
{
    struct Case {
        const char* what;
        bool ppm;
        int format;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"PPM without a size", true, 0, Words({3})},
        {"PPM with too few pixels", true, 0, Cat(Words({2, 2}), Words({1, 2, 3}))},
        {"PPM negative size", true, 0, Words({-2, 2})},
        {"PPM huge size", true, 0, Words({100000, 100000})},
        {"PPM short, converting", true, 8, Cat(Words({2, 2}), Words({1}))},
        {"PGM with too few pixels", false, 0, Cat(Words({3, 3}), {1, 2, 3, 4})},
        {"PGM absurd size", false, 0, Words({0x40000000, 0x40000000})},
        {"PGM short, converting", false, 32, Cat(Words({2, 2}), {1})},
    };
    for (const Case& c : cases) {
        auto s = TAVOpenByteStream(c.bytes);
        // Each case starts from a filled 4×4 image; a failed import discards those pixels and does
        // not restore them. The "converting" cases fail on the path that changes format.
        TAVRef<TAVRowImage> img(MakeImage(4, 4, 8, [](int, int) { return 1; }));
        int r = c.ppm ? img->ImportPPM(s.get(), c.format) : img->ImportPGM(s.get(), c.format, nullptr);
        EXPECT_EQ(r, -1) << c.what;
        EXPECT_EQ(img->pixels, nullptr) << c.what;
        EXPECT_EQ(img->width, 0) << c.what;
    }
}

TEST(Interchange, MissingFilesLeaveTheImageUnchanged)
{
    tavtest::TempDir dir;
    TAVString missing(dir.U16("missing.ppm").c_str());
    TAVString badFolder(dir.U16("no/folder/out.ppm").c_str());
    TAVRef<TAVRowImage> img(MakeImage(2, 2, 8, [](int x, int y) { return uint32_t(x + 2 * y); }));
    // Unlike the stream failures above, a path that cannot be opened returns a negative value
    // before the image is touched.
    EXPECT_LT(img->ImportPPM(missing, 0), 0);
    EXPECT_LT(img->ImportPGM(missing, 0, nullptr), 0);
    EXPECT_LT(img->ExportPPM(badFolder), 0);
    EXPECT_LT(img->ExportPGM(badFolder, nullptr), 0);
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(Pixels(img.get()), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST(Interchange, PathFormsRoundTrip)
{
    tavtest::TempDir dir;
    TAVString ppm(dir.U16("a.ppm").c_str()), pgm(dir.U16("a.pgm").c_str());
    TAVRef<TAVRowImage> img(MakeImage(3, 3, 32, [](int x, int y) { return uint32_t(x * 0x100 + y); }));
    ASSERT_EQ(img->ExportPPM(ppm), 0);
    TAVRef<TAVRowImage> back(TAVRowImage::Create());
    ASSERT_EQ(back->ImportPPM(ppm, 32), 0);
    EXPECT_EQ(Pixels(back.get()), Pixels(img.get()));

    TAVRef<TAVRowImage> idx(MakeImage(3, 2, 8, [](int x, int y) { return uint32_t(x * 3 + y); }));
    ASSERT_EQ(idx->ExportPGM(pgm, nullptr), 0);
    // 8 header bytes plus 3 × 2 index bytes.
    EXPECT_EQ(dir.Read("a.pgm").size(), 8u + 6u);
    TAVRef<TAVRowImage> back8(TAVRowImage::Create());
    ASSERT_EQ(back8->ImportPGM(pgm, 8, nullptr), 0);
    EXPECT_EQ(Pixels(back8.get()), Pixels(idx.get()));
}

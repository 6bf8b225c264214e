/*
 * Unit tests for the row image. Reset sizes and aligns pixel rows, SetPal and Free manage the
 * palette reference, and colour calls convert between RGB and each format. The blits clip to the
 * destination's clip rectangle and then copy, convert, key, blend or remap. FillRect writes raw
 * values, and the data stream round trip must reject damaged input. Pixels are read back as stored
 * native values through At and Pixels, so expectations are written in stored words. For blits, 0
 * means drawn, 1 means clipped to nothing or no pixels to draw into, and -1 means refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ImageTestSupport.h"
#include "TAVBlendTable8.h"
#include "TAVByteStream.h"
#include "TAVImage.h"
#include "TAVPalette.h"
#include "TestSupport.h"

using imgtest::At;
using imgtest::MakeImage;
using imgtest::MakePalette;
using imgtest::Pixels;

TEST(RowImage, CreateIsEmpty)
{
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    // The class identifier and sub-type are checked as fixed constants; sub-type 1 is also the
    // value the image-set test expects for raw items.
    EXPECT_EQ(img->classId, 0x10001000u);
    EXPECT_EQ(img->subType, 1);
    EXPECT_EQ(img->width, 0);
    EXPECT_EQ(img->pixels, nullptr);
    // A new image asks for rows aligned to 4 bytes, and LockData on an image without pixels
    // returns null rather than an address.
    EXPECT_EQ(img->rowAlign, 4);
    EXPECT_EQ(img->LockData(0, 0), nullptr);
}

TEST(RowImage, ResetAlignsRows)
{
    // bpp is the expected bytes per pixel and pitch the expected bytes per row.
    struct Case {
        int w, h, format, bpp, pitch;
    };
    // Pitch is the row size rounded up to 4: 3 one-byte pixels give 4, 3 two-byte pixels give 6
    // and round to 8, and one 12-bit pixel gives 2 and rounds to 4. Format 13 is unsupported, yet
    // Reset still returns 0, with 0 bytes per pixel and pitch 0.
    const Case cases[] = {
        {3, 2, 8, 1, 4}, {3, 2, 16, 2, 8}, {5, 1, 32, 4, 20}, {4, 4, 13, 0, 0}, {1, 1, 12, 2, 4}, {2, 3, 15, 2, 4},
    };
    for (const Case& c : cases) {
        TAVRef<TAVRowImage> img(TAVRowImage::Create());
        EXPECT_EQ(img->Reset(c.w, c.h, c.format), 0);
        EXPECT_EQ(img->bytesPerPixel, c.bpp) << c.format;
        EXPECT_EQ(img->pitch, c.pitch) << c.format;
        // After Reset the inclusive clip rectangle covers the whole image.
        EXPECT_EQ(img->clipRight, c.w - 1);
        EXPECT_EQ(img->clipBottom, c.h - 1);
        if (c.bpp) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(img->pixels) % 4, 0u);
            // LockData(x, y) is pixels + y * pitch + x * bytesPerPixel; asking for (1, 1) checks
            // both terms at once.
            EXPECT_EQ(img->LockData(1, 1), img->pixels + c.pitch + c.bpp);
        }
    }
}

TEST(RowImage, ResetRefusesBadSizes)
{
    // Negative sides, a side above MAX_SIDE and a 16384 x 16384 image at 4 bytes per pixel must
    // all be refused.
    for (auto [w, h] : {std::pair{-1, 4}, {4, -1}, {TAVImage::MAX_SIDE + 1, 1}, {16384, 16384}}) {
        TAVRef<TAVRowImage> img(TAVRowImage::Create());
        // The image first holds 2 x 2 pixels, so the checks below show that a refused Reset also
        // drops the old pixels and zeroes the size.
        img->Reset(2, 2, 8);
        EXPECT_EQ(img->Reset(w, h, 32), -1) << w << "x" << h;
        EXPECT_EQ(img->pixels, nullptr);
        EXPECT_EQ(img->width, 0);
        EXPECT_EQ(img->height, 0);
    }
}

TEST(RowImage, FreeKeepsTheSizeAndDropsThePixels)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    img->Reset(6, 5, 8);
    img->SetPal(pal.get());
    // SetPal takes its own reference: the test's handle plus the image's make 2.
    EXPECT_EQ(pal->refCount, 2);
    img->Free();
    EXPECT_EQ(pal->refCount, 1);
    EXPECT_EQ(img->palette, nullptr);
    EXPECT_EQ(img->pixels, nullptr);
    // Free releases the pixels and the palette but keeps width, pitch and format.
    EXPECT_EQ(img->width, 6);
    EXPECT_EQ(img->pitch, 8);
    EXPECT_EQ(img->format, 8);
    // Nothing is drawn into an image without pixels.
    TAVRef<TAVRowImage> src(MakeImage(2, 2, 8, [](int, int) { return 1; }));
    // Both calls return 1, the same code a blit clipped to nothing gets.
    EXPECT_EQ(img->Blt(src.get(), 0, 0, 2, 2, 0, 0), 1);
    EXPECT_EQ(img->FillRect(0, 0, 3, 3, 1), 1);
}

TEST(RowImage, SetPalKeepsTheSamePalette)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    // Setting the palette the image already holds must not add a second reference, and null
    // releases the one it has.
    img->SetPal(pal.get());
    img->SetPal(pal.get());
    EXPECT_EQ(img->palette, pal.get());
    EXPECT_EQ(pal->refCount, 2);
    img->SetPal(nullptr);
    EXPECT_EQ(pal->refCount, 1);
}

TEST(RowImage, ColourConversions)
{
    struct Case {
        int format;
        uint32_t rgb, native, back;
    };
    // 16-bit words are 5-6-5. For 0x123456, red 0x12 >> 3 = 2, green 0x34 >> 2 = 13 and blue 0x56
    // >> 3 = 10, so (2 << 11) | (13 << 5) | 10 = 0x11AA. Read back, each channel is shifted up
    // with zero low bits, giving 0xFF103450. 32-bit words pass through untouched, alpha included.
    // Without a palette, 8 bits store 0x20 and read back as grey.
    const Case cases[] = {
        {16, 0xFFFFFF, 0xFFFF, 0xFFF8FCF8}, {15, 0xFFFFFF, 0x7FFF, 0xFFF8F8F8},
        {12, 0xFFFFFF, 0x0FFF, 0xFFF0F0F0}, {16, 0x123456, 0x11AA, 0xFF103450},
        {32, 0x80123456, 0x80123456, 0x80123456}, {8, 0x102030, 0x20, 0xFF202020},
    };
    for (const Case& c : cases) {
        TAVRef<TAVRowImage> img(TAVRowImage::Create());
        img->Reset(2, 2, c.format);
        EXPECT_EQ(img->GetRealColor(c.rgb), c.native) << c.format;
        // SetPixel returns the native value it stored, which At then reads straight from memory.
        EXPECT_EQ(img->SetPixel(1, 1, c.rgb), c.native) << c.format;
        EXPECT_EQ(At(img.get(), 1, 1), c.native) << c.format;
        EXPECT_EQ(img->GetPixel(1, 1), c.back) << c.format;
    }
    TAVRef<TAVRowImage> odd(TAVRowImage::Create());
    odd->Reset(2, 2, 13);
    // For the unsupported format 13, GetRealColor gives 0.
    EXPECT_EQ(odd->GetRealColor(0xFFFFFF), 0u);
}

TEST(RowImage, EightBitPixelsGoThroughThePalette)
{
    // Entries 1 and 2 are pure red and green, and entry 3 carries 0xAA in its top byte.
    TAVRef<TAVPalette> pal(MakePalette({0x000000, 0xFF0000, 0x00FF00, 0xAAFF0000}));
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    img->Reset(4, 1, 8);
    img->SetPal(pal.get());
    // SetPixel stores the nearest entry: 0x10F010 is closest to green, index 2, and 0xF00000 to
    // red, index 1.
    EXPECT_EQ(img->SetPixel(0, 0, 0x10F010), 2u);
    EXPECT_EQ(img->SetPixel(1, 0, 0xF00000), 1u);
    EXPECT_EQ(img->GetPixel(1, 0), 0xFF0000u);
    *static_cast<uint8_t*>(img->LockData(2, 0)) = 3;
    EXPECT_EQ(img->GetPixel(2, 0), 0xAAFF0000u);  // stored word, bits 24-31 included
    // An index past the palette's end reads as black, not past the entries.
    *static_cast<uint8_t*>(img->LockData(3, 0)) = 200;
    EXPECT_EQ(img->GetPixel(3, 0), 0u);
}

TEST(RowImage, ConvertingBlits)
{
    TAVRef<TAVRowImage> w16(MakeImage(1, 1, 16, [](int, int) { return 0xFFFF; }));
    TAVRef<TAVRowImage> d32(TAVRowImage::Create());
    d32->Reset(1, 1, 32);
    // A converting blit of the 16-bit 0xFFFF gives the same 32-bit word that GetPixel gives for
    // it.
    EXPECT_EQ(d32->Blt(w16.get(), 0, 0, 1, 1, 0, 0), 0);
    EXPECT_EQ(At(d32.get(), 0, 0), 0xFFF8FCF8u);

    TAVRef<TAVRowImage> grey(MakeImage(1, 1, 8, [](int, int) { return 200; }));
    TAVRef<TAVRowImage> d16(TAVRowImage::Create());
    d16->Reset(1, 1, 16);
    // With no palette the 8-bit value 200 is taken as the grey 0xC8C8C8 and then converted to a
    // 16-bit word.
    d16->Blt(grey.get(), 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(At(d16.get(), 0, 0), tavRgbToWord(0xC8C8C8, 16));

    // To an 8-bit image with a palette: nearest index, ties to the lowest.
    TAVRef<TAVPalette> pal(MakePalette({0x000000, 0xFFFFFF, 0xFF0000, 0xFF0000}));
    // 0xF01010 is nearest red, which entries 2 and 3 both hold, so the tie goes to 2; 0xEEEEEE
    // maps to white, 1, and 0x111111 to black, 0.
    TAVRef<TAVRowImage> rgb(MakeImage(3, 1, 32, [](int x, int) { return x == 0 ? 0xF01010u : x == 1 ? 0xEEEEEEu : 0x111111u; }));
    TAVRef<TAVRowImage> d8(TAVRowImage::Create());
    d8->SetPal(pal.get());
    // AssignFrom into an 8-bit target matches against, and keeps, the palette the image already
    // had.
    d8->AssignFrom(rgb.get(), 8);
    EXPECT_EQ(Pixels(d8.get()), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(d8->palette, pal.get());

    TAVRef<TAVRowImage> unsupported(TAVRowImage::Create());
    unsupported->Reset(1, 1, 13);
    EXPECT_EQ(unsupported->Blt(w16.get(), 0, 0, 1, 1, 0, 0), 1);  // it has no pixels to clip to
}

TEST(RowImage, AssignFromKeepsTheFormatOrConverts)
{
    TAVRef<TAVRowImage> src(MakeImage(5, 3, 16, [](int x, int y) { return uint32_t(x * 1000 + y); }));
    TAVRef<TAVRowImage> copy(TAVRowImage::Create());
    // Target format 0 keeps the source's format; a nonzero format converts, so the 16-bit value
    // 4002 at (4, 2) becomes its RGB word.
    copy->AssignFrom(src.get(), 0);
    EXPECT_EQ(copy->format, 16);
    EXPECT_EQ(Pixels(copy.get()), Pixels(src.get()));
    copy->AssignFrom(src.get(), 32);
    EXPECT_EQ(copy->format, 32);
    EXPECT_EQ(At(copy.get(), 4, 2), tavWordToRgb(4002, 16));
}

TEST(RowImage, BlitClipping)
{
    // Source pixel (x, y) holds 10 * y + x + 1; the destination starts as zeros and has
    // the clip rectangle columns 2..7, rows 1..6.
    struct Case {
        const char* what;
        int x, y, w, h, sx, sy;
        int result;
        int dx0, dy0, sx0, sy0, cw, ch;  // expected drawn window
    };
    // Worked case: x = 0 with width 4 starts two columns left of clipLeft 2, so those columns are
    // cut and both destination and source start at column 2, leaving 2 columns. A source x of -2
    // instead cuts on the destination side, moving the window to column 5. The last case overflows
    // x + w and must draw nothing.
    const Case cases[] = {
        {"inside", 3, 2, 2, 2, 1, 1, 0, 3, 2, 1, 1, 2, 2},
        {"left of the clip shifts the source right", 0, 2, 4, 1, 0, 0, 0, 2, 2, 2, 0, 2, 1},
        {"above the clip shifts the source down", 3, -1, 1, 4, 0, 0, 0, 3, 1, 0, 2, 1, 2},
        {"right and bottom edges", 6, 5, 5, 5, 0, 0, 0, 6, 5, 0, 0, 2, 2},
        {"negative source shifts the destination right", 3, 2, 4, 1, -2, 0, 0, 5, 2, 0, 0, 2, 1},
        {"source window past the source", 2, 1, 9, 9, 6, 6, 0, 2, 1, 6, 6, 2, 2},
        {"outside the clip", 8, 2, 3, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        {"zero width", 3, 3, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        {"huge values", 0x7FFFFFF0, 2, 0x7FFFFFF0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TAVRef<TAVRowImage> src(MakeImage(8, 8, 8, [](int x, int y) { return uint32_t(10 * y + x + 1); }));
        TAVRef<TAVRowImage> dst(MakeImage(10, 8, 8, [](int, int) { return 0; }));
        dst->clipLeft = 2;
        dst->clipRight = 7;
        dst->clipTop = 1;
        dst->clipBottom = 6;
        EXPECT_EQ(dst->Blt(src.get(), c.x, c.y, c.w, c.h, c.sx, c.sy), c.result) << c.what;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                bool inside = x >= c.dx0 && x < c.dx0 + c.cw && y >= c.dy0 && y < c.dy0 + c.ch;
                // Inside the window, destination (x, y) must hold source pixel (sx0 + x - dx0, sy0
                // + y - dy0), encoded like the source fill; every other pixel stays 0.
                uint32_t want = inside ? uint32_t(10 * (c.sy0 + y - c.dy0) + c.sx0 + x - c.dx0 + 1) : 0;
                ASSERT_EQ(At(dst.get(), x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(RowImage, ClipRectangleWiderThanTheImageStaysInside)
{
    TAVRef<TAVRowImage> src(MakeImage(8, 8, 32, [](int, int) { return 7; }));
    TAVRef<TAVRowImage> dst(MakeImage(4, 4, 32, [](int, int) { return 0; }));
    // A clip rectangle larger than the image must be limited to the image's own bounds, for Blt
    // and FillRect alike.
    dst->clipLeft = -5;
    dst->clipRight = 100;
    dst->clipTop = -5;
    dst->clipBottom = 100;
    EXPECT_EQ(dst->Blt(src.get(), -2, -2, 8, 8, 0, 0), 0);
    EXPECT_EQ(Pixels(dst.get()), std::vector<uint32_t>(16, 7));
    // FillRect takes two corners, and here it returns 1 although it filled every pixel.
    EXPECT_EQ(dst->FillRect(-10, -10, 50, 50, 3), 1);
    EXPECT_EQ(Pixels(dst.get()), std::vector<uint32_t>(16, 3));
}

TEST(RowImage, ColourKeyBlit)
{
    for (int format : {8, 12, 15, 16, 32}) {
        // The key in each format's own range: index 7, a 32-bit RGB word, or 0x1F for the 12, 15
        // and 16-bit words.
        const uint32_t key = format == 8 ? 0x7 : format == 32 ? 0xFF00FF : 0x1F;
        // 37 pixels per row, so whole vectors and the remainder are both exercised.
        TAVRef<TAVRowImage> src(MakeImage(37, 3, format, [&](int x, int y) { return (x + y) % 3 == 0 ? key : uint32_t(x + 100); }));
        TAVRef<TAVRowImage> dst(MakeImage(37, 3, format, [](int, int) { return 0xAA; }));
        // For formats other than 32 the key also gets 0xAB in its top byte, and keyed pixels are
        // still skipped, so only the bits a pixel holds are compared.
        EXPECT_EQ(dst->BltK(src.get(), 0, 0, 37, 3, 0, 0, key | 0xAB000000u * (format != 32)), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(At(dst.get(), x, y), (x + y) % 3 == 0 ? 0xAAu : uint32_t(x + 100)) << format;
    }
    TAVRef<TAVRowImage> s16(MakeImage(2, 2, 16, [](int, int) { return 1; }));
    TAVRef<TAVRowImage> d8(MakeImage(2, 2, 8, [](int, int) { return 0; }));
    // A 16-bit source onto an 8-bit destination is refused with -1.
    EXPECT_EQ(d8->BltK(s16.get(), 0, 0, 2, 2, 0, 0, 0), -1);
    EXPECT_EQ(d8->BltK(s16.get(), 5, 5, 2, 2, 0, 0, 0), 1);  // clipped before the format test
}

TEST(RowImage, BlendAndRemapBlits)
{
    TAVRef<TAVPalette> pal(MakePalette(imgtest::RandomColors(5)));
    TAVRef<TAVBlendTable8> keepDst(TAVBlendTable8::Create());
    // The table built with 1.0 and 0.0 must leave every destination colour as it was. The loop
    // compares palette colours rather than indices, since two indices may share a colour.
    keepDst->BuildAphaTable(pal.get(), 1.0f, 0.0f);
    TAVRef<TAVRowImage> src(MakeImage(9, 4, 8, [](int x, int y) { return uint32_t(x * 31 + y); }));
    TAVRef<TAVRowImage> dst(MakeImage(9, 4, 8, [](int x, int y) { return uint32_t(x * 7 + y * 50); }));
    std::vector<uint32_t> before = Pixels(dst.get());
    EXPECT_EQ(dst->BltA(src.get(), 0, 0, 9, 4, 0, 0, keepDst.get()), 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(pal->colors[Pixels(dst.get())[i]] & 0xFFFFFF, pal->colors[before[i]] & 0xFFFFFF);

    TAVRef<TAVBlendTable8> remap(TAVBlendTable8::Create());
    remap->SetTableSize(1);
    // SetTableSize(1) gives one 256-entry row, filled here so that index i maps to 255 - i.
    for (int i = 0; i < 256; ++i) remap->table[i] = uint8_t(255 - i);
    EXPECT_EQ(dst->BltR(src.get(), 1, 1, 3, 2, 0, 0, remap.get()), 0);
    // Destination (1, 1) takes source (0, 0), which is 0 and maps to 255. Destination (3, 2) takes
    // source (2, 1), which is 2 * 31 + 1 = 63 and maps to 192.
    EXPECT_EQ(At(dst.get(), 1, 1), 255u);
    EXPECT_EQ(At(dst.get(), 3, 2), uint32_t(255 - (2 * 31 + 1)));

    TAVRef<TAVRowImage> s16(MakeImage(2, 2, 16, [](int, int) { return 1; }));
    // Both table blits need an 8-bit source and return -1 for a 16-bit one.
    EXPECT_EQ(dst->BltA(s16.get(), 0, 0, 2, 2, 0, 0, keepDst.get()), -1);
    EXPECT_EQ(dst->BltR(s16.get(), 0, 0, 2, 2, 0, 0, remap.get()), -1);
    // A blend needs all 256 rows; a missing table draws nothing.
    EXPECT_EQ(dst->BltA(src.get(), 0, 0, 2, 2, 0, 0, remap.get()), -1);
    EXPECT_EQ(dst->BltR(src.get(), 0, 0, 2, 2, 0, 0, nullptr), -1);
}

TEST(RowImage, BltToDispatchesOnTheMode)
{
    TAVRef<TAVRowImage> src(MakeImage(2, 1, 8, [](int x, int) { return x ? 5u : 9u; }));
    TAVRef<TAVRowImage> dst(MakeImage(2, 1, 8, [](int, int) { return 1; }));
    // In key mode the pointer argument carries the key value itself. Source pixel 0 holds 9 and is
    // skipped, so the destination keeps 1 there.
    EXPECT_EQ(src->BltTo(dst.get(), 0, 0, TAVBLT_KEY, reinterpret_cast<void*>(uintptr_t(9))), 0);
    EXPECT_EQ(Pixels(dst.get()), (std::vector<uint32_t>{1, 5}));
    EXPECT_EQ(src->BltTo(dst.get(), 0, 0, TAVBLT_COPY, nullptr), 0);
    EXPECT_EQ(Pixels(dst.get()), (std::vector<uint32_t>{9, 5}));
    // Mode 3 is not handled and returns -1, as does a null destination.
    EXPECT_EQ(src->BltTo(dst.get(), 0, 0, 3, nullptr), -1);
    EXPECT_EQ(src->BltTo(nullptr, 0, 0, TAVBLT_COPY, nullptr), -1);
}

TEST(RowImage, BlitOntoItselfOverlapping)
{
    TAVRef<TAVRowImage> img(MakeImage(6, 6, 8, [](int x, int y) { return uint32_t(10 * y + x); }));
    // The destination overlaps the source shifted one pixel right and down. The result must equal
    // the untouched source, so no pixel may be read after it was overwritten.
    img->Blt(img.get(), 1, 1, 5, 5, 0, 0);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x) ASSERT_EQ(At(img.get(), x, y), uint32_t(10 * (y - 1) + x - 1));
}

TEST(RowImage, FillRect)
{
    for (int format : {8, 12, 16, 32}) {
        TAVRef<TAVRowImage> img(MakeImage(20, 20, format, [](int, int) { return 0; }));
        img->clipLeft = 3;
        img->clipRight = 15;
        img->clipTop = 2;
        img->clipBottom = 9;
        // The fill value is stored raw and truncated to the pixel's width: 0x78 in 8 bits, 0x5678
        // in both 12 and 16 bits, and the full word in 32. It is written only inside the clip
        // rectangle, columns 3..15 and rows 2..9.
        EXPECT_EQ(img->FillRect(-10, -10, 1000, 1000, 0x12345678), 1);
        const uint32_t v = format == 8 ? 0x78 : format == 32 ? 0x12345678 : 0x5678;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(At(img.get(), x, y), (x >= 3 && x <= 15 && y >= 2 && y <= 9) ? v : 0u) << format;
        // Starting at column 16, right of clipRight 15, leaves the image unchanged.
        EXPECT_EQ(img->FillRect(16, 0, 30, 30, 1), 1);
        EXPECT_EQ(img->FillRect(5, 5, 4, 6, 1), 1);  // empty rectangle
        EXPECT_EQ(At(img.get(), 4, 5), v);
    }
    TAVRef<TAVRowImage> odd(TAVRowImage::Create());
    odd->Reset(4, 4, 13);
    // For the unsupported format 13, FillRect returns 0 instead.
    EXPECT_EQ(odd->FillRect(0, 0, 3, 3, 1), 0);
}

TEST(RowImage, SerialisedRoundTripInEveryFormat)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    for (int format : {8, 12, 15, 16, 32}) {
        TAVRef<TAVRowImage> img(MakeImage(7, 5, format, [](int x, int y) { return uint32_t(x * 0x01030507 + y * 0x0B0D1113); }));
        auto s = TAVOpenByteStream();
        EXPECT_EQ(img->SaveDataToStream(s.get()), 0);
        s->Rewind();
        TAVRef<TAVRowImage> back(TAVRowImage::Create());
        // A palette set before loading must survive LoadDataFromStream, as the last check
        // confirms.
        back->SetPal(pal.get());
        ASSERT_EQ(back->LoadDataFromStream(s.get()), 0) << format;
        EXPECT_EQ(back->format, format);
        EXPECT_EQ(back->width, 7);
        // Loading resets the clip rectangle to the loaded size.
        EXPECT_EQ(back->clipRight, 6);
        EXPECT_EQ(Pixels(back.get()), Pixels(img.get())) << format;
        EXPECT_EQ(back->palette, pal.get());
    }
}

TEST(RowImage, SerialisedFileThroughTheObjectHeader)
{
    tavtest::TempDir dir;
    TAVString path(dir.U16("MainUI.IMG").c_str());
    TAVRef<TAVRowImage> img(MakeImage(30, 20, 8, [](int x, int y) { return uint32_t(x ^ y); }));
    // SaveToFile and LoadFromFile carry the same pixels through the object header.
    ASSERT_EQ(img->SaveToFile(path), 0);
    TAVRef<TAVRowImage> back(TAVRowImage::Create());
    ASSERT_EQ(back->LoadFromFile(path), 0);
    EXPECT_EQ(Pixels(back.get()), Pixels(img.get()));
}

TEST(RowImage, BadSerialisedImagesFailAndLeaveItEmpty)
{
    TAVRef<TAVRowImage> img(MakeImage(40, 30, 16, [](int x, int y) { return uint32_t(x * y); }));
    auto good = TAVOpenByteStream();
    img->SaveDataToStream(good.get());
    const std::vector<unsigned char> bytes = good->Bytes();
    // patched overwrites one 32-bit field of the saved bytes; the cases use offset 0 for width, 4
    // for height, 8 for format and 12 for the coder.
    auto patched = [&](size_t at, int32_t v) {
        std::vector<unsigned char> b = bytes;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Heights of 31 and 29 against the 30 rows coded require the declared size to match the pixel
    // data both ways, and 16000 rows claim far more data than the stream holds.
    const Case cases[] = {
        {"empty stream", {}},
        {"header only", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 12)},
        {"truncated pixels", std::vector<unsigned char>(bytes.begin(), bytes.end() - 10)},
        {"negative width", patched(0, -40)},
        {"absurd height", patched(4, 1 << 30)},
        {"huge size in a tiny stream", patched(4, 16000)},
        {"more pixels declared than coded", patched(4, 31)},
        {"fewer pixels declared than coded", patched(4, 29)},
        {"unknown format", patched(8, 13)},
        {"unknown coder", patched(12, 9)},
    };
    for (const Case& c : cases) {
        auto s = TAVOpenByteStream(c.bytes);
        // Each load starts from a 3 x 3 image, so a failed load must also clear what was there.
        TAVRef<TAVRowImage> back(MakeImage(3, 3, 8, [](int, int) { return 1; }));
        EXPECT_EQ(back->LoadDataFromStream(s.get()), -1) << c.what;
        EXPECT_EQ(back->pixels, nullptr) << c.what;
        EXPECT_EQ(back->width, 0) << c.what;
        EXPECT_EQ(back->height, 0) << c.what;
    }
}

TEST(RowImage, EmptyImagesSerialise)
{
    // A new image has no pixels, yet it still saves, and loading that data empties the 2 x 2 image
    // it is read into.
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    auto s = TAVOpenByteStream();
    EXPECT_EQ(img->SaveDataToStream(s.get()), 0);
    s->Rewind();
    TAVRef<TAVRowImage> back(MakeImage(2, 2, 8, [](int, int) { return 0; }));
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(back->width, 0);
}

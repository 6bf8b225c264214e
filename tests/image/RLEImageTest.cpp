// Run-length images: the run layout the encoder writes, drawing in every mode against a
// pixel-by-pixel reference (clipped and not, whole and windowed), the serialised form,
// the checks a loaded file must pass, and conversion between formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>

#include "RLETestSupport.h"
#include "TAVBlendTable8.h"
#include "TAVPalette.h"

using rletest::MakeRaw;
using rletest::Pixels;
using rletest::RunWords;
using rletest::SerialisedRLE;

namespace {

// Encodes a raw image and returns the RLE image.
TAVRLEImage* Encode(TAVRowImage* src, int format, uint32_t key)
{
    TAVRLEImage* rle = TAVRLEImage::Create();
    rle->AssignFrom(src, format, key);
    return rle;
}

// A w x h image of random values with about `keyShare` of its pixels equal to `key`.
std::vector<uint32_t> RandomSprite(int w, int h, uint32_t key, uint32_t mask, double keyShare,
                                   unsigned seed)
{
    std::mt19937 rng(seed);
    std::bernoulli_distribution transparent(keyShare);
    std::vector<uint32_t> v(size_t(w) * size_t(h));
    for (auto& p : v) {
        if (transparent(rng)) {
            p = key;
            continue;
        }
        do p = rng() & mask; while (p == key);
    }
    return v;
}

TAVBlendTable8* MakeTable(int rows)
{
    TAVBlendTable8* t = TAVBlendTable8::Create();
    t->SetTableSize(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 256; ++c) t->GetEntry(r)[c] = uint8_t(r * 7 + c * 3 + 1);
    return t;
}

// What a blit of the window (sx, sy, w, h) of `sprite` at (x, y) must leave in dst, worked
// out one pixel at a time: only opaque sprite pixels inside both images and dst's clip
// rectangle change, each by the mode's rule.
void ReferenceDraw(TAVRowImage* dst, TAVRowImage* sprite, uint32_t key, int x, int y, int w,
                   int h, int sx, int sy, uint32_t mode, const uint8_t* table)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int px = sx + i, py = sy + j, dx = x + i, dy = y + j;
            if (px < 0 || py < 0 || px >= sprite->width || py >= sprite->height) continue;
            if (dx < dst->clipLeft || dx > dst->clipRight || dy < dst->clipTop || dy > dst->clipBottom)
                continue;
            uint32_t s = rletest::Native(sprite, px, py);
            if (s == key) continue;
            uint32_t d = rletest::Native(dst, dx, dy);
            uint32_t v = mode == TAVBLT_COPY ? s : mode == TAVBLT_REMAP ? table[s] : table[d * 256 + s];
            void* at = dst->LockData(dx, dy);
            if (dst->bytesPerPixel == 1) *static_cast<uint8_t*>(at) = uint8_t(v);
            else *static_cast<uint16_t*>(at) = uint16_t(v);
        }
}

// A destination with a recognisable background and a clip rectangle inside it.
TAVRowImage* MakeTarget(int format, int w, int h)
{
    std::vector<uint32_t> bg(size_t(w) * size_t(h));
    for (size_t i = 0; i < bg.size(); ++i) bg[i] = uint32_t(i * 37 + 11) & (format == 8 ? 0xFF : 0xFFFF);
    TAVRowImage* img = MakeRaw(w, h, format, bg);
    img->clipLeft = 2;
    img->clipRight = w - 3;
    img->clipTop = 1;
    img->clipBottom = h - 4;
    return img;
}

}  // namespace

TEST(RLEImageEncode, FourPixelRowGivesOneRunPaddedToAWord)
{
    // Key colour 0 is grey level 0 for an image without a palette.
    TAVRef<TAVRowImage> src(MakeRaw(4, 1, 8, {0, 7, 7, 0}));
    TAVRef<TAVRLEImage> rle(Encode(src.get(), 8, 0));
    EXPECT_EQ(rle->dataSize, 24);
    EXPECT_EQ(rle->width, 4);
    EXPECT_EQ(rle->height, 1);
    EXPECT_EQ(rle->format, 8);
    EXPECT_EQ(rle->subType, 2);
    EXPECT_EQ(rle->classId, 0x10001000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(rle->data) % 4, 0u);
    // Row {hasRuns 1, offset 8}, run {x 1, count 2, last 1}, pixels 7 7 and two zero pads.
    EXPECT_EQ(RunWords(rle.get()), (std::vector<uint32_t>{1, 8, 1, 2, 1, 0x0707}));
}

TEST(RLEImageEncode, RowsWithoutRunsAndRowsEndingInKeyPixels)
{
    const uint32_t k = 9;
    // Row 0 only key, row 1 two runs ending in key pixels, row 2 only key.
    TAVRef<TAVRowImage> src(MakeRaw(5, 3, 8, {k, k, k, k, k,  //
                                           1, k, 2, 3, k,  //
                                           k, k, k, k, k}));
    TAVRef<TAVRLEImage> rle(Encode(src.get(), 8, 0x090909));
    EXPECT_EQ(RunWords(rle.get()), (std::vector<uint32_t>{
                                       0, 24, 1, 24, 0, 56,  // row table
                                       0, 1, 0, 1,           // run x 0, 1 pixel
                                       2, 2, 1, 0x0302,      // run x 2, 2 pixels, last
                                   }));

    TAVRef<TAVRowImage> blank(MakeRaw(3, 4, 8, std::vector<uint32_t>(12, k)));
    TAVRef<TAVRLEImage> empty(Encode(blank.get(), 8, 0x090909));
    EXPECT_EQ(empty->dataSize, 4 * 8);
    TAVRef<TAVRowImage> dst(MakeRaw(3, 4, 8, std::vector<uint32_t>(12, 5)));
    EXPECT_EQ(empty->BltTo(dst.get(), 0, 0, TAVBLT_COPY, nullptr), 0);
    EXPECT_EQ(Pixels(dst.get()), std::vector<uint32_t>(12, 5));
}

TEST(RLEImageEncode, WordFormatsStoreTwoBytesAndPadOddRuns)
{
    for (int format : {12, 15, 16}) {
        SCOPED_TRACE(format);
        // Key colour white, in each format's own word.
        const uint32_t k = format == 12 ? 0x0FFF : format == 15 ? 0x7FFF : 0xFFFF;
        TAVRef<TAVRowImage> src(MakeRaw(4, 1, format, {0x0123, 0x0456, 0x0789, k}));
        TAVRef<TAVRLEImage> rle(Encode(src.get(), format, 0xFFFFFF));
        EXPECT_EQ(rle->dataSize, 8 + 12 + 8);
        EXPECT_EQ(RunWords(rle.get()),
                  (std::vector<uint32_t>{1, 8, 0, 3, 1, 0x04560123, 0x0789}));
    }
}

TEST(RLEImageEncode, SourceOfAnotherFormatIsConvertedFirst)
{
    // A 32-bit source with magenta as its key, encoded as 5-6-5 words.
    TAVRef<TAVRowImage> src(MakeRaw(3, 1, 32, {0xFF00FF, 0x00FF00, 0xFF00FF}));
    TAVRef<TAVRLEImage> rle(Encode(src.get(), 16, 0xFF00FF));
    EXPECT_EQ(rle->format, 16);
    EXPECT_EQ(rle->key, 0xFF00FFu);
    EXPECT_EQ(RunWords(rle.get()), (std::vector<uint32_t>{1, 8, 1, 1, 1, 0x07E0}));
}

TEST(RLEImageEncode, EightBitKeyComesFromTheImagesPaletteAndTheSourcePaletteIsKept)
{
    TAVRef<TAVPalette> mine(TAVPalette::Create());
    TAVRef<TAVPalette> theirs(TAVPalette::Create());
    for (int i = 0; i < 256; ++i) {
        mine->colors[i] = 0;
        theirs->colors[i] = uint32_t(i);
    }
    mine->colors[3] = 0x102030;  // nearest to the key below
    TAVRef<TAVRowImage> src(MakeRaw(3, 1, 8, {3, 4, 3}));
    src->SetPal(theirs.get());

    TAVRef<TAVRLEImage> rle(TAVRLEImage::Create());
    rle->SetPal(mine.get());
    rle->AssignFrom(src.get(), 8, 0x112233);
    EXPECT_EQ(RunWords(rle.get()), (std::vector<uint32_t>{1, 8, 1, 1, 1, 4}));
    EXPECT_EQ(rle->palette, theirs.get());
    EXPECT_EQ(rle->key, 0x112233u);
}

TEST(RLEImageEncode, FormatsWithoutRunsLeaveTheImageAsItWas)
{
    TAVRef<TAVRowImage> src(MakeRaw(2, 1, 8, {1, 2}));
    TAVRef<TAVRLEImage> rle(Encode(src.get(), 8, 0));
    const auto before = RunWords(rle.get());
    TAVRef<TAVRowImage> wide(MakeRaw(2, 1, 32, {1, 2}));
    for (int format : {32, 0, 24}) rle->AssignFrom(wide.get(), format, 0);
    EXPECT_EQ(rle->format, 8);
    EXPECT_EQ(RunWords(rle.get()), before);
}

// Whole-image drawing at every position from fully outside to fully inside, in each
// mode, must match the reference exactly, including which pixels stay untouched.
TEST(RLEImageDraw, WholeImageMatchesReferenceAtEveryPosition)
{
    const int sw = 13, sh = 9;
    TAVRef<TAVBlendTable8> remap(MakeTable(1));
    TAVRef<TAVBlendTable8> blend(MakeTable(256));
    struct Case {
        int format;
        uint32_t mode;
        TAVBlendTable8* table;
    };
    const Case cases[] = {{8, TAVBLT_COPY, nullptr},
                          {8, TAVBLT_REMAP, remap.get()},
                          {8, TAVBLT_BLEND, blend.get()},
                          {16, TAVBLT_COPY, nullptr},
                          {12, TAVBLT_COPY, nullptr}};
    for (const Case& c : cases) {
        const uint32_t key = 0;
        TAVRef<TAVRowImage> sprite(
            MakeRaw(sw, sh, c.format, RandomSprite(sw, sh, key, c.format == 8 ? 0xFF : 0xFFF, 0.4, 7)));
        TAVRef<TAVRLEImage> rle(Encode(sprite.get(), c.format, 0));
        for (int y = -sh - 1; y <= 18; ++y)
            for (int x = -sw - 1; x <= 24; ++x) {
                SCOPED_TRACE(::testing::Message() << "format " << c.format << " mode " << c.mode
                                                  << " at " << x << "," << y);
                TAVRef<TAVRowImage> got(MakeTarget(c.format, 22, 17));
                TAVRef<TAVRowImage> want(MakeTarget(c.format, 22, 17));
                ASSERT_EQ(rle->BltTo(got.get(), x, y, c.mode, c.table), 0);
                ReferenceDraw(want.get(), sprite.get(), key, x, y, sw, sh, 0, 0, c.mode,
                              c.table ? c.table->table : nullptr);
                ASSERT_EQ(Pixels(got.get()), Pixels(want.get()));
            }
    }
}

TEST(RLEImageDraw, WindowsMatchReferenceIncludingWindowsReachingOutsideTheImage)
{
    const int sw = 16, sh = 10;
    TAVRef<TAVBlendTable8> blend(MakeTable(256));
    TAVRef<TAVRowImage> sprite(MakeRaw(sw, sh, 8, RandomSprite(sw, sh, 0, 0xFF, 0.4, 3)));
    TAVRef<TAVRLEImage> rle(Encode(sprite.get(), 8, 0));
    // sx, sy, w, h: inside, single column, run-splitting edges, past each side of the image.
    const std::tuple<int, int, int, int> windows[] = {
        {0, 0, 16, 10}, {3, 2, 5, 4},  {7, 0, 1, 10}, {1, 1, 14, 8},  {10, 5, 6, 5},
        {-3, -2, 8, 6}, {12, 7, 9, 9}, {0, 9, 16, 5}, {-20, 0, 5, 5}, {5, 5, 0, 3}};
    for (auto [sx, sy, w, h] : windows)
        for (uint32_t mode : {uint32_t(TAVBLT_COPY), uint32_t(TAVBLT_BLEND)})
            for (int x : {-4, 0, 3, 9}) {
                SCOPED_TRACE(::testing::Message() << "window " << sx << "," << sy << " " << w << "x"
                                                  << h << " mode " << mode << " x " << x);
                TAVRef<TAVRowImage> got(MakeTarget(8, 22, 17));
                TAVRef<TAVRowImage> want(MakeTarget(8, 22, 17));
                ASSERT_EQ(rle->BltTo(got.get(), x, 2, w, h, sx, sy, mode, blend.get()), 0);
                ReferenceDraw(want.get(), sprite.get(), 0, x, 2, w, h, sx, sy, mode, blend->table);
                ASSERT_EQ(Pixels(got.get()), Pixels(want.get()));
            }
}

namespace {

// A wide sheet with rows of every kind a windowed walk has to start in: empty, one run
// across the whole width, short random runs, long runs crossing many columns, runs only
// at the left or only at the right, and runs that start and end exactly on multiples of 32.
std::vector<uint32_t> WideSheet(int w, int h, uint32_t mask, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> v(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool opaque = false;
            switch (y % 7) {
            case 0: opaque = false; break;
            case 1: opaque = true; break;
            case 2: opaque = rng() % 5 < 3; break;
            case 3: opaque = (x / 23) % 2 == 0 || (x >= 40 && x < 64); break;
            case 4: opaque = x < 20; break;
            case 5: opaque = x >= w - 10; break;
            case 6: opaque = (x >= 32 && x < 64) || (x >= 65 && x < 96) || (x >= 128 && x < 160); break;
            }
            if (opaque) v[size_t(y) * size_t(w) + size_t(x)] = 1 + rng() % mask;
        }
    return v;
}

// rle decoded onto a zero image, with its opacity mask: the plain full-row walk the
// windowed draws are compared with.
struct Decoded {
    TAVRef<TAVRowImage> pixels;
    std::vector<uint8_t> mask;

    explicit Decoded(TAVRLEImage* rle)
        : pixels(MakeRaw(rle->width, rle->height, rle->format,
                         std::vector<uint32_t>(size_t(rle->width) * size_t(rle->height), 0))),
          mask(size_t(rle->width) * size_t(rle->height))
    {
        EXPECT_TRUE(rle->DecodeTo(pixels.get(), mask));
    }
};

// ReferenceDraw for a decoded image whose opaque pixels are given by its mask.
void ReferenceDrawDecoded(TAVRowImage* dst, const Decoded& src, int x, int y, int w, int h, int sx,
                          int sy, uint32_t mode, const uint8_t* table)
{
    TAVRowImage* img = src.pixels.get();
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int px = sx + i, py = sy + j, dx = x + i, dy = y + j;
            if (px < 0 || py < 0 || px >= img->width || py >= img->height) continue;
            if (dx < dst->clipLeft || dx > dst->clipRight || dy < dst->clipTop || dy > dst->clipBottom)
                continue;
            if (!src.mask[size_t(py) * size_t(img->width) + size_t(px)]) continue;
            uint32_t s = rletest::Native(img, px, py), d = rletest::Native(dst, dx, dy);
            uint32_t v = mode == TAVBLT_COPY ? s : mode == TAVBLT_REMAP ? table[s] : table[d * 256 + s];
            void* at = dst->LockData(dx, dy);
            if (dst->bytesPerPixel == 1) *static_cast<uint8_t*>(at) = uint8_t(v);
            else *static_cast<uint16_t*>(at) = uint16_t(v);
        }
}

}  // namespace

// Every window position of a wide sheet, reached through every way an image gets its run
// data (each of which must leave the skip-ahead index matching the data drawn), drawn
// unclipped and clipped by the destination in each mode, equals the same window taken
// from a whole-row decode of the image.
TEST(RLEImageDraw, EveryWindowOfAWideSheetMatchesTheWholeRowDecode)
{
    const int sw = 203, sh = 9;
    TAVRef<TAVBlendTable8> remap(MakeTable(1));
    TAVRef<TAVBlendTable8> blend(MakeTable(256));
    TAVRef<TAVRowImage> sheet8(MakeRaw(sw, sh, 8, WideSheet(sw, sh, 0xFF, 5)));
    TAVRef<TAVRowImage> sheet16(MakeRaw(sw, sh, 16, WideSheet(sw, sh, 0xFFFF, 6)));
    TAVRef<TAVRowImage> other8(MakeRaw(sw, sh, 8, WideSheet(sw, sh, 0xFF, 9)));
    // The sheet mirrored left to right: its run data has the same size but other runs.
    auto mirrored = [&](TAVRowImage* img) {
        std::vector<uint32_t> v = Pixels(img);
        for (int y = 0; y < sh; ++y) std::reverse(v.begin() + y * sw, v.begin() + (y + 1) * sw);
        return MakeRaw(sw, sh, img->format, v);
    };
    TAVRef<TAVRowImage> mirror8(mirrored(sheet8.get())), mirror16(mirrored(sheet16.get()));
    TAVRef<TAVRowImage> wider8(MakeRaw(2 * sw, sh + 3, 8, WideSheet(2 * sw, sh + 3, 0xFF, 8)));
    auto sheetIn = [&](int format) { return format == 8 ? sheet8.get() : sheet16.get(); };

    struct Route {
        const char* name;
        std::function<TAVRLEImage*(int format)> make;
    };
    const Route routes[] = {
        {"encoded", [&](int f) { return Encode(sheetIn(f), f, 0); }},
        {"loaded",
         [&](int f) {
             TAVRef<TAVRLEImage> saved(Encode(sheetIn(f), f, 0));
             auto s = TAVOpenByteStream();
             EXPECT_EQ(saved->SaveDataToStream(s.get()), 1);
             s->Rewind();
             TAVRLEImage* back = TAVRLEImage::Create();
             EXPECT_EQ(back->LoadDataFromStream(s.get()), 1);
             return back;
         }},
        {"copied",
         [&](int f) {
             TAVRef<TAVRLEImage> src(Encode(sheetIn(f), f, 0));
             TAVRLEImage* copy = Encode(other8.get(), 8, 0);
             copy->AssignFrom(src.get(), 0);
             return copy;
         }},
        {"converted",
         [&](int f) {
             TAVRef<TAVRLEImage> src(Encode(sheet16.get(), f == 8 ? 16 : 12, 0));
             TAVRLEImage* out = TAVRLEImage::Create();
             out->AssignFrom(src.get(), f);
             return out;
         }},
        // Same size as before, so the new block may well land where the old one was.
        {"re-encoded over another sheet",
         [&](int f) {
             TAVRLEImage* rle = Encode(other8.get(), f, 0);
             rle->AssignFrom(sheetIn(f), f, 0);
             return rle;
         }},
        // Same size of run data after a Free: the allocator may hand back the same block.
        {"re-encoded after Free of its mirror image",
         [&](int f) {
             TAVRLEImage* rle = Encode(f == 8 ? mirror8.get() : mirror16.get(), f, 0);
             rle->Free();
             rle->AssignFrom(sheetIn(f), f, 0);
             return rle;
         }},
        {"re-encoded after a wider image and Free",
         [&](int f) {
             TAVRLEImage* rle = Encode(wider8.get(), 8, 0);
             rle->Free();
             rle->AssignFrom(sheetIn(f), f, 0);
             return rle;
         }},
    };
    struct Mode {
        int format;
        uint32_t mode;
        TAVBlendTable8* table;
    };
    const Mode modes[] = {{8, TAVBLT_COPY, nullptr},
                          {8, TAVBLT_REMAP, remap.get()},
                          {8, TAVBLT_BLEND, blend.get()},
                          {16, TAVBLT_COPY, nullptr}};
    // Destination x: inside the clip rectangle, or starting left of it so that the
    // destination cuts the window's left part off too.
    const int placements[] = {3, -6};
    const int windowWidths[] = {1, 7, 33, 70};

    for (const Route& route : routes)
        for (const Mode& m : modes) {
            TAVRef<TAVRLEImage> rle(route.make(m.format));
            ASSERT_EQ(rle->width, sw);
            ASSERT_EQ(rle->format, m.format);
            const Decoded whole(rle.get());
            for (int w : windowWidths)
                for (int x : placements)
                    for (int sx = -3; sx < sw + 2; ++sx) {
                        SCOPED_TRACE(::testing::Message() << route.name << " format " << m.format << " mode "
                                                          << m.mode << " window " << sx << " width " << w
                                                          << " at " << x);
                        TAVRef<TAVRowImage> got(MakeTarget(m.format, 80, 13));
                        TAVRef<TAVRowImage> want(MakeTarget(m.format, 80, 13));
                        ASSERT_EQ(rle->BltTo(got.get(), x, 1, w, sh, sx, 0, m.mode, m.table), 0);
                        ReferenceDrawDecoded(want.get(), whole, x, 1, w, sh, sx, 0, m.mode,
                                             m.table ? m.table->table : nullptr);
                        ASSERT_EQ(Pixels(got.get()), Pixels(want.get()));
                    }
        }

    // The decode the windows are checked against is the sheet itself.
    TAVRef<TAVRLEImage> plain(Encode(sheet8.get(), 8, 0));
    EXPECT_EQ(Pixels(Decoded(plain.get()).pixels.get()), Pixels(sheet8.get()));
}

TEST(RLEImageDraw, RefusesWhatItCannotDrawAndDrawsNothing)
{
    TAVRef<TAVRowImage> sprite8(MakeRaw(4, 2, 8, {1, 2, 0, 3, 4, 0, 5, 6}));
    TAVRef<TAVRLEImage> rle8(Encode(sprite8.get(), 8, 0));
    TAVRef<TAVRowImage> sprite16(MakeRaw(2, 1, 16, {0x1234, 0}));
    TAVRef<TAVRLEImage> rle16(Encode(sprite16.get(), 16, 0));
    TAVRef<TAVBlendTable8> shortTable(MakeTable(16));
    TAVRef<TAVBlendTable8> full(MakeTable(256));

    struct Case {
        const char* what;
        TAVRLEImage* img;
        int dstFormat;
        int x;
        uint32_t mode;
        void* param;
        int result;
    };
    const Case cases[] = {
        {"8-bit image onto a 16-bit target", rle8.get(), 16, 3, TAVBLT_COPY, nullptr, -1},
        {"16-bit image onto an 8-bit target", rle16.get(), 8, 3, TAVBLT_COPY, nullptr, -1},
        {"remap of a 16-bit image", rle16.get(), 16, 3, TAVBLT_REMAP, full.get(), -1},
        {"blend of a 16-bit image", rle16.get(), 16, 3, TAVBLT_BLEND, full.get(), -1},
        {"remap without a table", rle8.get(), 8, 3, TAVBLT_REMAP, nullptr, -1},
        {"blend with a table of 16 rows", rle8.get(), 8, 3, TAVBLT_BLEND, shortTable.get(), -1},
        {"unknown mode", rle8.get(), 8, 3, 7, nullptr, 0},
        {"key mode, which only raw images have", rle8.get(), 8, 3, TAVBLT_KEY, nullptr, 0},
        {"entirely right of the target", rle8.get(), 8, 40, TAVBLT_COPY, nullptr, 0},
        {"entirely left of the target", rle8.get(), 8, -4, TAVBLT_BLEND, shortTable.get(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAVRef<TAVRowImage> dst(MakeTarget(c.dstFormat, 8, 8));
        const auto before = Pixels(dst.get());
        EXPECT_EQ(c.img->BltTo(dst.get(), c.x, 2, c.mode, c.param), c.result);
        EXPECT_EQ(c.img->BltTo(dst.get(), c.x, 2, 2, 2, 1, 0, c.mode, c.param), c.result);
        // A refused blit is refused on the unclipped path too (fully inside at 2, 2).
        if (c.result == -1) {
            EXPECT_EQ(c.img->BltTo(dst.get(), 2, 2, c.mode, c.param), -1);
        }
        EXPECT_EQ(Pixels(dst.get()), before);
    }

    // A target without pixels is never written.
    TAVRef<TAVRowImage> none(TAVRowImage::Create());
    none->format = 8;
    EXPECT_EQ(rle8->BltTo(none.get(), 0, 0, TAVBLT_COPY, nullptr), -1);
}

TEST(RLEImageDraw, PositionsNearTheEndsOfTheIntRangeDrawNothing)
{
    TAVRef<TAVRowImage> sprite(MakeRaw(4, 2, 8, {1, 2, 0, 3, 4, 0, 5, 6}));
    TAVRef<TAVRLEImage> rle(Encode(sprite.get(), 8, 0));
    TAVRef<TAVRowImage> dst(MakeTarget(8, 8, 8));
    const auto before = Pixels(dst.get());
    for (int v : {INT32_MAX, INT32_MAX - 2, INT32_MIN, INT32_MIN + 3}) {
        EXPECT_EQ(rle->BltTo(dst.get(), v, 0, TAVBLT_COPY, nullptr), 0);
        EXPECT_EQ(rle->BltTo(dst.get(), 0, v, TAVBLT_COPY, nullptr), 0);
        EXPECT_EQ(rle->BltTo(dst.get(), 0, 0, v, 2, v, 0, TAVBLT_COPY, nullptr), 0);
    }
    EXPECT_EQ(Pixels(dst.get()), before);
}

TEST(RLEImageFile, SavedImageLoadsBackIdentically)
{
    for (int format : {8, 16}) {
        TAVRef<TAVRowImage> sprite(MakeRaw(21, 6, format, RandomSprite(21, 6, 0, 0xFF, 0.4, 11)));
        TAVRef<TAVRLEImage> rle(Encode(sprite.get(), format, 0x000000));
        auto s = TAVOpenByteStream();
        EXPECT_EQ(rle->SaveDataToStream(s.get()), 1);

        s->Rewind();
        TAVRef<TAVRLEImage> back(TAVRLEImage::Create());
        EXPECT_EQ(back->LoadDataFromStream(s.get()), 1);
        EXPECT_EQ(size_t(s->Tell()), s->Bytes().size());
        EXPECT_EQ(back->width, 21);
        EXPECT_EQ(back->height, 6);
        EXPECT_EQ(back->format, format);
        EXPECT_EQ(back->key, 0u);
        EXPECT_EQ(RunWords(back.get()), RunWords(rle.get()));
    }

    // An image that never held runs saves and loads as an empty image.
    TAVRef<TAVRLEImage> empty(TAVRLEImage::Create());
    auto s = TAVOpenByteStream();
    EXPECT_EQ(empty->SaveDataToStream(s.get()), 1);
    s->Rewind();
    TAVRef<TAVRLEImage> back(TAVRLEImage::Create());
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 1);
    EXPECT_EQ(back->dataSize, 0);
}

TEST(RLEImageFile, EveryTruncationFailsAndLeavesTheImageEmpty)
{
    TAVRef<TAVRowImage> sprite(MakeRaw(9, 5, 8, RandomSprite(9, 5, 0, 0xFF, 0.4, 5)));
    TAVRef<TAVRLEImage> rle(Encode(sprite.get(), 8, 0));
    auto full = TAVOpenByteStream();
    rle->SaveDataToStream(full.get());

    TAVRef<TAVRLEImage> back(TAVRLEImage::Create());
    for (size_t n = 0; n < full->Bytes().size(); ++n) {
        SCOPED_TRACE(n);
        // Start each attempt from a loaded image: the failure must empty it.
        full->Rewind();
        ASSERT_EQ(back->LoadDataFromStream(full.get()), 1);
        auto cut = TAVOpenByteStream(std::vector<unsigned char>(full->Bytes().begin(), full->Bytes().begin() + long(n)));
        EXPECT_EQ(back->LoadDataFromStream(cut.get()), -1);
        EXPECT_EQ(back->data, nullptr);
        EXPECT_EQ(back->dataSize, 0);
        EXPECT_EQ(back->width, 0);
        EXPECT_EQ(back->height, 0);
    }
}

// Hand-made run data: each case breaks one rule the loader checks, and the image that
// fails to load must then draw nothing.
TEST(RLEImageFile, RunDataThatCouldReadOutsideTheBlockIsRejected)
{
    // A valid 4 x 2 image: row 0 runs {0,1} {2,2 last}, row 1 no runs.
    const std::vector<uint32_t> good = {1, 16, 0, 48, 0, 1, 0, 5, 2, 2, 1, 0x0606};
    struct Case {
        const char* what;
        int32_t w, h, format;
        std::vector<uint32_t> runs;
    };
    auto with = [&](size_t index, uint32_t value) {
        auto v = good;
        v[index] = value;
        return v;
    };
    const Case cases[] = {
        {"hasRuns other than 0 or 1", 4, 2, 8, with(0, 2)},
        {"row offset inside the row table", 4, 2, 8, with(1, 8)},
        {"row offset past the end", 4, 2, 8, with(1, 400)},
        {"row offset not on a word", 4, 2, 8, with(1, 18)},
        {"run starting past the width", 4, 2, 8, with(8, 4)},
        {"run reaching past the width", 4, 2, 8, with(9, 3)},
        {"run of no pixels", 4, 2, 8, with(9, 0)},
        {"runs overlapping", 4, 2, 8, with(8, 0)},
        {"last flag other than 0 or 1", 4, 2, 8, with(10, 2)},
        {"no run marked last", 4, 2, 8, with(10, 0)},
        {"pixels cut off by the end", 4, 2, 8, std::vector<uint32_t>(good.begin(), good.end() - 1)},
        {"row table longer than the data", 4, 9, 8, good},
        {"height larger than the row table", 4, 3, 8, good},
        {"16-bit pixels cut off by the end", 4, 1, 16, {1, 8, 1, 3, 1, 0x01020304}},
        {"format without runs", 4, 2, 32, good},
        {"negative width", -4, 2, 8, good},
        {"negative height", 4, -2, 8, good},
        {"absurd width", 1 << 30, 2, 8, good},
    };
    // The unchanged data loads, and so do three 8-bit pixels in one padded word.
    for (auto [h, runs] : {std::pair{2, good}, std::pair{1, std::vector<uint32_t>{1, 8, 1, 3, 1, 0x01020304}}}) {
        auto s = TAVOpenByteStream(SerialisedRLE(4, h, 8, 0, runs));
        TAVRef<TAVRLEImage> img(TAVRLEImage::Create());
        EXPECT_EQ(img->LoadDataFromStream(s.get()), 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = TAVOpenByteStream(SerialisedRLE(c.w, c.h, c.format, 0, c.runs));
        TAVRef<TAVRLEImage> img(TAVRLEImage::Create());
        EXPECT_EQ(img->LoadDataFromStream(s.get()), -1);
        EXPECT_EQ(img->data, nullptr);
        TAVRef<TAVRowImage> dst(MakeTarget(8, 8, 8));
        const auto before = Pixels(dst.get());
        img->BltTo(dst.get(), 0, 0, TAVBLT_COPY, nullptr);
        EXPECT_EQ(Pixels(dst.get()), before);
    }
}

TEST(RLEImageFile, DataSizeLargerThanTheStreamCanHoldIsRefusedBeforeAllocating)
{
    // Claims 60 MB of run data for an image whose stream holds a few bytes.
    std::vector<int32_t> words = {16384, 1024, 8, 0, 60 << 20, 1, 0};
    std::vector<unsigned char> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    auto s = TAVOpenByteStream(bytes);
    TAVRef<TAVRLEImage> img(TAVRLEImage::Create());
    EXPECT_EQ(img->LoadDataFromStream(s.get()), -1);
    EXPECT_EQ(img->rawBlock, nullptr);
}

TEST(RLEImageCopy, SameFormatCopyIsIndependentOfTheSource)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    TAVRef<TAVRowImage> sprite(MakeRaw(6, 3, 8, RandomSprite(6, 3, 0, 0xFF, 0.4, 2)));
    sprite->SetPal(pal.get());
    TAVRef<TAVRLEImage> src(Encode(sprite.get(), 8, 0x000000));
    src->key = 0x123456;

    TAVRef<TAVRLEImage> copy(TAVRLEImage::Create());
    copy->AssignFrom(src.get(), 8);
    EXPECT_EQ(copy->width, 6);
    EXPECT_EQ(copy->height, 3);
    EXPECT_EQ(copy->key, 0x123456u);
    EXPECT_EQ(copy->palette, pal.get());
    EXPECT_NE(copy->data, src->data);
    EXPECT_EQ(RunWords(copy.get()), RunWords(src.get()));

    copy->AssignFrom(copy.get(), 8);  // itself: nothing changes
    EXPECT_EQ(RunWords(copy.get()), RunWords(src.get()));
}

TEST(RLEImageCopy, ConversionKeepsTransparentAreasAndConvertsColours)
{
    // 8-bit through a palette to 5-6-5 and back. Every palette colour is distinct and
    // exact in 5-6-5, so the way back finds the same indices.
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    for (int i = 0; i < 256; ++i) pal->colors[i] = tavRgb((i & 7) << 5, ((i >> 3) & 7) << 5, (i >> 6) << 6);
    std::vector<uint32_t> indices = {0, 10, 20, 0, 30, 0, 40, 250};
    TAVRef<TAVRowImage> sprite(MakeRaw(4, 2, 8, indices));
    sprite->SetPal(pal.get());
    TAVRef<TAVRLEImage> src(TAVRLEImage::Create());
    src->SetPal(pal.get());  // the key's index is looked up in this palette
    src->AssignFrom(sprite.get(), 8, pal->colors[0]);
    ASSERT_EQ(RunWords(src.get())[0], 1u);

    TAVRef<TAVRLEImage> wide(TAVRLEImage::Create());
    wide->AssignFrom(src.get(), 16);
    ASSERT_EQ(wide->format, 16);
    EXPECT_EQ(wide->key, src->key);
    TAVRef<TAVRowImage> out(MakeRaw(4, 2, 16, std::vector<uint32_t>(8, 0xAAAA)));
    ASSERT_EQ(wide->BltTo(out.get(), 0, 0, TAVBLT_COPY, nullptr), 0);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        uint32_t want = indices[size_t(i)] ? tavRgbToWord(pal->colors[indices[size_t(i)]], 16) : 0xAAAA;
        EXPECT_EQ(Pixels(out.get())[size_t(i)], want);
    }

    TAVRef<TAVRLEImage> back(TAVRLEImage::Create());
    back->SetPal(pal.get());
    back->AssignFrom(wide.get(), 8);
    ASSERT_EQ(back->format, 8);
    EXPECT_EQ(RunWords(back.get()), RunWords(src.get()));
}

TEST(RLEImageCopy, OpaquePixelThatBecomesTheKeyColourStaysOpaque)
{
    // White is the key; 0xFFFE is opaque in 5-6-5 but turns into 4-4-4 white (0x0FFF).
    TAVRef<TAVRowImage> sprite(MakeRaw(3, 1, 16, {0xFFFF, 0xFFFE, 0xFFFF}));
    TAVRef<TAVRLEImage> src(Encode(sprite.get(), 16, 0xFFFFFF));
    TAVRef<TAVRLEImage> conv(TAVRLEImage::Create());
    conv->AssignFrom(src.get(), 12);
    EXPECT_EQ(RunWords(conv.get()), (std::vector<uint32_t>{1, 8, 1, 1, 1, 0x0FFF}));
}

TEST(RLEImageDecode, DecodeWritesOpaquePixelsAndTheirMask)
{
    TAVRef<TAVRowImage> sprite(MakeRaw(3, 2, 8, {0, 4, 5, 6, 0, 0}));
    TAVRef<TAVRLEImage> rle(Encode(sprite.get(), 8, 0));
    TAVRef<TAVRowImage> out(MakeRaw(3, 2, 8, std::vector<uint32_t>(6, 9)));
    std::vector<uint8_t> mask(6, 7);
    ASSERT_TRUE(rle->DecodeTo(out.get(), mask));
    EXPECT_EQ(Pixels(out.get()), (std::vector<uint32_t>{9, 4, 5, 6, 9, 9}));
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 1, 1, 1, 0, 0}));

    TAVRef<TAVRowImage> wrongSize(MakeRaw(2, 2, 8, std::vector<uint32_t>(4, 0)));
    std::vector<uint8_t> shortMask(5);
    EXPECT_FALSE(rle->DecodeTo(wrongSize.get()));
    EXPECT_FALSE(rle->DecodeTo(out.get(), shortMask));
}

TEST(RLEImageLifecycle, FreeEmptiesTheImageAndReleasesThePalette)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    TAVRef<TAVRowImage> sprite(MakeRaw(2, 1, 8, {1, 0}));
    sprite->SetPal(pal.get());
    TAVRef<TAVRLEImage> rle(Encode(sprite.get(), 8, 0));
    EXPECT_EQ(pal->refCount, 3);
    rle->Free();
    EXPECT_EQ(rle->data, nullptr);
    EXPECT_EQ(rle->rawBlock, nullptr);
    EXPECT_EQ(rle->dataSize, 0);
    EXPECT_EQ(rle->palette, nullptr);
    EXPECT_EQ(pal->refCount, 2);
    // The base defaults stay: an RLE image is never a blit target.
    EXPECT_EQ(rle->LockData(0, 0), nullptr);
    EXPECT_EQ(rle->Reset(4, 4, 8), 0);
    EXPECT_EQ(rle->FillRect(0, 0, 1, 1, 0), 0);
}

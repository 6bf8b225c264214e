// Bitmap fonts: glyph and cell queries over a code range, direction from the glyph
// image's shape, image ownership in SetFontInfo, and the font file with its failures.
#include <gtest/gtest.h>

#include "RLETestSupport.h"
#include "TAVFont.h"

using rletest::MakeRaw;
using rletest::RunWords;

namespace {

TAVRowImage* Blank(int w, int h)
{
    // Every pixel is 0, for tests where only the image's size matters.
    return MakeRaw(w, h, 8, std::vector<uint32_t>(size_t(w) * size_t(h), 0));
}

// Glyph records i = 0..n-1 with sizes that vary so that the widest and tallest differ.
void FillRecords(TAVTArray<TAVFTSMChar>& records, int n)
{
    records.SetSize(n);
    // Fields are sx, sy, w and h: sx = 3i, sy alternates 0 and 1, w runs 2..6 and h runs 6..8.
    for (int i = 0; i < n; ++i) records[i] = {i * 3, i % 2, 2 + i % 5, 6 + i % 3};
}

// A font of codes 32..126 over an RLE glyph image.
TAVSimpleFont* MakeAsciiFont()
{
    // A small 8-by-2 sheet: the records point past its edges, which the font does not check in
    // these tests.
    TAVRef<TAVRowImage> sheet(MakeRaw(8, 2, 8, {0, 1, 2, 0, 3, 0, 0, 4,  //
                                             5, 5, 0, 6, 0, 7, 7, 7}));
    TAVRef<TAVRLEImage> glyphs(TAVRLEImage::Create());
    glyphs->AssignFrom(sheet.get(), 8, 0);
    TAVTArray<TAVFTSMChar> records;
    FillRecords(records, 95);
    TAVSimpleFont* font = TAVSimpleFont::Create();
    // The font takes its own reference to the glyph image, so the local one can go when this
    // function returns.
    font->SetFontInfo(32, 95, glyphs.get(), records);
    return font;
}

}  // namespace

TEST(SimpleFont, AnswersCodesInItsRangeOnly)
{
    TAVRef<TAVSimpleFont> font(MakeAsciiFont());
    TAVFTCharactor chr{};
    EXPECT_EQ(font->GetChrInfo(32, &chr), 0);
    EXPECT_EQ(chr.image, font->glyphImage);
    EXPECT_EQ(chr.w, 2);
    EXPECT_EQ(font->GetChrInfo(126, &chr), 0);
    // Code 126 is record 94, so sx is 94*3 = 282 and h is 6 + 94 % 3 = 7.
    EXPECT_EQ(chr.sx, 94 * 3);
    EXPECT_EQ(chr.sy, 0);
    EXPECT_EQ(chr.h, 6 + 94 % 3);

    for (int code : {31, 127, 0, -2, 0x10000}) {
        SCOPED_TRACE(code);
        // Codes outside 32..126 return -1 and leave the output as it was.
        TAVFTCharactor untouched{nullptr, 11, 12, 13, 14};
        EXPECT_EQ(font->GetChrInfo(code, &untouched), -1);
        EXPECT_EQ(untouched.sx, 11);
        EXPECT_EQ(untouched.h, 14);
    }
}

TEST(SimpleFont, CellIsTheLargestWidthAndHeightOfAnyGlyphs)
{
    // No single glyph is both 9 wide and 12 high.
    TAVRef<TAVRowImage> sheet(Blank(20, 12));
    TAVTArray<TAVFTSMChar> records;
    records.SetSize(3);
    records[0] = {0, 0, 9, 4};
    records[1] = {9, 0, 3, 12};
    records[2] = {12, 0, 5, 5};
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    EXPECT_EQ(font->SetFontInfo(65, 3, sheet.get(), records), 0);
    TAVFTCharactor cell{sheet.get(), 1, 1, 1, 1};
    // The cell query returns no image and origin (0,0), sized by the largest width (9) and the
    // largest height (12) taken separately.
    EXPECT_EQ(font->GetChrInfo(TAVFont::CELL_CODE, &cell), 0);
    EXPECT_EQ(cell.image, nullptr);
    EXPECT_EQ(cell.sx, 0);
    EXPECT_EQ(cell.sy, 0);
    EXPECT_EQ(cell.w, 9);
    EXPECT_EQ(cell.h, 12);
}

TEST(SimpleFont, DirectionFollowsTheGlyphImagesShape)
{
    const struct {
        int w, h, direction;
    } cases[] = {{100, 100, TAVFONT_HORIZONTAL}, {10, 500, TAVFONT_VERTICAL}, {500, 10, TAVFONT_HORIZONTAL}};
    for (auto c : cases) {
        SCOPED_TRACE(c.h);
        TAVRef<TAVRowImage> sheet(Blank(c.w, c.h));
        TAVTArray<TAVFTSMChar> records;
        FillRecords(records, 1);
        TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
        font->SetFontInfo(0, 1, sheet.get(), records);
        // The reserved fields are cleared even when the caller filled them.
        TAVFontInfo info{7, 7, 7};
        EXPECT_EQ(font->GetFontInfo(&info), 0);
        EXPECT_EQ(info.direction, c.direction);
        EXPECT_EQ(info.reserved1, 0);
        EXPECT_EQ(info.reserved2, 0);
    }
}

TEST(SimpleFont, SetFontInfoHoldsOneReferenceToItsImage)
{
    TAVRef<TAVRowImage> first(Blank(4, 4));
    TAVRef<TAVRowImage> second(Blank(4, 4));
    TAVTArray<TAVFTSMChar> records;
    FillRecords(records, 4);
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());

    font->SetFontInfo(0, 4, first.get(), records);
    // Two references: the test's and the font's.
    EXPECT_EQ(first->refCount, 2);
    // The image the font already uses stays alive.
    font->SetFontInfo(0, 4, first.get(), records);
    EXPECT_EQ(first->refCount, 2);
    // A new image replaces and releases the old one.
    font->SetFontInfo(0, 4, second.get(), records);
    EXPECT_EQ(first->refCount, 1);
    EXPECT_EQ(second->refCount, 2);
    // So do the font's own records.
    font->SetFontInfo(10, 4, second.get(), font->glyphs);
    EXPECT_EQ(font->numChars, 4);
    EXPECT_EQ(font->glyphs[3].sx, 9);

    // Free drops the image reference and empties the records and count.
    font->Free();
    EXPECT_EQ(second->refCount, 1);
    EXPECT_EQ(font->glyphImage, nullptr);
    EXPECT_EQ(font->numChars, 0);
    EXPECT_EQ(font->glyphs.GetCount(), 0);
}

TEST(SimpleFont, CountLargerThanTheRecordsIsCutToTheRecords)
{
    TAVRef<TAVRowImage> sheet(Blank(4, 4));
    TAVTArray<TAVFTSMChar> records;
    FillRecords(records, 3);
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    // A count of 50 against 3 records leaves codes 100..102, so 103 is out of range.
    font->SetFontInfo(100, 50, sheet.get(), records);
    EXPECT_EQ(font->numChars, 3);
    TAVFTCharactor chr{};
    EXPECT_EQ(font->GetChrInfo(102, &chr), 0);
    EXPECT_EQ(font->GetChrInfo(103, &chr), -1);
}

TEST(SimpleFont, FontWithoutImageAnswersNothing)
{
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    TAVFTCharactor chr{};
    EXPECT_EQ(font->GetChrInfo(0, &chr), -1);
    EXPECT_EQ(font->GetChrInfo(TAVFont::CELL_CODE, &chr), -1);
    auto s = TAVOpenByteStream();
    // With no image nothing is written and the call fails.
    EXPECT_EQ(font->SaveDataToStream(s.get()), -1);
    EXPECT_TRUE(s->Bytes().empty());
}

TEST(SimpleFont, SavedFontLoadsBackWithRecordsCellAndImage)
{
    for (bool rle : {true, false}) {
        SCOPED_TRACE(rle);
        TAVRef<TAVSimpleFont> font(MakeAsciiFont());
        if (!rle) {
            TAVRef<TAVRowImage> sheet(Blank(6, 40));
            TAVTArray<TAVFTSMChar> records;
            FillRecords(records, 95);
            font->SetFontInfo(32, 95, sheet.get(), records);
        }
        auto s = TAVOpenByteStream();
        EXPECT_EQ(font->SaveDataToStream(s.get()), 0);

        s->Rewind();
        TAVRef<TAVSimpleFont> back(TAVSimpleFont::Create());
        EXPECT_EQ(back->LoadDataFromStream(s.get()), 0);
        // Loading reads to the end of what was saved.
        EXPECT_EQ(size_t(s->Tell()), s->Bytes().size());
        EXPECT_EQ(back->firstChar, 32);
        EXPECT_EQ(back->numChars, 95);
        EXPECT_EQ(back->maxWidth, font->maxWidth);
        EXPECT_EQ(back->maxHeight, font->maxHeight);
        EXPECT_EQ(back->direction, font->direction);
        for (int i = 0; i < 95; ++i) {
            EXPECT_EQ(back->glyphs[i].sx, font->glyphs[i].sx);
            EXPECT_EQ(back->glyphs[i].h, font->glyphs[i].h);
        }
        ASSERT_NE(back->glyphImage, nullptr);
        // Subtype 2 is the RLE image and 1 is the plain row image, so both image kinds are saved
        // and loaded back.
        EXPECT_EQ(back->glyphImage->subType, rle ? 2 : 1);
        EXPECT_EQ(back->glyphImage->width, font->glyphImage->width);
        if (rle) {
            EXPECT_EQ(RunWords(static_cast<TAVRLEImage*>(back->glyphImage)),
                      RunWords(static_cast<TAVRLEImage*>(font->glyphImage)));
        }
    }
}

TEST(SimpleFont, CellSizeIsTakenFromTheFile)
{
    TAVRef<TAVSimpleFont> font(MakeAsciiFont());
    auto s = TAVOpenByteStream();
    font->SaveDataToStream(s.get());
    const int32_t cell[2] = {40, 50};
    // The cell width and height are the two int32 values at offset 8 of the file, and they are
    // used as stored, not recomputed from the glyphs.
    std::memcpy(s->Bytes().data() + 8, cell, 8);
    s->Rewind();
    TAVRef<TAVSimpleFont> back(TAVSimpleFont::Create());
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 0);
    TAVFTCharactor chr{};
    back->GetChrInfo(TAVFont::CELL_CODE, &chr);
    EXPECT_EQ(chr.w, 40);
    EXPECT_EQ(chr.h, 50);
}

TEST(SimpleFont, FailedLoadsLeaveAFontThatAnswersNothing)
{
    TAVRef<TAVSimpleFont> font(MakeAsciiFont());
    auto saved = TAVOpenByteStream();
    font->SaveDataToStream(saved.get());
    const auto good = saved->Bytes();
    // The image type follows a 16-byte header and 16 bytes for each of the 95 records; the glyph
    // count sits at offset 4.
    const size_t typeAt = 16 + 95 * 16;

    auto replaced = [&](size_t offset, int32_t value) {
        auto v = good;
        std::memcpy(v.data() + offset, &value, 4);
        return v;
    };
    std::vector<std::pair<const char*, std::vector<unsigned char>>> cases = {
        {"unknown image type", replaced(typeAt, 3)},
        {"image type 0", replaced(typeAt, 0)},
        {"negative glyph count", replaced(4, -1)},
        {"glyph count larger than the file", replaced(4, 1 << 24)},
        {"corrupt image", replaced(typeAt + 4, -8)},
    };
    // Every prefix length that is a multiple of 7, from 0 up.
    for (size_t n = 0; n < good.size(); n += 7)
        cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.begin() + long(n))});

    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A font that was loaded before must come out empty.
        TAVRef<TAVSimpleFont> back(MakeAsciiFont());
        auto s = TAVOpenByteStream(bytes);
        EXPECT_EQ(back->LoadDataFromStream(s.get()), -1);
        EXPECT_EQ(back->glyphImage, nullptr);
        EXPECT_EQ(back->numChars, 0);
        TAVFTCharactor chr{};
        EXPECT_EQ(back->GetChrInfo(40, &chr), -1);
        EXPECT_EQ(back->GetChrInfo(TAVFont::CELL_CODE, &chr), -1);
    }
}

// Bitmap fonts: glyph and cell queries over a code range, direction from the glyph
// image's shape, image ownership in SetFontInfo, and the font file with its failures.
#include <gtest/gtest.h>

#include "RLETestSupport.h"
#include "TAVFont.h"

using rletest::MakeRaw;
using rletest::Ref;
using rletest::RunWords;
using tavtest::VectorStream;

namespace {

TAVRowImage* Blank(int w, int h)
{
    return MakeRaw(w, h, 8, std::vector<uint32_t>(size_t(w) * size_t(h), 0));
}

// Glyph records i = 0..n-1 with sizes that vary so that the widest and tallest differ.
void FillRecords(TAVTArray<TAVFTSMChar>& records, int n)
{
    records.SetSize(n);
    for (int i = 0; i < n; ++i) records[i] = {i * 3, i % 2, 2 + i % 5, 6 + i % 3};
}

// A font of codes 32..126 over an RLE glyph image.
TAVSimpleFont* MakeAsciiFont()
{
    Ref<TAVRowImage> sheet(MakeRaw(8, 2, 8, {0, 1, 2, 0, 3, 0, 0, 4,  //
                                             5, 5, 0, 6, 0, 7, 7, 7}));
    Ref<TAVRLEImage> glyphs(TAVRLEImage::Create());
    glyphs->AssignFrom(sheet.get(), 8, 0);
    TAVTArray<TAVFTSMChar> records;
    FillRecords(records, 95);
    TAVSimpleFont* font = TAVSimpleFont::Create();
    font->SetFontInfo(32, 95, glyphs.get(), records);
    return font;
}

}  // namespace

TEST(SimpleFont, AnswersCodesInItsRangeOnly)
{
    Ref<TAVSimpleFont> font(MakeAsciiFont());
    TAVFTCharactor chr{};
    EXPECT_EQ(font->GetChrInfo(32, &chr), 0);
    EXPECT_EQ(chr.image, font->glyphImage);
    EXPECT_EQ(chr.w, 2);
    EXPECT_EQ(font->GetChrInfo(126, &chr), 0);
    EXPECT_EQ(chr.sx, 94 * 3);
    EXPECT_EQ(chr.sy, 0);
    EXPECT_EQ(chr.h, 6 + 94 % 3);

    for (int code : {31, 127, 0, -2, 0x10000}) {
        SCOPED_TRACE(code);
        TAVFTCharactor untouched{nullptr, 11, 12, 13, 14};
        EXPECT_EQ(font->GetChrInfo(code, &untouched), -1);
        EXPECT_EQ(untouched.sx, 11);
        EXPECT_EQ(untouched.h, 14);
    }
}

TEST(SimpleFont, CellIsTheLargestWidthAndHeightOfAnyGlyphs)
{
    // No single glyph is both 9 wide and 12 high.
    Ref<TAVRowImage> sheet(Blank(20, 12));
    TAVTArray<TAVFTSMChar> records;
    records.SetSize(3);
    records[0] = {0, 0, 9, 4};
    records[1] = {9, 0, 3, 12};
    records[2] = {12, 0, 5, 5};
    Ref<TAVSimpleFont> font(TAVSimpleFont::Create());
    EXPECT_EQ(font->SetFontInfo(65, 3, sheet.get(), records), 0);
    TAVFTCharactor cell{sheet.get(), 1, 1, 1, 1};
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
        Ref<TAVRowImage> sheet(Blank(c.w, c.h));
        TAVTArray<TAVFTSMChar> records;
        FillRecords(records, 1);
        Ref<TAVSimpleFont> font(TAVSimpleFont::Create());
        font->SetFontInfo(0, 1, sheet.get(), records);
        TAVFontInfo info{7, 7, 7};
        EXPECT_EQ(font->GetFontInfo(&info), 0);
        EXPECT_EQ(info.direction, c.direction);
        EXPECT_EQ(info.reserved1, 0);
        EXPECT_EQ(info.reserved2, 0);
    }
}

TEST(SimpleFont, SetFontInfoHoldsOneReferenceToItsImage)
{
    Ref<TAVRowImage> first(Blank(4, 4));
    Ref<TAVRowImage> second(Blank(4, 4));
    TAVTArray<TAVFTSMChar> records;
    FillRecords(records, 4);
    Ref<TAVSimpleFont> font(TAVSimpleFont::Create());

    font->SetFontInfo(0, 4, first.get(), records);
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

    font->Free();
    EXPECT_EQ(second->refCount, 1);
    EXPECT_EQ(font->glyphImage, nullptr);
    EXPECT_EQ(font->numChars, 0);
    EXPECT_EQ(font->glyphs.GetCount(), 0);
}

TEST(SimpleFont, CountLargerThanTheRecordsIsCutToTheRecords)
{
    Ref<TAVRowImage> sheet(Blank(4, 4));
    TAVTArray<TAVFTSMChar> records;
    FillRecords(records, 3);
    Ref<TAVSimpleFont> font(TAVSimpleFont::Create());
    font->SetFontInfo(100, 50, sheet.get(), records);
    EXPECT_EQ(font->numChars, 3);
    TAVFTCharactor chr{};
    EXPECT_EQ(font->GetChrInfo(102, &chr), 0);
    EXPECT_EQ(font->GetChrInfo(103, &chr), -1);
}

TEST(SimpleFont, FontWithoutImageAnswersNothing)
{
    Ref<TAVSimpleFont> font(TAVSimpleFont::Create());
    TAVFTCharactor chr{};
    EXPECT_EQ(font->GetChrInfo(0, &chr), -1);
    EXPECT_EQ(font->GetChrInfo(TAVFont::CELL_CODE, &chr), -1);
    auto s = VectorStream::Make();
    EXPECT_EQ(font->SaveDataToStream(s.get()), -1);
    EXPECT_TRUE(s->bytes.empty());
}

TEST(SimpleFont, SavedFontLoadsBackWithRecordsCellAndImage)
{
    for (bool rle : {true, false}) {
        SCOPED_TRACE(rle);
        Ref<TAVSimpleFont> font(MakeAsciiFont());
        if (!rle) {
            Ref<TAVRowImage> sheet(Blank(6, 40));
            TAVTArray<TAVFTSMChar> records;
            FillRecords(records, 95);
            font->SetFontInfo(32, 95, sheet.get(), records);
        }
        auto s = VectorStream::Make();
        EXPECT_EQ(font->SaveDataToStream(s.get()), 0);

        s->pos = 0;
        Ref<TAVSimpleFont> back(TAVSimpleFont::Create());
        EXPECT_EQ(back->LoadDataFromStream(s.get()), 0);
        EXPECT_EQ(s->pos, s->bytes.size());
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
    Ref<TAVSimpleFont> font(MakeAsciiFont());
    auto s = VectorStream::Make();
    font->SaveDataToStream(s.get());
    const int32_t cell[2] = {40, 50};
    std::memcpy(s->bytes.data() + 8, cell, 8);
    s->pos = 0;
    Ref<TAVSimpleFont> back(TAVSimpleFont::Create());
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 0);
    TAVFTCharactor chr{};
    back->GetChrInfo(TAVFont::CELL_CODE, &chr);
    EXPECT_EQ(chr.w, 40);
    EXPECT_EQ(chr.h, 50);
}

TEST(SimpleFont, FailedLoadsLeaveAFontThatAnswersNothing)
{
    Ref<TAVSimpleFont> font(MakeAsciiFont());
    auto saved = VectorStream::Make();
    font->SaveDataToStream(saved.get());
    const auto good = saved->bytes;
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
    for (size_t n = 0; n < good.size(); n += 7)
        cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.begin() + long(n))});

    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A font that was loaded before must come out empty.
        Ref<TAVSimpleFont> back(MakeAsciiFont());
        auto s = VectorStream::Make(bytes);
        EXPECT_EQ(back->LoadDataFromStream(s.get()), -1);
        EXPECT_EQ(back->glyphImage, nullptr);
        EXPECT_EQ(back->numChars, 0);
        TAVFTCharactor chr{};
        EXPECT_EQ(back->GetChrInfo(40, &chr), -1);
        EXPECT_EQ(back->GetChrInfo(TAVFont::CELL_CODE, &chr), -1);
    }
}

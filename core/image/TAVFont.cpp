/*
 * Implements a bitmap font in which one glyph image holds every character and record i gives the
 * rectangle of code firstChar + i. SetFontInfo and LoadDataFromStream are the only ways the image,
 * the records and the cell size are filled; GetChrInfo only reads them. Free empties all of that
 * but keeps direction, and UpdateDirection recomputes direction from the image's shape each time
 * an image is set. A saved font stores its image's sub-type word, which CreateGlyphImage turns
 * back into a new empty image when the font is loaded.
 */
#include "TAVFont.h"

#include <algorithm>
#include <vector>

#include "ImageStreamWrite.h"
#include "TAVImage.h"
#include "TAVRLEImage.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

namespace {

// A new empty glyph image of a stored type; null for an unknown type.
TAVImage* CreateGlyphImage(int32_t type)
{
    if (type == TAVRowImage::SUBTYPE_RAW) return TAVRowImage::Create();
    if (type == TAVRLEImage::SUBTYPE_RLE) return TAVRLEImage::Create();
    return nullptr;
}

}  // namespace

TAVSimpleFont* TAVSimpleFont::Create()
{
    return new TAVSimpleFont();
}

TAVSimpleFont::~TAVSimpleFont()
{
    if (glyphImage) glyphImage->Release();
}

void TAVSimpleFont::Free()
{
    if (glyphImage) glyphImage->Release();
    glyphImage = nullptr;
    firstChar = numChars = 0;
    maxWidth = maxHeight = 0;
    glyphs.Clear();
}

void TAVSimpleFont::Releasei()
{
    delete this;
}

void TAVSimpleFont::UpdateDirection()
{
    // A font without an image, or with a square one, is horizontal. For example, a glyph strip 16
    // wide and 256 tall is vertical.
    direction = glyphImage && glyphImage->height > glyphImage->width ? TAVFONT_VERTICAL
                                                                      : TAVFONT_HORIZONTAL;
}

int TAVSimpleFont::SetFontInfo(int first, int count, TAVImage* image,
                               TAVTArray<TAVFTSMChar>& records)
{
    // The new image and records are held before the old ones are let go, so they may be
    // the font's own.
    if (image) ++image->refCount;
    // A negative count uses no records, and a count above the array's size is cut to that size:
    // count 100 with 40 records uses 40.
    const int used = count < 0 ? 0 : std::min(count, records.GetCount());
    // The records are copied before Free because `records` may be this font's own `glyphs`, which
    // Free clears.
    std::vector<TAVFTSMChar> copy(records.Data(), records.Data() + used);
    // Free also zeroes maxWidth and maxHeight, so the loop below starts from 0. Records with only
    // negative sizes leave the cell at 0.
    Free();

    firstChar = first;
    glyphImage = image;
    numChars = used;
    UpdateDirection();

    glyphs.SetSize(numChars);
    for (int i = 0; i < numChars; ++i) {
        glyphs[i] = copy[size_t(i)];
        maxWidth = std::max(maxWidth, copy[size_t(i)].w);
        maxHeight = std::max(maxHeight, copy[size_t(i)].h);
    }
    return 0;
}

int TAVSimpleFont::GetFontInfo(TAVFontInfo* info)
{
    *info = {direction, 0, 0};
    return 0;
}

int TAVSimpleFont::GetChrInfo(int code, TAVFTCharactor* chr)
{
    if (!glyphImage) return -1;
    // The end of the range is formed in 64 bits so that firstChar + numChars cannot overflow when
    // firstChar is near the int maximum.
    if (code >= firstChar && int64_t(code) < int64_t(firstChar) + numChars) {
        const TAVFTSMChar& g = glyphs[code - firstChar];
        *chr = {glyphImage, g.sx, g.sy, g.w, g.h};
        return 0;
    }
    // The range is tested first, so a font whose range covers -1 returns that glyph instead of the
    // cell size.
    if (code == CELL_CODE) {
        *chr = {nullptr, 0, 0, maxWidth, maxHeight};
        return 0;
    }
    return -1;
}

int TAVSimpleFont::SaveDataToStream(TAVStream* s)
{
    if (!glyphImage) return -1;
    const int32_t header[4] = {firstChar, numChars, maxWidth, maxHeight};
    const int32_t type = glyphImage->subType;
    // The header takes 16 bytes and the records take numChars x 16 bytes.
    if (!tavimage::WriteBytes(s, header, int(sizeof header)) ||
        !tavimage::WriteBytes(s, glyphs.Data(), numChars * int(sizeof(TAVFTSMChar))) ||
        !tavimage::WriteBytes(s, &type, int(sizeof type)))
        return -1;
    // When the image fails to save, the header, the records and the type word have already been
    // written.
    return glyphImage->SaveDataToStream(s) < 0 ? -1 : 0;
}

int TAVSimpleFont::LoadDataFromStream(TAVStream* s)
{
    // Emptying the font first releases the old image, and it means that each failure below leaves
    // an empty font.
    Free();
    auto fail = [this] {
        Free();
        return -1;
    };

    TAVStreamReader in(s);
    int32_t header[4];
    if (!in.Bytes(header, sizeof header)) return fail();
    const int32_t count = header[1];
    // The count is checked against the bytes left in the stream before any storage is made, so a
    // corrupt count cannot cause a huge allocation.
    if (count < 0 || !in.Holds(int64_t(count) * int64_t(sizeof(TAVFTSMChar)))) return fail();

    glyphs.SetSize(count);
    if (count > 0 && !glyphs.Data()) return fail();
    if (!in.Bytes(glyphs.Data(), size_t(count) * sizeof(TAVFTSMChar))) return fail();

    // The image's length is not stored: an unknown type ends the load without an image.
    const int32_t type = in.I32();
    if (!in.Ok()) return fail();
    TAVImage* image = CreateGlyphImage(type);
    if (!image) return fail();
    if (image->LoadDataFromStream(s) < 0) {
        image->Release();
        return fail();
    }

    // Fields are set only after everything has loaded. The cell size comes from the file and is
    // not recomputed from the records.
    firstChar = header[0];
    numChars = count;
    maxWidth = header[2];
    maxHeight = header[3];
    glyphImage = image;
    UpdateDirection();
    return 0;
}

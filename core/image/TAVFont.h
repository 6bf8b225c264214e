// Bitmap fonts: one image holds every glyph and a table gives each character's rectangle
// in it. TAVFont is the interface the canvas draws text through; TAVSimpleFont serves a
// contiguous range of UTF-16 codes. A glyph image taller than wide makes a vertical font
// (text running upwards, for games played with the device turned sideways).
//
// Font file (the serialised form, little-endian int32): firstChar, numChars, maxWidth,
// maxHeight, numChars glyph records {sx, sy, w, h}, the image's sub-type word (1 raw,
// 2 RLE), then the image's own serialised form.
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVArray.h"
#include "TAVExport.h"
#include "TAVIoObject.h"

class TAVImage;
class TAVStream;

// A glyph's rectangle in the glyph image.
struct TAVFTSMChar {
    int32_t sx, sy;  // top-left corner
    int32_t w, h;
};
static_assert(sizeof(TAVFTSMChar) == 16);

// What GetChrInfo reports about a character.
struct TAVFTCharactor {
    TAVImage* image;  // the glyph image (no reference added); null for the cell query
    int32_t sx, sy, w, h;
};

// Text direction values.
enum {
    TAVFONT_VERTICAL = 1,    // text runs upwards
    TAVFONT_HORIZONTAL = 2,
};

struct TAVFontInfo {
    int32_t direction;  // TAVFONT_HORIZONTAL or TAVFONT_VERTICAL
    int32_t reserved1;  // 0
    int32_t reserved2;  // 0
};

class TAV_API TAVFont : public TAVIoObject {
public:
    // Code asking GetChrInfo for the text cell (largest glyph width and height).
    static constexpr int CELL_CODE = -1;

    // Slot 5.
    virtual int GetFontInfo(TAVFontInfo* info) = 0;
    // Slot 6: 0 with *chr filled, or -1 with *chr untouched.
    virtual int GetChrInfo(int code, TAVFTCharactor* chr) = 0;

protected:
    TAVFont() = default;
    ~TAVFont() override = default;
};

class TAV_API TAVSimpleFont : public TAVFont {
public:
    // A new font without glyphs, reference count 1.
    static TAVSimpleFont* Create();

    // Slot 1: releases the glyph image and empties the font; direction is kept.
    void Free() override;
    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 3: the font file layout. 0, or -1 (nothing written) without a glyph image.
    int SaveDataToStream(TAVStream* s) override;
    // Slot 4: reads the font file layout; the cell size is taken from the file. 0; or -1,
    // with the font left empty, for a short file, a glyph count the file cannot hold, an
    // image of an unknown type or an image that fails to load.
    int LoadDataFromStream(TAVStream* s) override;
    // Slot 5: {direction, 0, 0}; returns 0.
    int GetFontInfo(TAVFontInfo* info) override;
    // Slot 6: the glyph of a code in [firstChar, firstChar + numChars), or for CELL_CODE
    // {null, 0, 0, maxWidth, maxHeight}. -1 for other codes and for a font without image.
    int GetChrInfo(int code, TAVFTCharactor* chr) override;

    // Builds the font from an image (a reference is taken; passing the image the font
    // already uses is allowed) and the glyph records of codes firstChar onwards. numChars
    // counts the records used; it is cut down to the records `glyphs` holds. The cell size
    // becomes the largest w and the largest h. Returns 0.
    int SetFontInfo(int firstChar, int numChars, TAVImage* image, TAVTArray<TAVFTSMChar>& glyphs);

    int32_t direction = TAVFONT_HORIZONTAL;
    TAVImage* glyphImage = nullptr;  // counted reference
    int32_t firstChar = 0;
    int32_t numChars = 0;
    TAVTArray<TAVFTSMChar> glyphs;   // record i describes code firstChar + i
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;

protected:
    TAVSimpleFont() = default;
    ~TAVSimpleFont() override;

private:
    // Direction from the glyph image's shape: taller than wide is vertical.
    void UpdateDirection();
};

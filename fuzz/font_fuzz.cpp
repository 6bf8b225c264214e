// Feeds arbitrary bytes to the font loader. A rejected file must leave a font that
// answers nothing; for an accepted one every glyph is drawn from its rectangle the way the
// canvas draws text, and the font saved and loaded again has the same records.
#include <cstdlib>
#include <cstring>

#include "ImageFuzzDraw.h"
#include "TAVByteStream.h"
#include "TAVFont.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    auto input = TAVOpenByteStream(std::vector<unsigned char>(data, data + size));
    TAVFTCharactor chr{};
    if (font->LoadDataFromStream(input.get()) != 0) {
        if (font->glyphImage || font->GetChrInfo(TAVFont::CELL_CODE, &chr) != -1) abort();
        return 0;
    }
    if (!font->glyphImage || font->numChars != font->glyphs.GetCount()) abort();

    TAVRef<TAVRowImage> canvas(TAVRowImage::Create());
    const int format = font->glyphImage->format;
    if (canvas->Reset(64, 48, format == 8 || format == 12 || format == 15 || format == 16 || format == 32 ? format : 8) != 0)
        abort();
    // At most a few hundred glyphs: the records are all alike to the drawing code.
    const int count = font->numChars < 300 ? font->numChars : 300;
    for (int i = 0; i < count; ++i) {
        if (font->GetChrInfo(font->firstChar + i, &chr) != 0 || chr.image != font->glyphImage) abort();
        chr.image->BltTo(canvas.get(), i % 50 - 8, i % 40 - 6, chr.w, chr.h, chr.sx, chr.sy, TAVBLT_COPY, nullptr);
    }
    imagefuzz::DrawEverywhere(font->glyphImage);

    auto saved = TAVOpenByteStream();
    if (font->SaveDataToStream(saved.get()) != 0) abort();
    saved->Rewind();
    TAVRef<TAVSimpleFont> again(TAVSimpleFont::Create());
    if (again->LoadDataFromStream(saved.get()) != 0) abort();
    if (again->numChars != font->numChars || again->maxWidth != font->maxWidth) abort();
    if (font->numChars > 0 &&
        std::memcmp(again->glyphs.Data(), font->glyphs.Data(), size_t(font->numChars) * sizeof(TAVFTSMChar)) != 0)
        abort();
    return 0;
}

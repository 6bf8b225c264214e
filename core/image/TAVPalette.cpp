/*
 * Implements the palette's colour storage. Realloc is the only place colors is allocated, and it
 * always frees first, so a failed resize or load leaves numColors 0 and colors null. The
 * constructor starts every palette with 256 entries. Imports and loads read raw colour words into
 * colors, the fades rebuild colors from source palettes, and the word tables convert each entry to
 * a 12-, 15- or 16-bit value.
 */
#include "TAVPalette.h"

#include <algorithm>
#include <span>

#include "ImageStreamWrite.h"
#include "NearestColor.h"
#include "TAVMem.h"
#include "TAVStreamHandle.h"
#include "TAVStreamReader.h"

using namespace tavimage;

namespace {

inline int ClampChannel(int v)
{
    return std::clamp(v, 0, 255);
}

}  // namespace

TAVPalette::TAVPalette()
{
    Realloc(PAL_ENTRIES);
}

TAVPalette::~TAVPalette()
{
    TAVMem::Free(colors);
}

TAVPalette* TAVPalette::Create()
{
    return new TAVPalette();
}

void TAVPalette::Free()
{
    TAVMem::Free(colors);
    colors = nullptr;
    numColors = 0;
}

void TAVPalette::Releasei()
{
    delete this;
}

int TAVPalette::Realloc(int n)
{
    // The old entries are freed even when n is rejected. n == 0 gives an empty palette and returns
    // 0.
    Free();
    if (n < 0 || n > MAX_ENTRIES) return -1;
    if (n == 0) return 0;
    // n x 4 cannot overflow: MAX_ENTRIES x 4 is 4 MiB.
    colors = static_cast<uint32_t*>(TAVMem::Alloc(n * int(sizeof(uint32_t))));
    if (!colors) return -1;
    numColors = n;
    return 0;
}

int TAVPalette::GetNearestIndex(uint32_t rgb) const
{
    if (numColors < 1) return 0;
    return tavNearestIndex(std::span<const uint32_t>(colors, size_t(numColors)), rgb);
}

void TAVPalette::MakeWordPalette(uint16_t* out, int format) const
{
    // out must hold numColors entries. Other formats leave it untouched.
    if (!tavIsWordFormat(format)) return;
    for (int i = 0; i < numColors; ++i) out[i] = tavRgbToWord(colors[i], format);
}

void TAVPalette::MakeWordPaletteDW(uint32_t* out, int format) const
{
    if (!tavIsWordFormat(format)) return;
    for (int i = 0; i < numColors; ++i) out[i] = tavRgbToWord(colors[i], format);
}

// The fades write entry i from entry i of their sources only, so when this palette is one
// of the sources (and therefore already of the right size) it is updated in place.
void TAVPalette::FadeFromPalette(TAVPalette* src, int level, int toBlack)
{
    if (!src) return;
    if (src != this && Realloc(src->numColors) != 0) return;
    // level is the share of the original that is kept. Fading v = 100 towards black with level 192
    // gives (100 x 192) >> 8 = 75. Towards white, k = 64 gives 100 + (155 x 64 >> 8) = 138. Level
    // 0 towards white gives 255, and level 256 keeps v.
    const int k = 256 - level;
    for (int i = 0; i < numColors; ++i) {
        uint32_t c = src->colors[i];
        int ch[3] = {tavRed(c), tavGreen(c), tavBlue(c)};
        for (int& v : ch) v = toBlack ? (v * level) >> 8 : v + (((255 - v) * k) >> 8);
        // The clamp keeps channels in 0..255 when level lies outside 0..256.
        colors[i] = tavRgb(ClampChannel(ch[0]), ClampChannel(ch[1]), ClampChannel(ch[2]));
    }
}

void TAVPalette::FadeFromPalette(TAVPalette* from, TAVPalette* to, int t)
{
    if (!from || !to || from->numColors != to->numColors) return;
    // The two sizes are equal, so when either source is this palette it already has the right size
    // and is not reallocated.
    if (from != this && to != this && Realloc(from->numColors) != 0) return;
    t = std::clamp(t, 0, 256);
    for (int i = 0; i < numColors; ++i) {
        uint32_t a = from->colors[i], b = to->colors[i];
        // For example, x = 0, y = 255 and t = 128 give (255 x 128) >> 8 = 127. t = 0 keeps `from`
        // and t = 256 gives `to`.
        auto mix = [t](int x, int y) { return x + (((y - x) * t) >> 8); };
        colors[i] = tavRgb(mix(tavRed(a), tavRed(b)), mix(tavGreen(a), tavGreen(b)),
                           mix(tavBlue(a), tavBlue(b)));
    }
}

int TAVPalette::ImportPAL(TAVStream* s)
{
    if (!s) return -1;
    // Any earlier size is replaced by 256 entries. A failed allocation leaves the palette empty.
    if (Realloc(PAL_ENTRIES) != 0) return -1;
    TAVStreamReader in(s);
    if (!in.Bytes(colors, PAL_ENTRIES * 4)) {
        Free();
        return -1;
    }
    return 0;
}

int TAVPalette::ImportPAL(const TAVString& path)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_READ);
    if (!s) return -1;
    return ImportPAL(s.get());
}

int TAVPalette::ExportPAL(TAVStream* s)
{
    // The size is checked before anything is written.
    if (!s || numColors != PAL_ENTRIES) return -1;
    return WriteBytes(s, colors, PAL_ENTRIES * 4) ? 0 : -1;
}

int TAVPalette::ExportPAL(const TAVString& path)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_WRITE);
    if (!s) return -1;
    return ExportPAL(s.get());
}

int TAVPalette::SaveDataToStream(TAVStream* s)
{
    // A failed write can still leave the count in the stream. Success returns 1, where the PAL
    // functions return 0.
    if (!WriteInt32(s, numColors) || !WriteBytes(s, colors, numColors * 4)) return -1;
    return 1;
}

int TAVPalette::LoadDataFromStream(TAVStream* s)
{
    TAVStreamReader in(s);
    int32_t n = in.I32();
    // The count is checked against the bytes the stream still holds before allocating.
    if (!in.Ok() || n < 0 || n > MAX_ENTRIES || !in.Holds(int64_t(n) * 4) || Realloc(n) != 0 ||
        !in.Bytes(colors, size_t(n) * 4)) {
        // Each failure, including one after Realloc succeeded, ends with an empty palette.
        Free();
        return -1;
    }
    return 1;
}

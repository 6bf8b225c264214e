#include "TAVBlendTable8.h"

#include <span>

#include "CodedBlocks.h"
#include "ImageStreamWrite.h"
#include "NearestColor.h"
#include "TAVDataCodec.h"
#include "TAVMem.h"
#include "TAVPalette.h"
#include "TAVStreamHandle.h"
#include "TAVStreamReader.h"

using namespace tavimage;

namespace {

// Colour c of the palette; entries the palette does not have count as black, so that a
// table built for a short palette is still complete and only names existing entries.
inline uint32_t EntryOrBlack(const TAVPalette& pal, int c)
{
    return c < pal.numColors ? pal.colors[c] : 0;
}

// One channel of a blend: the single-precision weighted sum rounded by +0.5 and
// truncation, then clamped to 0..255 (NaN gives 0). The products and sums are kept as
// separate float operations: the build must not fuse them (see CMakeLists.txt).
inline int BlendChannel(int d, int s, float a, float b)
{
    float v = float(d) * a;
    v = v + float(s) * b;
    v = v + 0.5f;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return int(v);
}

}  // namespace

TAVBlendTable8::TAVBlendTable8() = default;

TAVBlendTable8::~TAVBlendTable8()
{
    TAVMem::Free(table);
}

TAVBlendTable8* TAVBlendTable8::Create()
{
    return new TAVBlendTable8();
}

void TAVBlendTable8::Free()
{
    TAVMem::Free(table);
    table = nullptr;
    numRows = 0;
}

void TAVBlendTable8::Releasei()
{
    delete this;
}

int TAVBlendTable8::SetTableSize(int rows)
{
    Free();
    if (rows < 0 || rows > MAX_ROWS) return -1;
    if (rows == 0) return 0;
    table = static_cast<unsigned char*>(TAVMem::Alloc(rows * ROW_SIZE));
    if (!table) return -1;
    numRows = rows;
    return 0;
}

// Both builds ask for 65,536 nearest colours; TAVNearestColorSearch answers them exactly
// as TAVPalette::GetNearestIndex would, but scans only the few entries that can win.
void TAVBlendTable8::BuildLightPal(TAVPalette* pal)
{
    if (!pal || SetTableSize(FULL_ROWS) != 0) return;
    TAVNearestColorSearch search(std::span<const uint32_t>(pal->colors, size_t(pal->numColors)));
    for (int c = 0; c < FULL_ROWS; ++c) {
        const uint32_t rgb = EntryOrBlack(*pal, c);
        const int r = tavRed(rgb), g = tavGreen(rgb), b = tavBlue(rgb);
        unsigned char* row = GetEntry(c);
        for (int l = 0; l < ROW_SIZE; ++l)
            row[l] = (unsigned char)search.Find((r * l) >> 8, (g * l) >> 8, (b * l) >> 8);
    }
}

void TAVBlendTable8::BuildAphaTable(TAVPalette* pal, float a, float b)
{
    if (!pal || SetTableSize(FULL_ROWS) != 0) return;
    TAVNearestColorSearch search(std::span<const uint32_t>(pal->colors, size_t(pal->numColors)));
    for (int d = 0; d < FULL_ROWS; ++d) {
        const uint32_t dst = EntryOrBlack(*pal, d);
        unsigned char* row = GetEntry(d);
        for (int s = 0; s < ROW_SIZE; ++s) {
            const uint32_t src = EntryOrBlack(*pal, s);
            row[s] = (unsigned char)search.Find(BlendChannel(tavRed(dst), tavRed(src), a, b),
                                                BlendChannel(tavGreen(dst), tavGreen(src), a, b),
                                                BlendChannel(tavBlue(dst), tavBlue(src), a, b));
        }
    }
}

int TAVBlendTable8::ImportPAL(TAVStream* s)
{
    if (!s || SetTableSize(FULL_ROWS) != 0) return -1;
    TAVStreamReader in(s);
    if (!in.Bytes(table, FULL_ROWS * ROW_SIZE)) {
        Free();
        return -1;
    }
    return 0;
}

int TAVBlendTable8::ImportPAL(const TAVString& path)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_READ);
    if (!s) return -1;
    // The table follows the 256 colour words of the palette part.
    if (s->Seek(TAVPalette::PAL_ENTRIES * 4, TAVStream::SEEK_FROM_START) != 0) {
        Free();
        return -1;
    }
    return ImportPAL(s.get());
}

int TAVBlendTable8::SaveDataToStream(TAVStream* s)
{
    if (!WriteInt32(s, numRows)) return -1;
    if (TAVDataEncoder::EncodeDataToStream(s, TAVCODEC_LZ, table, numRows * ROW_SIZE) != 0)
        return -1;
    return 1;
}

int TAVBlendTable8::LoadDataFromStream(TAVStream* s)
{
    TAVStreamReader in(s);
    int32_t rows = in.I32();
    // The row count is bounded by what the stream can still hold before allocating.
    if (!in.Ok() || rows < 0 || rows > MAX_ROWS ||
        !in.Holds(tavio::MinEncodedBytes(rows * ROW_SIZE)) || SetTableSize(rows) != 0 ||
        !tavio::DecodeExactly(in, table, rows * ROW_SIZE)) {
        Free();
        return -1;
    }
    return 1;
}

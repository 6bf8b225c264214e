// TAVPalette: the colours that 8-bit pixel indices stand for, with nearest-colour search,
// the 16-bit word tables with which 8-bit pixels are expanded for 12-, 15- and 16-bit
// screens, fades, and the PAL file (256 little-endian colour words, no header).
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"

class TAVStream;

class TAV_API TAVPalette : public TAVIoObject {
public:
    // Entries in a PAL file.
    static constexpr int PAL_ENTRIES = 256;
    // Most entries a palette accepts; larger counts (from a file or a caller) fail.
    static constexpr int MAX_ENTRIES = 1 << 20;

    // A new palette of 256 entries with undefined contents, reference count 1.
    static TAVPalette* Create();

    // Frees the entries; numColors and colors become 0 and null.
    void Free() override;
    void Releasei() override;
    // int32 numColors then numColors colour words. Returns 1.
    int SaveDataToStream(TAVStream* s) override;
    // Reads what SaveDataToStream wrote. 1, or -1 (the palette left empty) when the
    // count is negative or larger than the stream holds, or the stream ends early.
    int LoadDataFromStream(TAVStream* s) override;

    // Replaces the entries with n new ones (contents undefined). A count below 0 or above
    // MAX_ENTRIES, or a failed allocation, leaves the palette empty; returns 0 or -1.
    int Realloc(int n);

    // Colour word of entry i; no range check (callers pass 0..numColors-1).
    uint32_t GetIndex(int i) const { return colors[i]; }
    // Index of the entry nearest to rgb by the sum of squared channel differences; ties
    // go to the lowest index. 0 for a palette of fewer than two entries.
    int GetNearestIndex(uint32_t rgb) const;

    // numColors words, entry i in format 12, 15 or 16; other formats write nothing.
    void MakeWordPalette(uint16_t* out, int format) const;
    // The same values, one per 32-bit word (upper half zero).
    void MakeWordPaletteDW(uint32_t* out, int format) const;

    // This palette becomes src faded by level/256 towards black (toBlack non-zero) or
    // white (toBlack zero). level is not clamped; src must not be this palette.
    void FadeFromPalette(TAVPalette* src, int level, int toBlack);
    // This palette becomes from + (to - from) * t / 256 per channel, t clamped to 0..256.
    // Nothing happens when the two palettes differ in size.
    void FadeFromPalette(TAVPalette* from, TAVPalette* to, int t);

    // Reads 256 colour words from the stream's position. 0, or -1 (palette left empty)
    // when the stream ends early.
    int ImportPAL(TAVStream* s);
    // -1 with the palette unchanged when the file cannot be opened.
    int ImportPAL(const TAVString& path);
    // Writes the 256 words of a 256-entry palette. -1 (nothing written) for any other
    // count or when the stream does not take the bytes.
    int ExportPAL(TAVStream* s);
    // -1 when the file cannot be created; a palette of another size leaves it empty.
    int ExportPAL(const TAVString& path);

    int32_t numColors = 0;
    uint32_t* colors = nullptr;

protected:
    TAVPalette();
    ~TAVPalette() override;
};

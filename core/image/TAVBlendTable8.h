// TAVBlendTable8: rows of 256 palette indices. One class serves three uses:
//   light table  (BuildLightPal):  row = colour index, column = light level 0..255;
//   blend table  (BuildAphaTable): row = destination index, column = source index;
//   remap table:                   row 0 only, byte s = the index source index s becomes.
// The row-major layout lets a blitter form the index as (destination << 8) + source.
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"

class TAVPalette;
class TAVStream;

class TAV_API TAVBlendTable8 : public TAVIoObject {
public:
    static constexpr int ROW_SIZE = 256;
    // Rows in a table file and in the tables built here.
    static constexpr int FULL_ROWS = 256;
    // Most rows a table accepts (a file asking for more fails).
    static constexpr int MAX_ROWS = 65536;

    // A new empty table (no rows), reference count 1.
    static TAVBlendTable8* Create();

    // Frees the table; table and numRows become null and 0.
    void Free() override;
    void Releasei() override;
    // int32 numRows, then the rows through the data encoder (LZ method). Returns 1.
    int SaveDataToStream(TAVStream* s) override;
    // Reads what SaveDataToStream wrote. 1, or -1 (table left empty) for a bad row count,
    // a short stream or corrupt coded data.
    int LoadDataFromStream(TAVStream* s) override;

    // Gives the table rows x 256 bytes of new storage (contents undefined). A count below
    // 0 or above MAX_ROWS, or a failed allocation, leaves the table empty; returns 0 or -1.
    int SetTableSize(int rows);
    // Address of row `row`; no range check. GetEntry(0) is the base of the whole table.
    unsigned char* GetEntry(int row) { return table + row * ROW_SIZE; }

    // 256 rows: row c, column l = the index nearest to colour c of pal scaled by l/256.
    void BuildLightPal(TAVPalette* pal);
    // 256 rows: row d, column s = the index nearest to a*colour(d) + b*colour(s).
    void BuildAphaTable(TAVPalette* pal, float a, float b);

    // Reads 256 rows of 256 bytes from the stream's position. 0, or -1 (table left empty)
    // when the stream ends early.
    int ImportPAL(TAVStream* s);
    // Reads the table part of a palette-plus-table file (after the first 1024 bytes).
    // -1 with the table unchanged when the file cannot be opened.
    int ImportPAL(const TAVString& path);

    unsigned char* table = nullptr;
    int32_t numRows = 0;

protected:
    TAVBlendTable8();
    ~TAVBlendTable8() override;
};

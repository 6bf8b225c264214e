// Export readers for raw images, PPM and PGM files, PAL palettes and blend tables.
#include "EngineFiles.h"
#include "ExportTypes.h"
#include "ImageToPicture.h"
#include "TAVBlendTable8.h"
#include "TAVImage.h"
#include "TAVPalette.h"

namespace tavimg {

namespace {

// Loads a serialised row image of any pixel format. It is converted with --palette for 8-bit data
// and --alpha for 32-bit data, giving one unnamed picture.
bool ReadRawImage(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    if (!LoadObject(in.path, img.get(), error)) return false;
    out.push_back({"", ImageToPicture(img.get(), in.palette, in.alpha)});
    return true;
}

bool ReadPpm(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    // The PPM is imported as 32-bit colour words, so no palette is passed and --alpha decides
    // whether the top byte is kept.
    if (img->ImportPPM(EnginePath(in.path), TAVFMT_RGB32) != 0) {
        error = "cannot open, or not a complete PPM file";
        return false;
    }
    out.push_back({"", ImageToPicture(img.get(), nullptr, in.alpha)});
    return true;
}

bool ReadPgm(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    // The PGM holds 8-bit indices, so alpha is forced off. The indices are shown through --palette
    // or the grey ramp.
    if (img->ImportPGM(EnginePath(in.path), TAVFMT_INDEX8, nullptr) != 0) {
        error = "cannot open, or not a complete PGM file";
        return false;
    }
    out.push_back({"", ImageToPicture(img.get(), in.palette, false)});
    return true;
}

// A palette as a 16 x 16 grid of 8 x 8 swatches, entry 0 top left, row by row.
bool ReadPal(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    if (pal->ImportPAL(EnginePath(in.path)) != 0) {
        error = "cannot open, or shorter than a PAL file (1024 bytes)";
        return false;
    }
    // The grid is 16 × 8 = 128 pixels square. Pixel x = 20, y = 9 lies in cell row 1, column 2, so
    // it shows entry 1 × 16 + 2 = 18.
    constexpr int cell = 8;
    Picture p;
    p.width = p.height = 16 * cell;
    p.palette = DisplayPalette(pal.get());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t index = uint8_t((y / cell) * 16 + x / cell);
            p.indices.push_back(index);
            // Every swatch is opaque; DisplayPalette has already dropped the top byte of each
            // colour word.
            p.argb.push_back(0xFF000000u | p.palette[index]);
        }
    out.push_back({"", std::move(p)});
    return true;
}

// A table as an image of 256 columns and one row per table row, each byte an index.
bool ReadTable(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVBlendTable8> table(TAVBlendTable8::Create());
    // LoadObject supplies the reason when the file cannot be read or is not a table.
    if (!LoadObject(in.path, table.get(), error)) return false;
    Picture p;
    p.width = TAVBlendTable8::ROW_SIZE;
    p.height = table->numRows;
    p.palette = DisplayPalette(in.palette);
    // The whole table is copied as numRows × ROW_SIZE bytes, one byte per pixel.
    p.indices.assign(table->table, table->table + size_t(table->numRows) * TAVBlendTable8::ROW_SIZE);
    // DisplayPalette always has 256 entries, so every byte value indexes a colour.
    for (uint8_t index : p.indices) p.argb.push_back(0xFF000000u | p.palette[index]);
    out.push_back({"", std::move(p)});
    return true;
}

}  // namespace

// Each entry pairs the --type name and the extensions used for guessing with its reader. The order
// here is the order these types appear in AllExportTypes.
std::vector<ExportType> RawExportTypes()
{
    return {
        {"img", {".img"}, "raw image (serialised, any pixel format)", ReadRawImage},
        {"ppm", {".ppm"}, "PPM interchange file (32-bit colour words)", ReadPpm},
        {"pgm", {".pgm"}, "PGM interchange file (8-bit indices)", ReadPgm},
        {"pal", {".pal"}, "PAL palette, shown as 16 x 16 swatches", ReadPal},
        {"tab", {".tab"}, "light, blend or remap table (serialised), one pixel per entry", ReadTable},
    };
}

}  // namespace tavimg

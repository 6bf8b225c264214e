/*
 * Codes one byte row as an in-memory GIF through giflib's callback I/O. EncodeRow writes a screen,
 * one image descriptor and the row through Append into a vector. DecodeRow reads them back through
 * Take, from a Reader that tracks its position. Every encode uses the shared grey colour map.
 */
#include "lz_gif_peer.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>

namespace gifpeer {

namespace {

// A grey ramp: giflib needs a 256-entry colour map for 8-bit pixels and LZW roots.
ColorMapObject* GreyMap()
{
    // Built on the first call and freed by GifFreeMapObject at program exit.
    static std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
        [] {
            GifColorType colours[256];
            for (int i = 0; i < 256; ++i) colours[i] = {GifByteType(i), GifByteType(i), GifByteType(i)};
            return GifMakeMapObject(256, colours);
        }(),
        &GifFreeMapObject);
    return map.get();
}

int Append(GifFileType* file, const GifByteType* bytes, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
    out->insert(out->end(), bytes, bytes + length);
    // Returning the full length tells giflib that every byte was written.
    return length;
}

struct Reader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

int Take(GifFileType* file, GifByteType* bytes, int length)
{
    auto* in = static_cast<Reader*>(file->UserData);
    // Near the end of the data, fewer bytes than asked are copied and the short count is returned.
    size_t n = std::min(size_t(length), in->bytes.size() - in->pos);
    std::memcpy(bytes, in->bytes.data() + in->pos, n);
    in->pos += n;
    return int(n);
}

}  // namespace

bool EncodeRow(std::span<const uint8_t> row, std::vector<uint8_t>& gif)
{
    // GIF widths are 16-bit, and an empty row has no width.
    if (row.empty() || row.size() > 65535) return false;
    gif.clear();
    int error = 0;
    GifFileType* file = EGifOpen(&gif, Append, &error);
    if (!file) return false;
    const int width = int(row.size());
    // giflib takes the pixels through a non-const pointer but only reads them.
    bool ok = EGifPutScreenDesc(file, width, 1, 8, 0, GreyMap()) == GIF_OK &&
              EGifPutImageDesc(file, 0, 0, width, 1, false, nullptr) == GIF_OK &&
              EGifPutLine(file, const_cast<GifPixelType*>(row.data()), width) == GIF_OK;
    // The file is closed even after a failed step, and success needs both the writes and the
    // close.
    return EGifCloseFile(file, &error) == GIF_OK && ok;
}

bool DecodeRow(std::span<const uint8_t> gif, std::span<uint8_t> row)
{
    Reader reader{gif};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, Take, &error);
    if (!file) return false;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    bool ok = DGifGetRecordType(file, &record) == GIF_OK && record == IMAGE_DESC_RECORD_TYPE &&
              DGifGetImageDesc(file) == GIF_OK && file->Image.Width == int(row.size()) &&
              file->Image.Height == 1 && DGifGetLine(file, row.data(), int(row.size())) == GIF_OK;
    return DGifCloseFile(file, &error) == GIF_OK && ok;
}

}  // namespace gifpeer

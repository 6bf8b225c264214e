/*
 * Decodes PNG data from a file or from memory into a PngPicture, and writes a PngPicture or raw
 * RGB bytes back out as a PNG file. Reading runs ReadPngFile, then ReadPngBytes, then Decode.
 * Decode drives libpng's low-level reader over a ByteSource through ReadBytes; OnError records
 * libpng's failures in an ErrorSink and jumps back into Decode. Palette images keep their indices
 * and RGB palette beside the ARGB words, while every other image is expanded to 8-bit B, G, R, A
 * bytes. Writing uses libpng's simplified png_image API: it writes to a temporary name and renames
 * that file onto the path, and a failed write removes its temporary file.
 */
#include "platform/PngFile.h"

#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavplat {

namespace {

// libpng reports errors through a callback that must not return: the message is kept
// and control goes back to the setjmp in Decode.
struct ErrorSink {
    // Stays empty when the failure did not come through OnError (a failed info allocation); Decode
    // then reports "out of memory".
    std::string message;
};

void OnError(png_structp png, png_const_charp message)
{
    static_cast<ErrorSink*>(png_get_error_ptr(png))->message = message;
    // png_longjmp does not return: Decode's setjmp branch frees both structs and hands back
    // sink.message.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop decoding.
void OnWarning(png_structp, png_const_charp) {}

// The bytes libpng reads from: a file's whole content, or a caller's buffer.
struct ByteSource {
    // Either the whole file read by ReadPngFile or the caller's span; it must outlive the Decode
    // call that reads it.
    std::span<const uint8_t> bytes;
    // Bytes already handed to libpng; ReadBytes keeps it at most bytes.size().
    size_t pos = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n)
{
    auto* src = static_cast<ByteSource*>(png_get_io_ptr(png));
    // Written as n > size - pos rather than pos + n > size, so the test cannot wrap; png_error
    // does not return, so the memcpy never reads past the end.
    if (n > src->bytes.size() - src->pos) png_error(png, "the file ends early");
    std::memcpy(out, src->bytes.data() + src->pos, n);
    src->pos += n;
}

// Everything libpng might jump over lives in `picture`, `rows` and `sink` (owned by the
// caller), so the longjmp skips no destructor in this frame.
bool Decode(ByteSource& source, PngPicture& picture, std::vector<png_bytep>& rows, ErrorSink& sink)
{
    // The sink becomes libpng's error pointer, which OnError fetches again with png_get_error_ptr.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    if (!png) {
        sink.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 the first time and nonzero when OnError jumps back from any later libpng
    // call in this function; if the info allocation fails, || skips setjmp.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (sink.message.empty()) sink.message = "out of memory";
        return false;
    }
    png_set_read_fn(png, &source, ReadBytes);
    // The signature ReadPngBytes already checked is read again here, because libpng is not told
    // those 8 bytes were consumed.
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // The product is taken in 64 bits, so a large width times a large height cannot wrap before
    // the comparison.
    if (w > PNG_MAX_SIDE || h > PNG_MAX_SIDE || uint64_t(w) * h > PNG_MAX_PIXELS)
        png_error(png, "image too large (at most 16384 pixels a side and 64 Mi pixels)");
    // Deflate expands at most 1032 times, so a file too short to hold its rows is refused
    // before the picture's memory is taken for them.
    const uint64_t rowBytes = (uint64_t(w) * png_get_channels(png, info) * png_get_bit_depth(png, info) + 7) / 8;
    // Each row also carries one filter byte. Example: 100 RGB pixels at 8 bits give rowBytes (2400
    // + 7) / 8 = 300, so each row needs 301 bytes; a 1000-byte file allows 1032 × 1000 + 4096 =
    // 1,036,096 bytes, which admits at most 3442 rows.
    if (uint64_t(h) * (rowBytes + 1) > 1032 * uint64_t(source.bytes.size()) + 4096)
        png_error(png, "the file is too short for the size its header gives");
    // Read before any transform, so it is the colour type stored in the file.
    const int colorType = png_get_color_type(png, info);
    picture.width = int(w);
    picture.height = int(h);

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_color_16p unused = nullptr;
        // The tRNS chunk of a palette image gives one alpha per palette entry; entries past
        // alphaCount stay opaque (0xFF below).
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &alphaCount, &unused);
        picture.palette.assign(size_t(count), 0);
        // 256 entries cover every value a byte index can hold; entries past the palette's count
        // stay opaque black.
        std::vector<uint32_t> withAlpha(256, 0xFF000000u);
        for (int i = 0; i < count; ++i) {
            // picture.palette keeps RGB without alpha, for example red 0x12, green 0x34, blue 0x56
            // give 0x123456.
            picture.palette[size_t(i)] = uint32_t(entries[i].red) << 16 | uint32_t(entries[i].green) << 8 | entries[i].blue;
            uint32_t a = i < alphaCount ? alpha[i] : 0xFF;
            withAlpha[size_t(i)] = a << 24 | picture.palette[size_t(i)];
        }
        png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each
        // With Adam7 interlacing, png_read_image runs every pass and delivers whole rows.
        png_set_interlace_handling(png);
        // The transforms set above take effect only once this call updates the info.
        png_read_update_info(png, info);
        picture.indices.assign(size_t(w) * h, 0);
        rows.resize(h);
        // Each row points straight into indices, w bytes long, since packing gives one byte per
        // pixel.
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = picture.indices.data() + size_t(y) * w;
        png_read_image(png, rows.data());
        picture.argb.resize(picture.indices.size());
        // An index past the palette's end is an error libpng already reports; the table
        // of 256 keeps the lookup inside bounds regardless.
        for (size_t i = 0; i < picture.indices.size(); ++i) picture.argb[i] = withAlpha[picture.indices[i]];
    } else {
        // Expands gray below 8 bits to 8 and turns a tRNS colour into an alpha channel.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        // Adds an opaque 0xFF alpha only where the image has no alpha channel, so every pixel ends
        // up 4 bytes.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);  // bytes B, G, R, A: the little-endian word 0xAARRGGBB
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        picture.argb.assign(size_t(w) * h, 0);
        rows.resize(h);
        // Rows point into argb, 4 bytes per pixel, so libpng writes the words directly.
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(picture.argb.data() + size_t(y) * w);
        png_read_image(png, rows.data());
    }
    // Reads the chunks after the image data; an error there still jumps to the setjmp above.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Distinct temporary names for several files written by one process.
std::atomic<unsigned> tempCounter{0};

}  // namespace

// Empties the picture first and checks the 8-byte signature before libpng is involved; on any
// failure the picture is left empty and `error` holds the reason.
bool ReadPngBytes(std::span<const uint8_t> bytes, PngPicture& picture, std::string& error)
{
    picture = PngPicture();
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    ByteSource source{bytes};
    std::vector<png_bytep> rows;
    ErrorSink sink;
    if (!Decode(source, picture, rows, sink)) {
        error = "damaged PNG: " + sink.message;
        // Decode may have filled part of the picture before failing, so it is emptied again.
        picture = PngPicture();
        return false;
    }
    return true;
}

bool ReadPngFile(const std::string& path, PngPicture& picture, std::string& error)
{
    picture = PngPicture();
    // Cleared so that the errno read after fread reflects this file's failures.
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A missing file gets a short message; any other failure carries the system's text.
        error = errno == ENOENT ? "no such file" : "cannot open: " + std::string(std::strerror(errno));
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    // Reads the whole file in 64 KiB chunks; the loop stops on end of file or on error, and ferror
    // tells the two apart.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        // On Linux, opening a directory for reading succeeds and the read then fails with EISDIR.
        error = readError == EISDIR ? "is a folder, not a file"
                                    : "cannot read: " + std::string(std::strerror(readError));
        return false;
    }
    // An empty or very short file fails the size check in ReadPngBytes as "not a PNG file".
    return ReadPngBytes(bytes, picture, error);
}

// Refuses a picture whose argb does not hold exactly width × height words; the file appears at
// `path` only through the final rename.
bool WritePngFile(const std::string& path, const PngPicture& picture, std::string& error)
{
    if (picture.width < 1 || picture.height < 1 ||
        picture.argb.size() != size_t(picture.width) * size_t(picture.height)) {
        error = "the image is empty; a PNG needs at least one pixel";
        return false;
    }
    // The simplified API needs the struct zero-filled apart from version, width, height and
    // format.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    std::vector<png_byte> bytes;
    std::vector<png_byte> colormap;
    const void* pixels = nullptr;
    png_int_32 stride = 0;

    // Written as a colormap image only when the index count matches the pixel count; otherwise the
    // ARGB words are written. The colormap carries RGB only, so palette alpha is not saved.
    if (picture.Indexed() && picture.indices.size() == picture.argb.size()) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = png_uint_32(std::min<size_t>(picture.palette.size(), 256));
        for (size_t i = 0; i < image.colormap_entries; ++i) {
            const uint32_t c = picture.palette[i];
            colormap.insert(colormap.end(), {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
        }
        pixels = picture.indices.data();
        // One index byte per pixel, so a row is width bytes.
        stride = picture.width;
    } else {
        bool opaque = true;
        // A single pixel whose alpha is not 0xFF makes the whole image RGBA.
        for (uint32_t c : picture.argb) opaque = opaque && (c >> 24) == 0xFF;
        image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
        const int channels = opaque ? 3 : 4;
        bytes.reserve(picture.argb.size() * size_t(channels));
        for (uint32_t c : picture.argb) {
            // Splits 0xAARRGGBB into R, G, B bytes, for example 0xFF123456 into 0x12, 0x34, 0x56.
            bytes.insert(bytes.end(), {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
            if (!opaque) bytes.push_back(png_byte(c >> 24));
        }
        pixels = bytes.data();
        // The stride counts 8-bit components, so here it equals bytes per row.
        stride = picture.width * channels;
    }

    // Beside the final file, so the rename stays inside one file system.
    const std::string temp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));
    // Flag 0 asks for no conversion to 8 bits; the colormap is passed only for the colormap
    // format.
    const bool written = png_image_write_to_file(&image, temp.c_str(), 0, pixels, stride,
                                                 colormap.empty() ? nullptr : colormap.data()) != 0;
    if (!written) {
        error = std::string("cannot write PNG: ") + image.message;
        // Releases libpng's internal state left by the failed write.
        png_image_free(&image);
        std::remove(temp.c_str());
        return false;
    }
    // On POSIX, rename replaces an existing file at `path` in one step, so readers see either the
    // old file or the whole new one.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Builds opaque ARGB words from the RGB bytes and hands them to WritePngFile, keeping only its
// success flag.
bool WritePngRgb(const std::string& path, std::span<const uint8_t> rgb, int width, int height)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.argb.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < picture.argb.size(); ++i)
        picture.argb[i] = 0xFF000000u | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    std::string error;
    return WritePngFile(path, picture, error);
}

}  // namespace tavplat

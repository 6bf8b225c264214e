/*
 * Reads and writes PNG files with libpng. ReadPng checks the 8-byte signature, and ReadPngFile
 * then decodes with libpng's setjmp error model: OnError saves the message in an ErrorSink and
 * jumps back. Palette PNGs keep their indices and an RGB palette, and each pixel also gets an ARGB
 * word that carries the tRNS alpha. Other colour types are expanded by libpng straight into the
 * ARGB words. WritePng uses libpng's simplified writer to produce a colour-mapped, RGB or RGBA
 * file at the temporary path of an OutputFile, and commits it only after the write succeeds.
 */
#include "PngFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <png.h>

#include "OutputFile.h"
#include "TAVImage.h"

namespace tavimg {

namespace {

// libpng reports errors through a callback that must not return: the message is kept
// and control goes back to the setjmp in ReadPngFile.
struct ErrorSink {
    // Stays empty when the failure did not come through OnError, which lets ReadPngFile tell an
    // allocation failure apart.
    std::string message;
};

// Receives libpng's own errors and the png_error raised for oversized images alike.
void OnError(png_structp png, png_const_charp message)
{
    static_cast<ErrorSink*>(png_get_error_ptr(png))->message = message;
    // Does not return: control resumes at the setjmp in ReadPngFile with a nonzero result.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop a read.
void OnWarning(png_structp, png_const_charp) {}

// Everything libpng might jump over lives in `picture`, `rows` and `sink` (owned by the
// caller), so the longjmp skips no destructor in this frame.
bool ReadPngFile(FILE* file, Picture& picture, std::vector<png_bytep>& rows, ErrorSink& sink)
{
    // The sink is registered as the error pointer, which OnError reads back.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
    if (!png) {
        sink.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // This point is reached twice: once normally when setjmp returns 0, and again after any libpng
    // error, when it returns nonzero and the structs are released.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        // An empty message here means info creation failed rather than a libpng error.
        if (sink.message.empty()) sink.message = "out of memory";
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Each side is clamped to 1<<30 before the int cast so a huge value cannot turn negative; e.g.
    // a width of 3000000000 is checked as 1073741824 and still fails. The 4 is the size of one
    // ARGB word.
    if (!TAVImage::SizeInBounds(int(std::min<png_uint_32>(w, 1u << 30)), int(std::min<png_uint_32>(h, 1u << 30)), 4))
        png_error(png, "image too large for the engine");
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
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &alphaCount, &unused);
        picture.palette.assign(size_t(count), 0);
        // The 256 slots default to opaque black, so any byte index can be looked up.
        std::vector<uint32_t> withAlpha(256, 0xFF000000u);
        for (int i = 0; i < count; ++i) {
            picture.palette[size_t(i)] = uint32_t(entries[i].red) << 16 | uint32_t(entries[i].green) << 8 | entries[i].blue;
            uint32_t a = i < alphaCount ? alpha[i] : 0xFF;
            withAlpha[size_t(i)] = a << 24 | picture.palette[size_t(i)];
        }
        png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // After packing, each pixel is one byte, so each row is `w` bytes. The row pointers point
        // into `indices`, and libpng decodes into them directly.
        picture.indices.assign(size_t(w) * h, 0);
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = picture.indices.data() + size_t(y) * w;
        png_read_image(png, rows.data());
        picture.argb.resize(picture.indices.size());
        // An index past the palette's end is an error libpng already reports; the table
        // of 256 keeps the lookup inside bounds regardless.
        for (size_t i = 0; i < picture.indices.size(); ++i) picture.argb[i] = withAlpha[picture.indices[i]];
    } else {
        // These transforms expand low bit depths and tRNS, cut 16-bit samples to 8, widen grey to
        // RGB and add an opaque alpha where there is none. Every non-palette type then ends up as
        // four bytes per pixel.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);  // bytes B, G, R, A: the little-endian word 0xAARRGGBB
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        picture.argb.assign(size_t(w) * h, 0);
        rows.resize(h);
        // Each row pointer addresses `w` ARGB words as 4*w bytes.
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(picture.argb.data() + size_t(y) * w);
        png_read_image(png, rows.data());
    }
    // Trailing chunks are read too; an error in them still jumps back to the setjmp.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const std::filesystem::path& path, Picture& picture, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open";
        return false;
    }
    unsigned char signature[8] = {};
    // A file shorter than eight bytes counts as not a PNG.
    const bool isPng = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    // The stream goes back to the start because libpng is not told that the signature was already
    // read.
    std::rewind(file);
    // The picture is reset before reading, and again on failure, so a failed read never leaves
    // partial data.
    picture = Picture();
    std::vector<png_bytep> rows;
    ErrorSink sink;
    // When the signature check fails, libpng is never called.
    const bool ok = isPng && ReadPngFile(file, picture, rows, sink);
    std::fclose(file);
    if (!ok) {
        error = isPng ? "damaged PNG: " + sink.message : "not a PNG file";
        picture = Picture();
    }
    return ok;
}

bool WritePng(const std::filesystem::path& path, const Picture& picture, std::string& error)
{
    // A width or height below 1 is refused before any libpng call.
    if (picture.width < 1 || picture.height < 1) {
        error = "the image is empty; a PNG needs at least one pixel";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    std::vector<png_byte> bytes;
    std::vector<png_byte> colormap;
    const void* pixels = nullptr;
    png_int_32 stride = 0;

    // The indices must cover every pixel; otherwise the true-colour path is used.
    if (picture.Indexed() && picture.indices.size() == picture.argb.size()) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        // At most 256 entries are written, even if the palette is longer.
        image.colormap_entries = png_uint_32(std::min<size_t>(picture.palette.size(), 256));
        for (size_t i = 0; i < image.colormap_entries; ++i) {
            const uint32_t c = picture.palette[i];
            // The colour map holds RGB triplets only, so pixel alpha is not written on this path.
            colormap.insert(colormap.end(), {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
        }
        pixels = picture.indices.data();
        stride = picture.width;
    } else {
        bool opaque = true;
        // The picture is opaque only if every pixel has alpha 0xFF; one other value selects RGBA.
        for (uint32_t c : picture.argb) opaque = opaque && (c >> 24) == 0xFF;
        image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
        const int channels = opaque ? 3 : 4;
        bytes.reserve(picture.argb.size() * size_t(channels));
        for (uint32_t c : picture.argb) {
            // Bytes go out as R, G, B and then A when needed, with rows packed tightly at `width *
            // channels` bytes.
            bytes.insert(bytes.end(), {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
            if (!opaque) bytes.push_back(png_byte(c >> 24));
        }
        pixels = bytes.data();
        stride = picture.width * channels;
    }

    tavtool::OutputFile out(path);
    if (!png_image_write_to_file(&image, out.TempPath().c_str(), 0, pixels, stride,
                                 colormap.empty() ? nullptr : colormap.data())) {
        error = std::string("cannot write PNG: ") + image.message;
        // After a failed write, png_image_free releases libpng's internal state.
        png_image_free(&image);
        return false;
    }
    return out.Commit(error);
}

}  // namespace tavimg

// Arbitrary bytes as a PNG file for the image tool and the screenshots' reader: every
// colour type, bit depth, interlacing and chunk damage libpng can meet. Beyond sanitizer
// reports it checks that an accepted picture is consistent: its size within the bounds,
// one colour word per pixel, and for indexed pictures one index per pixel whose colour is
// the palette's.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavplat::PngPicture picture;
    std::string error;
    if (!tavplat::ReadPngBytes(std::span<const uint8_t>(data, size), picture, error)) {
        if (error.empty() || picture.width != 0 || !picture.argb.empty()) std::abort();
        return 0;
    }
    if (picture.width < 1 || picture.height < 1 || uint32_t(picture.width) > tavplat::PNG_MAX_SIDE ||
        uint32_t(picture.height) > tavplat::PNG_MAX_SIDE ||
        picture.argb.size() != size_t(picture.width) * size_t(picture.height))
        std::abort();
    if (picture.Indexed()) {
        if (picture.indices.size() != picture.argb.size() || picture.palette.size() > 256) std::abort();
        for (size_t i = 0; i < picture.indices.size(); ++i) {
            const uint8_t index = picture.indices[i];
            if (index < picture.palette.size() && (picture.argb[i] & 0xFFFFFF) != picture.palette[index]) std::abort();
        }
    }
    return 0;
}

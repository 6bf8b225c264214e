// Small fixtures for the run-length image, image set and font tests: owning handles for
// engine objects, raw images built from pixel lists, and a stream over bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "TAVByteStream.h"
#include "TAVImage.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"

namespace rletest {


// A raw image of the given size and format whose pixels are `values` row by row (native
// values: indices for 8 bits, words for 12/15/16).
inline TAVRowImage* MakeRaw(int w, int h, int format, const std::vector<uint32_t>& values)
{
    TAVRowImage* img = TAVRowImage::Create();
    img->Reset(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = values[size_t(y) * size_t(w) + size_t(x)];
            void* at = img->LockData(x, y);
            if (img->bytesPerPixel == 1) *static_cast<uint8_t*>(at) = uint8_t(v);
            if (img->bytesPerPixel == 2) *static_cast<uint16_t*>(at) = uint16_t(v);
            if (img->bytesPerPixel == 4) *static_cast<uint32_t*>(at) = v;
        }
    return img;
}

// Native value of pixel (x, y) of an 8- or 16-bit raw image.
inline uint32_t Native(TAVRowImage* img, int x, int y)
{
    const void* at = img->LockData(x, y);
    if (img->bytesPerPixel == 1) return *static_cast<const uint8_t*>(at);
    if (img->bytesPerPixel == 2) return *static_cast<const uint16_t*>(at);
    return *static_cast<const uint32_t*>(at);
}

// All pixels of an image, row by row, as native values.
inline std::vector<uint32_t> Pixels(TAVRowImage* img)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) out.push_back(Native(img, x, y));
    return out;
}

// The run data of an RLE image as 32-bit words (it is always a multiple of 4 bytes).
inline std::vector<uint32_t> RunWords(const TAVRLEImage* img)
{
    std::vector<uint32_t> words(size_t(img->dataSize) / 4);
    if (!words.empty()) std::memcpy(words.data(), img->data, words.size() * 4);
    return words;
}

// Bytes of a serialised run-length image whose run data is stored uncoded (method 0),
// so that tests can hand the loader any run data they like.
inline std::vector<unsigned char> SerialisedRLE(int32_t w, int32_t h, int32_t format, uint32_t key,
                                                const std::vector<uint32_t>& runWords)
{
    std::vector<int32_t> words = {w, h, format, int32_t(key), int32_t(runWords.size() * 4), 0};
    for (uint32_t v : runWords) words.push_back(int32_t(v));
    std::vector<unsigned char> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

}  // namespace rletest

// Animated GIF files (GIF89a): the header, the screen size and a looping extension when
// opened, one image per frame, the trailer when closed.
//
// Images are LZW coded by the engine's LZ coder: its blocks are GIF's code stream as they
// stand (byte 0 is the root width, 8, which a GIF image gives as its minimum code size;
// codes are packed least-significant bit first and grow from 9 to 12 bits as GIF's do,
// with END written at the width a GIF decoder reads it at). The writer only cuts the codes
// into GIF's data sub-blocks of at most 255 bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "TAVLZCodec.h"
#include "TAVRef.h"

// One image of the animation: a rectangle of the picture with its own colour table.
struct GifImage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> table;  // 1 to 256 RGB colour words (red in bits 16-23)
    std::vector<uint8_t> codes;   // an LZ block of the rectangle's indices, row by row
    uint16_t delay = 0;           // centiseconds until the next image
};

class GifWriter {
public:
    GifWriter();
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Creates the file. False (with Error) when it cannot be created.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // Writes the header of a width x height animation that loops forever; once, before
    // the first image.
    bool WriteScreen(int width, int height);

    // LZ codes `indices` (one byte per pixel) into `image.codes`.
    bool Encode(std::span<const uint8_t> indices, GifImage& image);

    // Appends one image, shown without disposal so that the next image, which may cover
    // only the part that changed, is drawn over it. False once a write has failed.
    bool Write(const GifImage& image);

    // Writes the trailer and closes the file. False (with Error) when any write failed;
    // the incomplete file is then removed.
    bool Close();
    // Closes and removes the file.
    void Abandon();

    const std::string& Error() const { return error_; }

private:
    void Put(const void* bytes, size_t n);
    void PutByte(uint8_t b) { Put(&b, 1); }
    void PutWord(uint16_t w);

    FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    bool failed_ = false;
    TAVRef<TAVLZEncoder> encoder_;
    std::vector<uint8_t> buffer_;
};

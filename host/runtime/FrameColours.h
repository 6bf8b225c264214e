// The colours of one recorded frame as a colour table of at most 256 entries, and the
// frame's pixels as indices into it.
//
// The screen is 5-6-5 but shows an 8-bit palettised canvas, so a frame nearly always holds
// 256 colours or fewer: the table then holds exactly those colours, in the order they
// first appear. A frame with more colours gets the 256 colours of a median cut of its
// colour histogram, and each pixel the table entry nearest to its colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class FrameColours {
public:
    static constexpr int MAX_COLOURS = 256;

    // Indexes the width x height pixels at `pixels` (5-6-5, `stride` pixels from one row
    // to the next). Returns true when every colour is kept exactly.
    bool Index(const uint16_t* pixels, int width, int height, int stride);

    // RGB colour words (red in bits 16-23, channels widened as in screenshots), 1 to 256
    // entries after Index.
    const std::vector<uint32_t>& Table() const { return table_; }
    // One table index per pixel, row by row.
    const std::vector<uint8_t>& Indices() const { return indices_; }

private:
    struct Colour {
        uint16_t pixel;  // 5-6-5
        uint32_t rgb;    // its colour word
        uint32_t count;
    };

    // The median cut and the nearest-entry mapping of a frame with too many colours.
    void Quantise(const uint16_t* pixels, int width, int height, int stride);
    void SplitIntoBoxes(std::vector<Colour>& colours, std::vector<std::pair<std::size_t, std::size_t>>& boxes) const;

    // Per 5-6-5 value: the frame number it was last seen in (upper 24 bits) and its table
    // index (lower 8 bits), so that no table needs clearing between frames.
    std::vector<uint32_t> seen_;
    uint32_t frame_ = 0;
    std::vector<uint32_t> table_;
    std::vector<uint8_t> indices_;
};

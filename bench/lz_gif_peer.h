// The peer side of the LZ codec benchmark: giflib's LZW coder doing the same job as ours
// (8-bit roots, one independent block), behind a small interface so that giflib's header
// is included by one source file only.
//
// A block is coded as a GIF of one image, one row wide with 256 colours, written to and
// read back from memory through giflib's custom output and input functions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gifpeer {

// Replaces `gif` with a one-row GIF of `row` (at most 65535 bytes). False on a giflib error.
bool EncodeRow(std::span<const uint8_t> row, std::vector<uint8_t>& gif);

// Decodes the row of a GIF made by EncodeRow into `row`, whose size must be the row's
// width. False on a giflib error or a different width.
bool DecodeRow(std::span<const uint8_t> gif, std::span<uint8_t> row);

}  // namespace gifpeer

// A shared 256-entry palette for several pictures, computed with libimagequant, with
// chosen entries kept fixed at their indices.
#pragma once

#include <string>
#include <vector>

#include "Picture.h"

namespace tavtool {
class Progress;
}

namespace tavimg {

struct FixedEntry {
    int index;
    uint32_t rgb;
};

// Builds `palette` (256 colour words): the fixed entries at their indices, and up to
// `colors` entries in all, the free ones chosen for the opaque pixels of every picture
// (transparent pixels are left out). Indices past `colors` that no fixed entry takes
// are black. False with `error` set when the quantiser fails. `progress`, when given,
// follows the counting of the colours and the quantiser's work.
bool QuantizePalette(const std::vector<Picture>& pictures, int colors, const std::vector<FixedEntry>& fixed,
                     std::vector<uint32_t>& palette, std::string& error, tavtool::Progress* progress = nullptr);

}  // namespace tavimg

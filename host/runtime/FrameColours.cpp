#include "FrameColours.h"

#include <algorithm>
#include <array>

#include "platform/Display.h"

namespace {

constexpr int PIXEL_VALUES = 1 << 16;
// The frame number lives above the 8 index bits of a `seen_` entry.
constexpr uint32_t FRAME_LIMIT = 1u << 24;

// The 8-bit value of channel `c` (0 red, 1 green, 2 blue) of an RGB word.
int Channel(uint32_t rgb, int c)
{
    return int(rgb >> (16 - 8 * c)) & 0xFF;
}

// A box of the median cut: a run of the colour list, and its widest channel.
struct Box {
    size_t begin, end;
    int channel = 0;  // the channel with the largest spread
    int spread = 0;   // that spread in 8-bit steps; 0 when the box holds one colour
};

}  // namespace

bool FrameColours::Index(const uint16_t* pixels, int width, int height, int stride)
{
    // The table is made with the first frame, so that a host that never records does not
    // hold it.
    if (seen_.empty()) seen_.assign(PIXEL_VALUES, 0);
    table_.clear();
    indices_.resize(size_t(width) * size_t(height));
    if (++frame_ == FRAME_LIMIT) {
        std::fill(seen_.begin(), seen_.end(), 0);
        frame_ = 1;
    }
    const uint32_t tag = frame_ << 8;
    uint8_t* out = indices_.data();
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            const uint16_t p = row[x];
            uint32_t entry = seen_[p];
            if ((entry & ~0xFFu) != tag) {
                if (table_.size() == MAX_COLOURS) {
                    Quantise(pixels, width, height, stride);
                    return false;
                }
                entry = tag | uint32_t(table_.size());
                seen_[p] = entry;
                table_.push_back(tavplat::RgbOf565(p));
            }
            *out++ = uint8_t(entry);
        }
    }
    return true;
}

void FrameColours::Quantise(const uint16_t* pixels, int width, int height, int stride)
{
    // The histogram, then the list of the colours present.
    std::vector<uint32_t> counts(PIXEL_VALUES, 0);
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x) ++counts[row[x]];
    }
    std::vector<Colour> colours;
    for (int v = 0; v < PIXEL_VALUES; ++v)
        if (counts[size_t(v)] != 0) colours.push_back({uint16_t(v), tavplat::RgbOf565(uint16_t(v)), counts[size_t(v)]});

    std::vector<std::pair<size_t, size_t>> boxes;
    SplitIntoBoxes(colours, boxes);

    // Each box gives the table the mean of its colours, weighted by their pixel counts.
    table_.clear();
    for (const auto& [begin, end] : boxes) {
        uint64_t sum[3] = {0, 0, 0}, total = 0;
        for (size_t i = begin; i < end; ++i) {
            const uint32_t rgb = colours[i].rgb;
            for (int c = 0; c < 3; ++c) sum[c] += uint64_t(Channel(rgb, c)) * colours[i].count;
            total += colours[i].count;
        }
        uint32_t mean = 0;
        for (int c = 0; c < 3; ++c) mean = mean << 8 | uint32_t((sum[c] + total / 2) / total);
        table_.push_back(mean);
    }

    // A colour alone in its box is its entry exactly; the others take the nearest entry
    // of the whole table, which need not be their own box's mean. The search runs outwards
    // from the entries of the nearest green (the channel with the most steps) and stops on
    // each side once the green difference alone exceeds the best distance found.
    std::vector<uint32_t> byGreen(table_.size());
    for (size_t t = 0; t < byGreen.size(); ++t) byGreen[t] = uint32_t(t);
    std::sort(byGreen.begin(), byGreen.end(), [&](uint32_t a, uint32_t b) {
        return Channel(table_[a], 1) < Channel(table_[b], 1);
    });
    auto distance = [&](uint32_t rgb, uint32_t entry) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = Channel(rgb, c) - Channel(table_[entry], c);
            d += diff * diff;
        }
        return d;
    };
    const uint32_t tag = frame_ << 8;
    for (size_t b = 0; b < boxes.size(); ++b) {
        const auto [begin, end] = boxes[b];
        for (size_t i = begin; i < end; ++i) {
            uint32_t best = uint32_t(b);
            if (end - begin > 1) {
                const uint32_t rgb = colours[i].rgb;
                const int green = Channel(rgb, 1);
                int bestDistance = distance(rgb, best);
                const auto start = std::lower_bound(byGreen.begin(), byGreen.end(), green, [&](uint32_t e, int g) {
                    return Channel(table_[e], 1) < g;
                });
                for (auto up = start; up != byGreen.end(); ++up) {
                    const int dg = Channel(table_[*up], 1) - green;
                    if (dg * dg >= bestDistance) break;
                    const int d = distance(rgb, *up);
                    if (d < bestDistance || (d == bestDistance && *up < best)) bestDistance = d, best = *up;
                }
                for (auto down = start; down != byGreen.begin();) {
                    --down;
                    const int dg = green - Channel(table_[*down], 1);
                    if (dg * dg >= bestDistance) break;
                    const int d = distance(rgb, *down);
                    if (d < bestDistance || (d == bestDistance && *down < best)) bestDistance = d, best = *down;
                }
            }
            seen_[colours[i].pixel] = tag | best;
        }
    }

    uint8_t* out = indices_.data();
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x) *out++ = uint8_t(seen_[row[x]]);
    }
}

// Splits the colour list into at most 256 boxes: each step halves the box whose colours
// spread furthest along one channel, at the pixel-weighted median of that channel, so
// that common colours get boxes of their own. With 257 colours, 255 of them stay exact.
void FrameColours::SplitIntoBoxes(std::vector<Colour>& colours,
                                  std::vector<std::pair<size_t, size_t>>& result) const
{
    auto measure = [&](size_t begin, size_t end) {
        Box box{begin, end};
        std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
        for (size_t i = begin; i < end; ++i) {
            const uint32_t rgb = colours[i].rgb;
            for (int c = 0; c < 3; ++c) {
                lo[size_t(c)] = std::min(lo[size_t(c)], Channel(rgb, c));
                hi[size_t(c)] = std::max(hi[size_t(c)], Channel(rgb, c));
            }
        }
        for (int c = 0; c < 3; ++c) {
            if (hi[size_t(c)] - lo[size_t(c)] > box.spread) {
                box.spread = hi[size_t(c)] - lo[size_t(c)];
                box.channel = c;
            }
        }
        return box;
    };

    std::vector<Box> boxes{measure(0, colours.size())};
    std::vector<Colour> sorted;
    while (boxes.size() < size_t(MAX_COLOURS)) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.spread < b.spread; });
        if (widest->spread == 0) break;  // every box holds one colour
        const Box box = *widest;
        const int c = box.channel;
        // A counting sort by the channel's value: linear, and stable, so equal values keep
        // the order they had.
        std::array<size_t, 257> start{};
        for (size_t i = box.begin; i < box.end; ++i) ++start[size_t(Channel(colours[i].rgb, c)) + 1];
        for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
        sorted.resize(box.end - box.begin);
        for (size_t i = box.begin; i < box.end; ++i) sorted[start[size_t(Channel(colours[i].rgb, c))]++] = colours[i];
        std::copy(sorted.begin(), sorted.end(), colours.begin() + std::ptrdiff_t(box.begin));
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
        // The first colour past half the pixels starts the upper box; both keep at least
        // one colour.
        size_t split = box.begin + 1;
        uint64_t below = colours[box.begin].count;
        while (split < box.end - 1 && below * 2 < total) below += colours[split++].count;
        *widest = measure(box.begin, split);
        boxes.push_back(measure(split, box.end));
    }

    result.clear();
    for (const Box& box : boxes) result.emplace_back(box.begin, box.end);
}

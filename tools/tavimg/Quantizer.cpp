#include "Quantizer.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include <libimagequant.h>

#include "Progress.h"

namespace tavimg {

namespace {

struct AttrFree {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct HistogramFree {
    void operator()(liq_histogram* h) const { liq_histogram_destroy(h); }
};
struct ResultFree {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

// The quantiser reports its own percentage; it is shown as the second half of the work.
int OnQuantiserProgress(float percent, void* user)
{
    static_cast<tavtool::Progress*>(user)->Update(50.0 + percent / 2, 100.0);
    return 1;  // go on
}

}  // namespace

bool QuantizePalette(const std::vector<Picture>& pictures, int colors, const std::vector<FixedEntry>& fixed,
                     std::vector<uint32_t>& palette, std::string& error, tavtool::Progress* progress)
{
    palette.assign(256, 0);
    std::vector<bool> taken(256, false);
    for (const FixedEntry& f : fixed) {
        palette[size_t(f.index)] = f.rgb & 0xFFFFFF;
        taken[size_t(f.index)] = true;
    }

    // One histogram of the opaque colours of all pictures, so the palette serves them all.
    std::unordered_map<uint32_t, unsigned> counts;
    double pixels = 0, counted = 0;
    for (const Picture& p : pictures) pixels += double(p.argb.size());
    for (const Picture& p : pictures) {
        // Counting is the first half of the work; a row at a time keeps the checks cheap.
        for (size_t row = 0; row < size_t(p.height); ++row) {
            if (progress) progress->Update(counted / 2, pixels);
            for (size_t i = row * size_t(p.width); i < (row + 1) * size_t(p.width); ++i)
                if (!IsTransparent(p.argb[i])) ++counts[p.argb[i] & 0xFFFFFF];
            counted += p.width;
        }
    }

    const int freeSlots = colors - int(fixed.size());
    if (counts.empty() || freeSlots <= 0) return true;

    std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), std::min(colors, 256)) != LIQ_OK ||
        liq_set_quality(attr.get(), 0, 100) != LIQ_OK) {
        error = "the quantiser cannot start";
        return false;
    }
    if (progress) liq_attr_set_progress_callback(attr.get(), OnQuantiserProgress, progress);
    std::unique_ptr<liq_histogram, HistogramFree> hist(liq_histogram_create(attr.get()));
    std::vector<liq_histogram_entry> entries;
    entries.reserve(counts.size());
    for (auto [rgb, n] : counts)
        entries.push_back({{(unsigned char)(rgb >> 16), (unsigned char)(rgb >> 8), (unsigned char)rgb, 255}, n});
    // The fixed colours are part of the palette the quantiser plans around, so it spends
    // no free entry on a colour a fixed one already gives.
    bool ok = liq_histogram_add_colors(hist.get(), attr.get(), entries.data(), int(entries.size()), 0) == LIQ_OK;
    for (const FixedEntry& f : fixed)
        ok = ok && liq_histogram_add_fixed_color(hist.get(), {(unsigned char)(f.rgb >> 16), (unsigned char)(f.rgb >> 8),
                                                              (unsigned char)f.rgb, 255}, 0) == LIQ_OK;
    liq_result* raw = nullptr;
    if (!ok || liq_histogram_quantize(hist.get(), attr.get(), &raw) != LIQ_OK) {
        error = "the quantiser failed";
        return false;
    }
    std::unique_ptr<liq_result, ResultFree> result(raw);
    const liq_palette* found = liq_get_palette(result.get());

    // The quantiser's palette holds each fixed colour too: those copies are dropped once
    // each, and the other colours fill the free indices in order.
    std::vector<uint32_t> remainingFixed;
    for (const FixedEntry& f : fixed) remainingFixed.push_back(f.rgb & 0xFFFFFF);
    int next = 0;
    int placed = 0;
    for (unsigned i = 0; i < found->count && placed < freeSlots; ++i) {
        const liq_color& c = found->entries[i];
        const uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        auto dup = std::find(remainingFixed.begin(), remainingFixed.end(), rgb);
        if (dup != remainingFixed.end()) {
            remainingFixed.erase(dup);
            continue;
        }
        while (next < 256 && taken[size_t(next)]) ++next;
        if (next >= 256) break;
        palette[size_t(next)] = rgb;
        taken[size_t(next)] = true;
        ++placed;
    }
    return true;
}

}  // namespace tavimg

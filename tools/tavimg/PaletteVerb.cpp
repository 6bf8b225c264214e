// tavimg palette: a PAL palette from an indexed PNG, or one palette computed for any
// number of PNGs with chosen entries kept fixed.
#include <sstream>

#include "EngineFiles.h"
#include "PictureToImage.h"
#include "Progress.h"
#include "Quantizer.h"
#include "TAVPalette.h"
#include "Verbs.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// "I=RRGGBB" for --fixed.
bool ParseFixed(const std::string& text, FixedEntry& entry)
{
    // Splits at the first '='. For example, "3=FF0000" gives index 3 and the colour parsed by
    // ParseColor. The index must be 0 to 255.
    const size_t eq = text.find('=');
    return eq != std::string::npos && tavtool::ParseInt(text.substr(0, eq), 0, 255, entry.index) &&
           ParseColor(text.substr(eq + 1), entry.rgb);
}

// "A-B,C,..." for --keep: indices and inclusive ranges.
bool ParseRanges(const std::string& text, std::vector<int>& indices)
{
    // For example, "0-3,255" yields 0, 1, 2, 3 and 255. A range written backwards, such as "5-2",
    // is rejected. Repeated indices are kept here and removed later by setFixed.
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t dash = part.find('-');
        int first = 0, last = 0;
        if (dash == std::string::npos) {
            if (!tavtool::ParseInt(part, 0, 255, first)) return false;
            last = first;
        } else if (!tavtool::ParseInt(part.substr(0, dash), 0, 255, first) ||
                   !tavtool::ParseInt(part.substr(dash + 1), 0, 255, last) || last < first) {
            return false;
        }
        for (int i = first; i <= last; ++i) indices.push_back(i);
    }
    // Text that yields no index at all counts as a failure.
    return !indices.empty();
}

// Gathers the fixed entries and reads every input PNG. It then takes an indexed PNG's own palette
// or computes one, and writes it as PAL or as serialised data.
int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    int colors = 256;
    if (args.Has("colors") && !tavtool::ParseInt(args.Value("colors"), 1, 256, colors))
        return report.Usage("palette", "--colors must be 1 to 256");

    // Fixed entries: --keep takes entries of the --keep-from palette, --fixed sets single
    // ones (given later, it wins).
    std::vector<FixedEntry> fixed;
    auto setFixed = [&fixed](FixedEntry e) {
        // Any earlier entry for the same index is removed first, so the last one set wins. Since
        // --keep is applied before --fixed, a --fixed value overrides a kept entry.
        std::erase_if(fixed, [&](const FixedEntry& f) { return f.index == e.index; });
        fixed.push_back(e);
    };
    // An error when exactly one of the pair is given.
    if (args.Has("keep") != args.Has("keep-from"))
        return report.Usage("palette", "--keep and --keep-from go together");
    if (args.Has("keep")) {
        std::vector<int> indices;
        if (!ParseRanges(args.Value("keep"), indices))
            return report.Usage("palette", "--keep wants indices and ranges like 0-15,255");
        std::string error;
        TAVRef<TAVPalette> from = LoadPaletteFile(args.Value("keep-from"), error);
        if (!from) return report.Fail(args.Value("keep-from"), error);
        for (int i : indices) {
            // An index beyond the source palette's entry count fails instead of being skipped. The
            // top byte of each kept colour is dropped.
            if (i >= from->numColors) return report.Fail(args.Value("keep-from"), "has no entry " + std::to_string(i));
            setFixed({i, from->colors[i] & 0xFFFFFF});
        }
    }
    // All options are scanned in command-line order so that every repeated --fixed is seen.
    for (const auto& option : args.options) {
        if (option.name != "fixed") continue;
        FixedEntry e{};
        if (!ParseFixed(option.value, e)) return report.Usage("palette", "--fixed wants INDEX=RRGGBB, not '" + option.value + "'");
        setFixed(e);
    }
    // Counted after duplicates are removed, so an index given twice counts once.
    if (int(fixed.size()) > colors) return report.Usage("palette", "more fixed entries than --colors");

    // positional[0] is the output; the inputs follow it, and at least one is required.
    std::vector<Picture> pictures(args.positional.size() - 1);
    for (size_t i = 1; i < args.positional.size(); ++i) {
        Step step = ReadInputPng(args.positional[i], pictures[i - 1], report);
        if (!step.ok()) return step.exitCode;
    }

    TAVRef<TAVPalette> pal(TAVPalette::Create());
    // The PNG's own palette is taken only when none of the four options asks for more.
    const bool takeIndexed = pictures.size() == 1 && pictures[0].Indexed() && !args.Has("quantize") &&
                             !args.Has("colors") && fixed.empty();
    if (takeIndexed) {
        // The PNG's own palette, padded with black to the 256 entries of a PAL file.
        for (int i = 0; i < 256; ++i)
            pal->colors[i] = size_t(i) < pictures[0].palette.size() ? pictures[0].palette[size_t(i)] : 0;
    } else {
        std::vector<uint32_t> colorsOut;
        std::string error;
        tavtool::Progress progress(report.Tool(), "computing the palette");
        if (!QuantizePalette(pictures, colors, fixed, colorsOut, error, &progress))
            return report.Fail(args.positional[0], error);
        for (int i = 0; i < 256; ++i) pal->colors[i] = colorsOut[size_t(i)];
    }

    std::string error;
    const bool serialised = args.Has("serialised");
    // Both forms are written through a temporary file, so a failed write leaves no partial palette
    // file.
    const bool written = serialised ? SaveObject(args.positional[0], pal.get(), error)
                                    : WriteThroughStream(args.positional[0], [&](TAVStream* s) { return pal->ExportPAL(s); }, error);
    if (!written) return report.Fail(args.positional[0], error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb PaletteVerb()
{
    // Takes at least two positional arguments: the output palette, then one or more input PNGs.
    return {"palette", "OUT.pal IN.png...", "make a 256-colour palette from PNGs",
            "With one indexed PNG (and none of --quantize, --colors, --fixed, --keep) its own\n"
            "palette is taken, padded with black. Otherwise one palette is computed for the\n"
            "opaque pixels of all the PNGs together with libimagequant; fixed entries keep their\n"
            "index and colour and the computed colours fill the other indices in order.",
            {{"colors", "N", "entries to use in all, fixed ones included (default 256); the rest are black"},
             {"fixed", "I=RRGGBB", "keep entry I as this colour (repeatable)"},
             {"keep-from", "PAL", "palette (PAL file or indexed PNG) whose --keep entries are kept"},
             {"keep", "RANGES", "entries of --keep-from to keep, e.g. 0-9,246-255"},
             {"quantize", "", "compute a palette even for a single indexed PNG"},
             {"serialised", "", "write the engine's serialised palette (count and colours) instead of PAL"}},
            2, -1, Run};
}

}  // namespace tavimg

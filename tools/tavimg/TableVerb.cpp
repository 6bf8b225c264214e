// tavimg table: a light or blend table for a palette, as the engine's serialised table
// (.Tab) or as a palette-plus-table PAL file.
#include <cmath>
#include <cstdlib>

#include "EngineFiles.h"
#include "TAVBlendTable8.h"
#include "TAVPalette.h"
#include "TAVStream.h"
#include "Verbs.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// "A,B" for --blend: destination and source weights, finite numbers (a NaN or infinite
// weight would make every entry of the table meaningless).
bool ParseWeights(const std::string& text, float& a, float& b)
{
    // strtof skips leading spaces and stops at the first character it cannot use; end marks where
    // it stopped.
    const char* start = text.c_str();
    char* end = nullptr;
    a = std::strtof(start, &end);
    // A must be followed directly by a comma. "0.5,0.5" gives a = 0.5, while "0.5" alone fails
    // here because end points at the terminator.
    if (end == start || *end != ',') return false;
    start = end + 1;
    b = std::strtof(start, &end);
    // B must run to the end of the text, so "0.5,0.5x" fails.
    return end != start && *end == 0 && std::isfinite(a) && std::isfinite(b);
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const bool light = args.Has("light");
    float a = 0, b = 0;
    // Giving both flags, or neither, is a usage error.
    if (light == args.Has("blend")) return report.Usage("table", "give exactly one of --light and --blend");
    if (!light && !ParseWeights(args.Value("blend"), a, b))
        return report.Usage("table", "--blend wants two finite weights A,B such as 0.5,0.5, not '" + args.Value("blend") + "'");
    // This is checked here because PaletteOption succeeds with a null palette when the option is
    // absent.
    if (!args.Has("palette")) return report.Usage("table", "--palette is required");
    TAVRef<TAVPalette> palette;
    Step step = PaletteOption(args, palette, report);
    if (!step.ok()) return step.exitCode;

    TAVRef<TAVBlendTable8> table(TAVBlendTable8::Create());
    if (light)
        table->BuildLightPal(palette.get());
    else
        table->BuildAphaTable(palette.get(), a, b);
    // A table with fewer than FULL_ROWS rows means no table could be built for this palette.
    if (table->numRows != TAVBlendTable8::FULL_ROWS) return report.Fail(args.Value("palette"), "cannot build a table for it");

    std::string error;
    bool written;
    if (args.Has("pal-form")) {
        // The palette part of a palette-plus-table file holds exactly 256 entries.
        TAVRef<TAVPalette> full(TAVPalette::Create());
        // Entries past the palette's own count are filled with 0, so a 16-colour palette gives
        // entries 16..255 as 0.
        for (int i = 0; i < 256; ++i) full->colors[i] = i < palette->numColors ? palette->colors[i] : 0;
        written = WriteThroughStream(args.positional[0], [&](TAVStream* s) {
            if (full->ExportPAL(s) != 0) return -1;
            // The table follows as 256 rows of 256 bytes, 65536 in all. A short write fails the
            // file.
            return s->Write(table->table, 1, 65536) == 65536 ? 0 : -1;
        }, error);
    } else {
        // Without --pal-form, the table object serialises itself.
        written = SaveObject(args.positional[0], table.get(), error);
    }
    if (!written) return report.Fail(args.positional[0], error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb TableVerb()
{
    return {"table", "OUT.tab", "build a light or blend table for a palette",
            "--light: row = colour index, column = light level 0..255 (level l is l/256 of the\n"
            "colour). --blend A,B: row = destination index, column = source index, the colour\n"
            "A * destination + B * source. Every entry is the nearest palette colour, ties to\n"
            "the lowest index. The output is the engine's serialised table (as the launcher's\n"
            "Gray.Tab and Dark.Tab), or with --pal-form the palette followed by the 256 rows.",
            {PALETTE_OPTION, {"light", "", "build a light table"}, {"blend", "A,B", "build a blend table with these weights"},
             {"pal-form", "", "write a palette-plus-table PAL file instead"}},
            1, 1, Run};
}

}  // namespace tavimg

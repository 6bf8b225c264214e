// tavfont: turns TrueType/OpenType fonts into the runtime's bitmap font files.
#include "Commands.h"

int main(int argc, char** argv)
{
    using tavtool::Verb;
    std::vector<Verb> verbs = {
        {"build", "FONT OUT.TFT", "render a character range of FONT (TrueType/OpenType) into a font file",
         "Every glyph cell is the character's advance wide and the font's line height high, the\n"
         "glyph on a common baseline, so text set cell after cell lines up. The glyphs are packed\n"
         "into one 8-bit RLE image whose transparent pixels are the key index. Covered pixels get\n"
         "the colour index; with anti-aliasing, edge pixels get a ramp of palette entries, chosen\n"
         "from the palette by blending the colour towards the background (--ramp auto, the\n"
         "default) or given as a list, faintest first. --vertical turns each glyph a quarter turn\n"
         "anticlockwise and stacks them, for text running upwards on a device held sideways.",
         {{"first", "CODE", "first character code (default 32)"},
          {"last", "CODE", "last character code (default 126)"},
          {"size", "PIXELS", "pixel size of the em (default 12)"},
          {"palette", "FILE.PAL", "palette the automatic ramp is chosen from"},
          {"color", "INDEX", "palette index of fully covered pixels (default 255)"},
          {"key", "INDEX", "transparent palette index (default 0)"},
          {"ramp", "auto|off|I,J,...", "edge shades: from the palette, none (hard edges), or these indices"},
          {"shades", "N", "number of automatic edge shades (default 3)"},
          {"background", "RRGGBB", "colour the automatic ramp fades towards (default 000000)"},
          {"vertical", "", "glyphs turned for text running upwards"}},
         2, 2, tavfont::RunBuild},
        {"info", "FILE.TFT", "show the character range, cell size, direction and glyph image of a font file",
         "", {{"glyphs", "", "also list every glyph's rectangle"}}, 1, 1, tavfont::RunInfo},
    };
    tavtool::Tool tool("tavfont", "Bitmap font files for the game runtime.", std::move(verbs));
    return tool.Run(argc, argv);
}

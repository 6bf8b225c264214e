// tavimg: converts between PNG files and the engine's image formats, builds palettes and
// light/blend tables, and turns every engine image format back into PNG.
#include "RleVerbs.h"
#include "Verbs.h"

int main(int argc, char** argv)
{
    std::vector<tavtool::Verb> verbs = {
        tavimg::ImgVerb(), tavimg::PpmVerb(),   tavimg::PgmVerb(),
        tavimg::PaletteVerb(), tavimg::TableVerb(), tavimg::PngVerb(),
        tavimg::RleVerb(), tavimg::RleFormatVerb(), tavimg::SetVerb(), tavimg::SetListVerb(),
    };
    tavtool::Tool tool("tavimg", "Images, palettes and tables for the game runtime.", std::move(verbs));
    return tool.Run(argc, argv);
}

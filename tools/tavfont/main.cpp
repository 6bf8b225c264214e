// tavfont: turns TrueType/OpenType fonts into the runtime's bitmap font files.
#include "Verbs.h"

int main(int argc, char** argv)
{
    std::vector<tavtool::Verb> verbs = {tavfont::BuildVerb(), tavfont::InfoVerb()};
    tavtool::Tool tool("tavfont", "Bitmap font files for the game runtime.", std::move(verbs));
    return tool.Run(argc, argv);
}

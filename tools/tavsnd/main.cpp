// tavsnd: turns WAV files into the runtime's audio item records and audio sets, and
// back into WAV files for listening.
#include "Verbs.h"

int main(int argc, char** argv)
{
    std::vector<tavtool::Verb> verbs = {tavsnd::ItemVerb(), tavsnd::SetVerb(), tavsnd::WavVerb(), tavsnd::InfoVerb()};
    tavtool::Tool tool("tavsnd", "Audio item records and audio sets for the game runtime.", std::move(verbs));
    return tool.Run(argc, argv);
}

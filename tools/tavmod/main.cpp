// tavmod: tracker modules (MOD, S3M, XM) for the game runtime's music player.
#include "Verbs.h"

int main(int argc, char** argv)
{
    using namespace tavmod;
    std::vector<tavtool::Verb> verbs = {InfoVerb(), PackVerb(), RenderVerb(), TableVerb()};
    tavtool::Tool tool("tavmod", "Tracker modules for the game runtime's music player.", std::move(verbs));
    return tool.Run(argc, argv);
}

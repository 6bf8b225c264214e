// tavpak: builds, lists, extracts and checks package files, and packs single files.
#include "Verbs.h"

int main(int argc, char** argv)
{
    using namespace tavpak;
    std::vector<tavtool::Verb> verbs = {CreateVerb(), ListVerb(), ExtractVerb(), VerifyVerb(), PackVerb(), UnpackVerb()};
    tavtool::Tool tool("tavpak", "Package files and packed single files for the game runtime.", std::move(verbs));
    return tool.Run(argc, argv);
}

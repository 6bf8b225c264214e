// tavmod: tracker modules (MOD, S3M, XM) for the game runtime's music player.
#include "Commands.h"

int main(int argc, char** argv)
{
    using tavtool::Verb;
    std::vector<Verb> verbs = {
        {"info", "FILE", "show what a module holds, as \"key: value\" lines",
         "FILE is a MOD, S3M or XM module or a packed module record. The lines give the\n"
         "format, the song name, the channels, the orders played, the patterns, the\n"
         "instruments, the samples of all instruments and the initial speed (ticks per row)\n"
         "and tempo (BPM).",
         {}, 1, 1, tavmod::RunInfo},
    };
    tavtool::Tool tool("tavmod", "Tracker modules for the game runtime's music player.",
                       std::move(verbs));
    return tool.Run(argc, argv);
}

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
        {"pack", "FILE OUT", "write a module as a packed module record",
         "FILE is a MOD, S3M or XM module (or a packed record). OUT receives the converted\n"
         "module and its samples prepared as the player stores them (signed 8-bit values),\n"
         "which the player loads without converting anything. Nothing is written when FILE\n"
         "cannot be loaded.",
         {}, 2, 2, tavmod::RunPack},
    };
    tavtool::Tool tool("tavmod", "Tracker modules for the game runtime's music player.",
                       std::move(verbs));
    return tool.Run(argc, argv);
}

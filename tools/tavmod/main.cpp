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
        {"render", "FILE OUT.wav", "play a module into a WAV file",
         "FILE is a MOD, S3M or XM module or a packed module record, played from its start by\n"
         "the module audio item exactly as the host plays music (songs loop by themselves).\n"
         "OUT.wav receives 16-bit PCM.",
         {{"seconds", "S", "length in whole seconds, 1 to 3600 (default 10)"},
          {"rate", "R", "sample rate in Hz, 1000 to 65535 (default 8000)"},
          {"stereo", "", "two channels, panned as the module says (default mono)"}},
         2, 2, tavmod::RunRender},
        {"table", "OUT", "write the music player's pitch table file",
         "OUT receives the four pitch tables of the player (1800 bytes: the semitone periods,\n"
         "the vibrato sine, the linear frequencies and the non-linear periods), computed from\n"
         "their rules. The host reads them from \\Windows\\ModPlay.tab on the device; without\n"
         "that file every song plays silent.",
         {}, 1, 1, tavmod::RunTable},
    };
    tavtool::Tool tool("tavmod", "Tracker modules for the game runtime's music player.",
                       std::move(verbs));
    return tool.Run(argc, argv);
}

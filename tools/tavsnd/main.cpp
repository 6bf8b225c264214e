// tavsnd: turns WAV files into the runtime's audio item records and audio sets, and
// back into WAV files for listening.
#include "Commands.h"

int main(int argc, char** argv)
{
    using tavtool::Verb;
    const std::vector<tavtool::OptionSpec> conversion = {
        {"rate", "HZ", "sample rate of the result (default: the WAV file's)"},
        {"channels", "1|2", "mono or stereo result (default: the WAV file's; mono for more channels)"},
        {"codec", "pcm|adpcm", "plain 16-bit records (default) or IMA ADPCM, 4 bits per sample"},
    };
    const std::string conversionHelp =
        "The sound is mixed to the channel count and resampled to the rate (libsamplerate's\n"
        "best sinc converter) before it is stored as 16-bit samples. Mono is the average of\n"
        "all channels; stereo from more than two channels keeps the first two. A plain\n"
        "record needs a rate above 5000 Hz: readers take a smaller first word for a codec\n"
        "identifier. WAV input: PCM of 8, 16, 24 or 32 bits or floats, 1 to 8 channels.";
    std::vector<Verb> verbs = {
        {"item", "IN.WAV OUT", "make an audio item record of a WAV file", conversionHelp, conversion, 2, 2,
         tavsnd::RunItem},
        {"set", "OUT [ID=]IN.WAV...", "make an audio set (audio manager data) of WAV files",
         conversionHelp +
             "\n\nEach item is stored under an identifier: a number (decimal or 0x hexadecimal) or a\n"
             "name, which stands for the identifier the runtime derives from it, so a game finds\n"
             "the item by that name. Without ID= the file's name without extension is the name.",
         conversion, 2, -1, tavsnd::RunSet},
        {"wav", "IN OUT.WAV", "write an audio item record, or one item of a set, as a 16-bit WAV file", "",
         {{"id", "ID", "IN is a set: write the item with this identifier (number or name)"}}, 2, 2,
         tavsnd::RunWav},
        {"info", "IN", "show the format and length of an audio item record, or of every item of a set", "",
         {{"set", "", "IN is a set"}}, 1, 1, tavsnd::RunInfo},
    };
    tavtool::Tool tool("tavsnd", "Audio item records and audio sets for the game runtime.", std::move(verbs));
    return tool.Run(argc, argv);
}

/*
 * Parses the shared conversion options into SoundSettings and turns one WAV file into an item:
 * read, parse, pick the rate and channel count, refuse a plain record with too low a rate,
 * convert, then build. The low-rate rule is checked twice: in ReadSettings when --rate is given,
 * and in ItemFromWav once the source's rate is known.
 */
#include "SoundSettings.h"

#include "Conversion.h"
#include "SoundFiles.h"
#include "TAVAudioCodec.h"
#include "TAVCDCAudioItem.h"
#include "WavFile.h"
#include "WholeFile.h"

namespace tavsnd {

const std::vector<tavtool::OptionInfo> CONVERSION_OPTIONS = {
    {"rate", "HZ", "sample rate of the result (default: the WAV file's)"},
    {"channels", "1|2", "mono or stereo result (default: the WAV file's; mono for more channels)"},
    {"codec", "pcm|adpcm", "plain 16-bit records (default) or IMA ADPCM, 4 bits per sample"},
};

const char* const CONVERSION_HELP =
    "The sound is mixed to the channel count and resampled to the rate (libsamplerate's\n"
    "best sinc converter) before it is stored as 16-bit samples. Mono is the average of\n"
    "all channels; stereo from more than two channels keeps the first two. A plain\n"
    "record needs a rate above 5000 Hz: readers take a smaller first word for a codec\n"
    "identifier. WAV input: PCM of 8, 16, 24 or 32 bits or floats, 1 to 8 channels.";

bool ReadSettings(const tavtool::Args& args, SoundSettings& s, std::string& error)
{
    if (args.Has("rate") && !tavtool::ParseInt(args.Value("rate"), 1000, 192000, s.rate)) {
        error = "--rate needs a rate in Hz between 1000 and 192000";
        return false;
    }
    if (args.Has("channels") && !tavtool::ParseInt(args.Value("channels"), 1, 2, s.channels)) {
        error = "--channels needs 1 or 2";
        return false;
    }
    // A missing --codec counts as pcm and leaves codecId at 0.
    const std::string codec = args.Value("codec", "pcm");
    if (codec == "adpcm") {
        s.codecId = TAVCODEC_IMA_ADPCM;
    } else if (codec != "pcm") {
        error = "--codec needs pcm or adpcm";
        return false;
    }
    // Without --rate the rate is still 0 (unknown), so this check is left to ItemFromWav.
    if (s.codecId == 0 && s.rate != 0 && s.rate <= TAVCDCAudioItem::MAX_CODEC_ID) {
        error = "plain records need a rate above 5000 Hz (or --codec adpcm)";
        return false;
    }
    return true;
}

TAVCDCAudioItem* ItemFromWav(const std::string& path, const SoundSettings& s, const tavtool::Reporter& report)
{
    std::vector<unsigned char> bytes;
    std::string error;
    Sound sound;
    // The error comes from whichever step failed first; parsing is skipped when the file cannot be
    // read.
    if (!tavtool::ReadWholeFile(path, bytes, error) || !ParseWav(bytes, sound, error)) {
        report.Fail(path, error);
        return nullptr;
    }
    const int rate = s.rate ? s.rate : sound.rate;
    // Example: a 6-channel WAV without --channels becomes mono, and a stereo one stays stereo.
    const int channels = s.channels ? s.channels : sound.channels <= 2 ? sound.channels : 1;
    // A plain record's first word is its rate, and readers take a value up to MAX_CODEC_ID for a
    // codec identifier, so such rates are refused here.
    if (s.codecId == 0 && rate <= TAVCDCAudioItem::MAX_CODEC_ID) {
        report.Fail(path, "sampled at " + std::to_string(rate) +
                              " Hz: plain records need a rate above 5000 Hz (use --rate or --codec adpcm)");
        return nullptr;
    }
    std::vector<int16_t> values;
    if (!ConvertSound(sound, rate, channels, values, error)) {
        report.Fail(path, error);
        return nullptr;
    }
    return MakeItem(values, rate, channels, s.codecId);
}

}  // namespace tavsnd

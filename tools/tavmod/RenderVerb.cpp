// render: a module played by the module audio item, as the host plays it, into a WAV file.
#include <vector>

#include "ModuleFile.h"
#include "Verbs.h"
#include "WavFile.h"
#include "WholeFile.h"

namespace tavmod {

namespace {

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    int seconds = 10, rate = 8000;
    if (!tavtool::ParseInt(args.Value("seconds", "10"), 1, 3600, seconds))
        return report.Usage("render", "--seconds must be a whole number from 1 to 3600");
    if (!tavtool::ParseInt(args.Value("rate", "8000"), 1000, 65535, rate))
        return report.Usage("render", "--rate must be from 1000 to 65535 Hz");
    // stereo is 0 or 1, so stereo + 1 is the channel count used below.
    int stereo = args.Has("stereo") ? 1 : 0;

    ModuleFile file;
    std::string error;
    if (!LoadModuleFile(in, file, error)) return report.Fail(in, error);
    // file.item is set only by a successful load, so the format is set after LoadModuleFile.
    TAVAUDIOFORMAT format{0, stereo, rate, 0, 1};
    file.item->SetFormat(&format);

    // One second per request, as a channel would ask for it.
    std::vector<int16_t> samples;
    // This reserves room for every value up front. For example, 10 s at 8000 Hz in stereo is 10 *
    // 8000 * 2 = 160000 values.
    samples.reserve(size_t(seconds) * size_t(rate) * size_t(stereo + 1));
    for (int s = 0; s < seconds; ++s) {
        void* p = nullptr;
        // Each call asks for rate frames, which is one second. A shorter answer or a null buffer
        // is treated as failure.
        int frames = file.item->GetSample(0, rate, &p);
        if (frames != rate || !p) return report.Fail(in, "out of memory");
        const int16_t* v = static_cast<const int16_t*>(p);
        // frames times channels values are copied out of the item's buffer before the next
        // request.
        samples.insert(samples.end(), v, v + size_t(frames) * size_t(stereo + 1));
    }
    std::vector<unsigned char> wav;
    // The WAV gets the same rate and channel count that were given to SetFormat.
    if (!tavsnd::MakeWav(rate, stereo + 1, samples, wav, error)) return report.Fail(out, error);
    if (!tavtool::WriteWholeFile(out, wav, error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb RenderVerb()
{
    return {"render", "FILE OUT.wav", "play a module into a WAV file",
            "FILE is a MOD, S3M or XM module or a packed module record, played from its start by\n"
            "the module audio item exactly as the host plays music (songs loop by themselves).\n"
            "OUT.wav receives 16-bit PCM.",
            {{"seconds", "S", "length in whole seconds, 1 to 3600 (default 10)"},
             {"rate", "R", "sample rate in Hz, 1000 to 65535 (default 8000)"},
             {"stereo", "", "two channels, panned as the module says (default mono)"}},
            2, 2, Run};
}

}  // namespace tavmod

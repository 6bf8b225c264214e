// info: what a module holds, as "key: value" lines.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ModPassLength.h"
#include "ModTables.h"
#include "ModuleFile.h"
#include "Verbs.h"
#include "platform/Utf.h"

namespace tavmod {

namespace {

using Facts = std::vector<std::pair<std::string, std::string>>;

// One pass through the song as the player plays it at 8000 Hz (the engine run tick by
// tick, each tick the mixer's whole number of frames), at most 30 minutes.
uint64_t PassMilliseconds(const ModuleFile& file)
{
    constexpr uint32_t RATE = 8000;
    constexpr uint64_t LIMIT = uint64_t(RATE) * 30 * 60;
    TAVMODPASS pass = TAVModMeasurePass(&file.Module()->record, TAVModBuildTables(), RATE, LIMIT);
    return pass.frames * 1000 / RATE;
}

// The figures of the module record, in the order they are printed.
Facts RecordFacts(const ModuleFile& file)
{
    const TAVMODRECORD& r = file.Module()->record;
    int samples = 0;
    for (int i = 0; i < r.instrumentCount; ++i) samples += r.instruments[i].sampleCount;
    return {
        {"format", file.Format()},
        {"name", tavplat::ToUtf8(file.Module()->songName.c_str())},
        {"channels", std::to_string(r.channelCount)},
        {"orders", std::to_string(r.orderCount)},
        {"patterns", std::to_string(r.patternCount)},
        {"instruments", std::to_string(r.instrumentCount)},
        {"samples", std::to_string(samples)},
        {"speed", std::to_string(r.initialSpeed)},
        {"tempo", std::to_string(r.initialTempo)},
        {"duration_ms", std::to_string(PassMilliseconds(file))},
    };
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& in = args.positional[0];
    ModuleFile file;
    std::string error;
    if (!LoadModuleFile(in, file, error)) return report.Fail(in, error);
    for (const auto& [key, value] : RecordFacts(file))
        std::printf("%s: %s\n", key.c_str(), value.c_str());
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb InfoVerb()
{
    return {"info", "FILE", "show what a module holds, as \"key: value\" lines",
            "FILE is a MOD, S3M or XM module or a packed module record. The lines give the\n"
            "format, the song name, the channels, the orders played, the patterns, the\n"
            "instruments, the samples of all instruments and the initial speed (ticks per row)\n"
            "and tempo (BPM).",
            {}, 1, 1, Run};
}

}  // namespace tavmod

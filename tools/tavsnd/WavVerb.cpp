// tavsnd wav IN OUT.WAV: an audio item record, or one item of a set, as a WAV file.
#include "ItemId.h"
#include "SoundFiles.h"
#include "Verbs.h"
#include "WavFile.h"
#include "WholeFile.h"

namespace tavsnd {

namespace {

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    tavtool::ItemId id;
    const bool byId = args.Has("id");
    if (byId && !tavtool::ParseItemId(args.Value("id"), id)) return report.Usage("wav", "--id needs a number or a name");

    std::string error;
    SoundFile file;
    // With --id the file is loaded only as a set, so file.set is filled; without it the loader
    // picks a record or a set.
    if (!LoadSoundFile(in, byId ? SoundKind::Set : SoundKind::Any, file, error)) return report.Fail(in, error);
    TAVRef<TAVCDCAudioItem> item = std::move(file.item);
    if (file.set) {
        if (!byId) return report.Fail(in, "is an audio set: choose its item with --id");
        // A null result is reported on the next line as a missing identifier.
        item = TAVRef<TAVCDCAudioItem>::Share(static_cast<TAVCDCAudioItem*>(file.set->GetItemByIdNamei(id.value)));
        if (!item) return report.Fail(in, "no item with identifier " + tavtool::DescribeId(id.value, id.name));
    }
    // The rate is checked before MakeWav uses it in its arithmetic.
    if (std::string problem = ItemFormatProblem(*item); !problem.empty()) return report.Fail(in, problem);

    std::vector<unsigned char> wav;
    // The stereo flag plus one is the channel count, and dataSize bytes hold dataSize / 2 16-bit
    // values.
    if (!MakeWav(item->sampleRate, item->stereo + 1, std::span<const int16_t>(item->data, size_t(item->dataSize / 2)),
                 wav, error))
        return report.Fail(in, error);
    // Conversion errors are reported against the input, and write errors against the output path.
    if (!tavtool::WriteWholeFile(out, wav, error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb WavVerb()
{
    return {"wav", "IN OUT.WAV", "write an audio item record, or one item of a set, as a 16-bit WAV file", "",
            {{"id", "ID", "IN is a set: write the item with this identifier (number or name)"}}, 2, 2, Run};
}

}  // namespace tavsnd

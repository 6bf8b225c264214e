// tavsnd info IN...: the format and length of audio item records, or of every item of sets.
#include <cstdio>

#include "ItemId.h"
#include "SoundFiles.h"
#include "TAVAudioCodec.h"
#include "Verbs.h"

namespace tavsnd {

namespace {

// One line about the item; false with the reason in `line` when its format is damaged.
bool Describe(const TAVCDCAudioItem& item, std::string& line)
{
    // ItemFormatProblem checks the rate, so once it returns empty the rate is at least 1 and the
    // length division below is defined.
    line = ItemFormatProblem(item);
    if (!line.empty()) return false;
    char text[160];
    // Only codec 0 and IMA ADPCM get their own label; any other identifier is shown as "codec"
    // with its number.
    const char* codec = item.codecId == 0                     ? "plain PCM"
                        : item.codecId == TAVCODEC_IMA_ADPCM ? "IMA ADPCM"
                                                              : "codec";
    // The length is frames over rate: 44100 frames at 22050 Hz print as 2.000 s.
    std::snprintf(text, sizeof text, "%s (codec %d), %d Hz, %s, %d frames (%.3f s)", codec, item.codecId,
                  item.sampleRate, item.stereo ? "stereo" : "mono", item.sampleNum,
                  double(item.sampleNum) / item.sampleRate);
    line = text;
    return true;
}

int Show(const std::string& in, const tavtool::Args& args, const tavtool::Reporter& report)
{
    std::string error;
    SoundFile file;
    // With --set a file is only tried as a set; otherwise LoadSoundFile decides between a record
    // and a set.
    if (!LoadSoundFile(in, args.Has("set") ? SoundKind::Set : SoundKind::Any, file, error)) return report.Fail(in, error);
    std::string line;
    if (file.item) {
        if (!Describe(*file.item, line)) return report.Fail(in, line);
        std::printf("%s: %s\n", in.c_str(), line.c_str());
        return tavtool::EXIT_OK;
    }
    TAVAudioManager& set = *file.set;
    int count = 0;
    // Empty slots are skipped in both the count and the listing, so four slots with one empty
    // report 3 items.
    for (int i = 0; i < set.slotCount; ++i) count += set.slots[i].item != nullptr;
    std::printf("%s: audio set, %d item%s\n", in.c_str(), count, count == 1 ? "" : "s");
    int result = tavtool::EXIT_OK;
    for (int i = 0; i < set.slotCount; ++i) {
        auto* item = static_cast<TAVCDCAudioItem*>(set.slots[i].item);
        if (!item) continue;
        const std::string id = tavtool::DescribeId(set.slots[i].idName);
        if (Describe(*item, line))
            std::printf("  %s  %s\n", id.c_str(), line.c_str());
        else
            result = report.Fail(in, "item " + id + ": " + line);
    }
    return result;
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    int result = tavtool::EXIT_OK;
    for (const std::string& in : args.positional)
        if (int shown = Show(in, args, report); shown != tavtool::EXIT_OK) result = shown;
    return result;
}

}  // namespace

tavtool::Verb InfoVerb()
{
    return {"info", "IN...", "show the format and length of audio item records, or of every item of sets",
            "Each IN may be either: the tool recognises which it is.", {{"set", "", "read the files only as sets"}},
            1, -1, Run};
}

}  // namespace tavsnd

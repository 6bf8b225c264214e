// item and set: WAV files to audio item records and audio-manager sets.
#include <filesystem>
#include <set>

#include "Commands.h"
#include "Conversion.h"
#include "ItemId.h"
#include "SoundFiles.h"
#include "TAVAudioCodec.h"
#include "TAVAudioManager.h"
#include "TAVCDCAudioItem.h"
#include "WholeFile.h"

namespace tavsnd {

using tavtool::DescribeId;
using tavtool::ItemId;
using tavtool::ParseItemId;

namespace {

struct Settings {
    // The same limit is checked in ItemFromWav once the source's rate is known.
    int rate = 0;      // 0: the source's rate
    int channels = 0;  // 0: the source's, when 1 or 2; mono otherwise
    int codecId = 0;   // 0: plain records
};

// False with a usage message in `error`.
bool ReadSettings(const tavtool::Args& args, Settings& s, std::string& error)
{
    if (args.Has("rate") && !tavtool::ParseInt(args.Value("rate"), 1000, 192000, s.rate)) {
        error = "--rate needs a rate in Hz between 1000 and 192000";
        return false;
    }
    if (args.Has("channels") && !tavtool::ParseInt(args.Value("channels"), 1, 2, s.channels)) {
        error = "--channels needs 1 or 2";
        return false;
    }
    const std::string codec = args.Value("codec", "pcm");
    if (codec == "adpcm") {
        s.codecId = TAVCODEC_IMA_ADPCM;
    } else if (codec != "pcm") {
        error = "--codec needs pcm or adpcm";
        return false;
    }
    // Only an explicit --rate can be checked here, so a bad value is a usage error before any file
    // is read.
    if (s.codecId == 0 && s.rate != 0 && s.rate <= TAVCDCAudioItem::MAX_CODEC_ID) {
        error = "plain records need a rate above 5000 Hz (or --codec adpcm)";
        return false;
    }
    return true;
}

// The WAV file at `path` converted into an item; null after reporting the failure.
TAVCDCAudioItem* ItemFromWav(const std::string& path, const Settings& s,
                             const tavtool::Reporter& report)
{
    std::vector<unsigned char> bytes;
    std::string error;
    Sound sound;
    // A read or parse failure is reported with the message either step left in error.
    if (!tavtool::ReadWholeFile(path, bytes, error) || !ParseWav(bytes, sound, error)) {
        report.Fail(path, error);
        return nullptr;
    }
    const int rate = s.rate ? s.rate : sound.rate;
    // A source with more than two channels is mixed down to mono by ConvertSound, which averages
    // all its channels.
    const int channels = s.channels ? s.channels : sound.channels <= 2 ? sound.channels : 1;
    // Repeats the ReadSettings check for the rate actually used, which may be the source's own.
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

// "ID=FILE" or "FILE" (the file's name without extension is the identifier's name).
bool SplitEntry(const std::string& word, ItemId& id, std::string& path)
{
    size_t eq = word.find('=');
    // An "=" counts only before any "/": "a=x/b.wav" gives identifier a and file x/b.wav, while
    // "dir/a=b.wav" is a file whose stem "a=b" is parsed as the identifier.
    if (eq != std::string::npos && word.find('/') > eq) {
        path = word.substr(eq + 1);
        // An empty file part after "=" is refused as well as an unreadable identifier.
        return !path.empty() && ParseItemId(std::string_view(word).substr(0, eq), id);
    }
    path = word;
    // Without "=", the stem of the path is the identifier: "sfx/boom.wav" gives "boom".
    return ParseItemId(std::filesystem::path(word).stem().string(), id);
}

}  // namespace

int RunItem(const tavtool::Args& args, const tavtool::Reporter& report)
{
    Settings s;
    std::string error;
    if (!ReadSettings(args, s, error)) return report.Usage("item", error);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    TAVCDCAudioItem* item = ItemFromWav(in, s, report);
    // ItemFromWav has already reported the failure.
    if (!item) return tavtool::EXIT_FAILED;
    bool saved = SaveRecord(item, out, error);
    // The item is released whether or not saving succeeded, before the result is reported.
    item->Release();
    return saved ? tavtool::EXIT_OK : report.Fail(out, error);
}

int RunSet(const tavtool::Args& args, const tavtool::Reporter& report)
{
    Settings s;
    std::string error;
    if (!ReadSettings(args, s, error)) return report.Usage("set", error);
    const std::string& out = args.positional[0];

    // Every entry is checked before any file is read.
    std::vector<std::pair<ItemId, std::string>> entries;
    std::set<uint32_t> seen;
    // Positional 0 is the output; every later word is an entry.
    for (size_t i = 1; i < args.positional.size(); ++i) {
        ItemId id;
        std::string path;
        if (!SplitEntry(args.positional[i], id, path))
            return report.Usage("set", "cannot read an identifier from '" + args.positional[i] + "'");
        // Duplicates are found by numeric value, so two spellings that parse to the same value are
        // refused too.
        if (!seen.insert(id.value).second)
            return report.Usage("set", "identifier " + DescribeId(id.value, id.name) + " is given twice");
        entries.emplace_back(id, path);
    }

    TAVAudioManager* manager = TAVAudioManager::Create();
    for (const auto& [id, path] : entries) {
        TAVCDCAudioItem* item = ItemFromWav(path, s, report);
        if (!item) {
            // The manager is released on the first failing file, and no set is written.
            manager->Release();
            return tavtool::EXIT_FAILED;
        }
        manager->AddItem(id.value, item);
        // This function's reference is dropped once the item has been handed to the manager.
        item->Release();
    }
    bool saved = SaveRecord(manager, out, error);
    manager->Release();
    return saved ? tavtool::EXIT_OK : report.Fail(out, error);
}

}  // namespace tavsnd

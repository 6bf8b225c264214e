// tavsnd set OUT [ID=]IN.WAV...: WAV files as an audio set (audio manager data).
#include <filesystem>
#include <set>

#include "ItemId.h"
#include "SoundFiles.h"
#include "SoundSettings.h"
#include "Verbs.h"

namespace tavsnd {

namespace {

using tavtool::DescribeId;
using tavtool::ItemId;
using tavtool::ParseItemId;

// "ID=FILE" or "FILE" (the file's name without extension is the identifier's name).
bool SplitEntry(const std::string& word, ItemId& id, std::string& path)
{
    // The '=' counts as a separator only when no '/' comes before it: '0x10=boom.wav' gives
    // identifier 0x10 and path boom.wav, while 'sfx/a=b.wav' is taken whole as a path.
    size_t eq = word.find('=');
    if (eq != std::string::npos && word.find('/') > eq) {
        path = word.substr(eq + 1);
        // An empty path after '=' rejects the entry, as does an identifier that ParseItemId cannot
        // read.
        return !path.empty() && ParseItemId(std::string_view(word).substr(0, eq), id);
    }
    path = word;
    // Without '=', 'sounds/boom.wav' is read from that path and its identifier is parsed from the
    // name boom.
    return ParseItemId(std::filesystem::path(word).stem().string(), id);
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    SoundSettings s;
    std::string error;
    // The same settings apply to every WAV file of the set.
    if (!ReadSettings(args, s, error)) return report.Usage("set", error);
    const std::string& out = args.positional[0];

    // Every entry is checked before any file is read.
    std::vector<std::pair<ItemId, std::string>> entries;
    std::set<uint32_t> seen;
    for (size_t i = 1; i < args.positional.size(); ++i) {
        ItemId id;
        std::string path;
        if (!SplitEntry(args.positional[i], id, path))
            return report.Usage("set", "cannot read an identifier from '" + args.positional[i] + "'");
        // Duplicates are found by numeric value, so two different names that ParseItemId turns
        // into the same value are also refused.
        if (!seen.insert(id.value).second)
            return report.Usage("set", "identifier " + DescribeId(id.value, id.name) + " is given twice");
        entries.emplace_back(id, path);
    }

    TAVRef<TAVAudioManager> manager(TAVAudioManager::Create());
    // Items are added in command-line order. A WAV file that fails to convert ends the verb before
    // SaveRecord, so no output file is written.
    for (const auto& [id, path] : entries) {
        TAVRef<TAVCDCAudioItem> item(ItemFromWav(path, s, report));
        if (!item) return tavtool::EXIT_FAILED;
        manager->AddItem(id.value, item.get());
    }
    if (!SaveRecord(manager.get(), out, error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb SetVerb()
{
    return {"set", "OUT [ID=]IN.WAV...", "make an audio set (audio manager data) of WAV files",
            std::string(CONVERSION_HELP) +
                "\n\nEach item is stored under an identifier: a number (decimal or 0x hexadecimal) or a\n"
                "name, which stands for the identifier the runtime derives from it, so a game finds\n"
                "the item by that name. Without ID= the file's name without extension is the name.",
            CONVERSION_OPTIONS, 2, -1, Run};
}

}  // namespace tavsnd

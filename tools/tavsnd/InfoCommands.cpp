// wav and info: audio item records and sets back to WAV, and what they hold.
#include <cstdio>

#include "Commands.h"
#include "ItemId.h"
#include "SoundFiles.h"
#include "TAVAudioCodec.h"
#include "TAVAudioManager.h"
#include "TAVCDCAudioItem.h"
#include "WavFile.h"
#include "WholeFile.h"

namespace tavsnd {

using tavtool::DescribeId;
using tavtool::ItemId;
using tavtool::ParseItemId;

namespace {

std::string Describe(const TAVCDCAudioItem* item)
{
    char line[160];
    const char* codec = item->codecId == 0                     ? "plain PCM"
                        : item->codecId == TAVCODEC_IMA_ADPCM ? "IMA ADPCM"
                                                               : "codec";
    std::snprintf(line, sizeof line, "%s (codec %d), %d Hz, %s, %d frames (%.3f s)", codec,
                  item->codecId, item->sampleRate, item->stereo ? "stereo" : "mono", item->sampleNum,
                  item->sampleRate > 0 ? double(item->sampleNum) / item->sampleRate : 0.0);
    return line;
}

}  // namespace

int RunWav(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    std::string error;
    TAVCDCAudioItem* item = nullptr;
    TAVAudioManager* manager = nullptr;
    // With --id the input is read as a set and one item is taken from it; otherwise it is read as
    // a single item record.
    if (args.Has("id")) {
        ItemId id;
        if (!ParseItemId(args.Value("id"), id)) return report.Usage("wav", "--id needs a number or a name");
        manager = TAVAudioManager::Create();
        if (!LoadRecord(manager, in, "audio set", error)) {
            manager->Release();
            return report.Fail(in, error);
        }
        item = static_cast<TAVCDCAudioItem*>(manager->GetItemByIdNamei(id.value));
        if (!item) {
            manager->Release();
            return report.Fail(in, "no item with identifier " + DescribeId(id.value, id.name));
        }
        // The item's count is raised before the manager is released, so the item can still be used
        // here and is released by itself below.
        ++item->refCount;
        manager->Release();
    } else {
        item = TAVCDCAudioItem::Create();
        if (!LoadRecord(item, in, "audio item record", error)) {
            item->Release();
            return report.Fail(in, error);
        }
    }
    std::vector<unsigned char> wav =
        MakeWav(item->sampleRate, item->stereo + 1,
                std::span<const int16_t>(item->data, size_t(item->dataSize / 2)));
    // The WAV bytes are already built, so the item can go before the file is written.
    item->Release();
    if (!tavtool::WriteWholeFile(out, wav, error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

int RunInfo(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& in = args.positional[0];
    std::string error;
    if (!args.Has("set")) {
        TAVCDCAudioItem* item = TAVCDCAudioItem::Create();
        bool loaded = LoadRecord(item, in, "audio item record", error);
        if (loaded) std::printf("%s: %s\n", in.c_str(), Describe(item).c_str());
        item->Release();
        return loaded ? tavtool::EXIT_OK : report.Fail(in, error);
    }
    TAVAudioManager* manager = TAVAudioManager::Create();
    bool loaded = LoadRecord(manager, in, "audio set", error);
    if (loaded) {
        int count = 0;
        // Slots may be empty; only those holding an item are counted and listed.
        for (int i = 0; i < manager->slotCount; ++i) count += manager->slots[i].item != nullptr;
        std::printf("%s: %d item%s\n", in.c_str(), count, count == 1 ? "" : "s");
        for (int i = 0; i < manager->slotCount; ++i) {
            auto* item = static_cast<TAVCDCAudioItem*>(manager->slots[i].item);
            if (item)
                std::printf("  %s  %s\n", DescribeId(manager->slots[i].idName).c_str(),
                            Describe(item).c_str());
        }
    }
    manager->Release();
    // The manager is released on both paths; a load failure is reported after that with its
    // message.
    return loaded ? tavtool::EXIT_OK : report.Fail(in, error);
}

}  // namespace tavsnd

/*
 * Builds codec items from interleaved sample values, encodes items or sets in memory and writes
 * them to a file, and loads a file by letting both the item loader and the set loader read the
 * same bytes. Each reading is ranked by whether it took the whole file, and that decides the kind.
 * Callers run ItemFormatProblem on a loaded item before they use its rate.
 */
#include "SoundFiles.h"

#include "TAVByteStream.h"
#include "WavFile.h"
#include "WholeFile.h"

namespace tavsnd {

namespace {

// How well `object` reads `bytes`: 0 refused, 1 accepted with bytes left over, 2 accepted
// taking the whole file.
int Fit(TAVIoObject* object, const std::vector<unsigned char>& bytes)
{
    // A fresh stream per trial, so the item loader and the set loader each start at the first
    // byte.
    TAVByteStreamHandle s = TAVOpenByteStream(bytes);
    if (object->LoadDataFromStream(s.get()) != 0) return 0;
    return size_t(s->Tell()) == bytes.size() ? 2 : 1;
}

}  // namespace

TAVCDCAudioItem* MakeItem(const std::vector<int16_t>& values, int rate, int channels, int codecId)
{
    TAVCDCAudioItem* item = TAVCDCAudioItem::Create();
    TAVAUDIOFORMAT format{0, channels - 1, rate, 0, 1};
    // The frame count is values over channels: 1000 values in stereo make 500 frames.
    item->SetItemData(&format, int(values.size()) / channels, const_cast<int16_t*>(values.data()));
    item->codecId = codecId;
    return item;
}

bool SaveRecord(TAVIoObject* object, const std::string& path, std::string& error)
{
    // The record is encoded in memory first, so a failed encoding returns before any file is
    // written.
    TAVByteStreamHandle s = TAVOpenByteStream();
    if (object->SaveDataToStream(s.get()) != 0) {
        error = "the record cannot be encoded";
        return false;
    }
    return tavtool::WriteWholeFile(path, s->Bytes(), error);
}

bool LoadSoundFile(const std::string& path, SoundKind kind, SoundFile& file, std::string& error)
{
    std::vector<unsigned char> bytes;
    if (!tavtool::ReadWholeFile(path, bytes, error)) return false;
    TAVRef<TAVCDCAudioItem> item(kind != SoundKind::Set ? TAVCDCAudioItem::Create() : nullptr);
    TAVRef<TAVAudioManager> set(kind != SoundKind::Item ? TAVAudioManager::Create() : nullptr);
    int itemFit = item ? Fit(item.get(), bytes) : 0;
    int setFit = set ? Fit(set.get(), bytes) : 0;
    if (itemFit == 0 && setFit == 0) {
        const char* what = kind == SoundKind::Item ? "audio item record"
                           : kind == SoundKind::Set ? "audio set"
                                                    : "audio item record or audio set";
        error = "not a valid " + std::string(what) + " (damaged, truncated or of another kind)";
        return false;
    }
    // A set is the more particular form (a count, then typed and numbered records), so it
    // wins a tie.
    if (setFit >= itemFit)
        file.set = std::move(set);
    else
        file.item = std::move(item);
    return true;
}

std::string ItemFormatProblem(const TAVCDCAudioItem& item)
{
    // Only the rate is checked, against the same bounds that MakeWav accepts.
    if (item.sampleRate < 1 || item.sampleRate > MAX_SAMPLE_RATE)
        return "damaged: sample rate " + std::to_string(item.sampleRate) + " Hz (1 to " +
               std::to_string(MAX_SAMPLE_RATE) + " expected)";
    return "";
}

}  // namespace tavsnd

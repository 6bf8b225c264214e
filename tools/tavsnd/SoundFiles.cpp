#include "SoundFiles.h"

#include "TAVByteStream.h"
#include "TAVCDCAudioItem.h"
#include "WholeFile.h"

namespace tavsnd {

TAVCDCAudioItem* MakeItem(const std::vector<int16_t>& values, int rate, int channels, int codecId)
{
    TAVCDCAudioItem* item = TAVCDCAudioItem::Create();
    TAVAUDIOFORMAT format{0, channels - 1, rate, 0, 1};
    item->SetItemData(&format, int(values.size()) / channels, const_cast<int16_t*>(values.data()));
    item->codecId = codecId;
    return item;
}

bool SaveRecord(TAVIoObject* object, const std::string& path, std::string& error)
{
    TAVByteStreamHandle s = TAVOpenByteStream();
    if (object->SaveDataToStream(s.get()) != 0) {
        error = "the record cannot be encoded";
        return false;
    }
    return tavtool::WriteWholeFile(path, s->Bytes(), error);
}

bool LoadRecord(TAVIoObject* object, const std::string& path, const std::string& what,
                std::string& error)
{
    std::vector<unsigned char> bytes;
    if (!tavtool::ReadWholeFile(path, bytes, error)) return false;
    TAVByteStreamHandle s = TAVOpenByteStream(bytes);
    if (object->LoadDataFromStream(s.get()) != 0) {
        error = "not a valid " + what + " (damaged, truncated or of another kind)";
        return false;
    }
    return true;
}

}  // namespace tavsnd

// Fixtures shared by the audio tests: items made from sample vectors and record bytes
// written word by word.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <memory>
#include <vector>

#include "TAVByteStream.h"
#include "TAVCDCAudioItem.h"
#include "TAVRef.h"
#include "TAVRowAudioItem.h"

namespace tavtest {

// A raw item of the given interleaved values.
inline TAVRef<TAVRowAudioItem> MakeItem(const std::vector<int16_t>& values, int stereo = 0,
                                     int rate = 8000)
{
    TAVRef<TAVRowAudioItem> item(TAVRowAudioItem::Create());
    TAVAUDIOFORMAT f{0, stereo, rate, 0, 1};
    item->SetItemData(&f, int(values.size()) / (stereo + 1),
                      const_cast<int16_t*>(values.data()));
    return item;
}

// A codec item of the given values, saved with `codecId` (0: plain record).
inline TAVRef<TAVCDCAudioItem> MakeCdcItem(const std::vector<int16_t>& values, int stereo, int rate,
                                        int codecId)
{
    TAVRef<TAVCDCAudioItem> item(TAVCDCAudioItem::Create());
    TAVAUDIOFORMAT f{0, stereo, rate, 0, 1};
    item->SetItemData(&f, int(values.size()) / (stereo + 1), const_cast<int16_t*>(values.data()));
    item->codecId = codecId;
    return item;
}

// The bytes an item saves.
inline std::vector<unsigned char> SavedBytes(TAVIoObject* item)
{
    auto s = TAVOpenByteStream();
    item->SaveDataToStream(s.get());
    return s->Bytes();
}

// n values counting up from `first`.
inline std::vector<int16_t> Ramp(int n, int first = 1)
{
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = int16_t(first + i);
    return v;
}

// n values of a sine wave.
inline std::vector<int16_t> Sine(int n, double amplitude, double cyclesPerValue)
{
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t(std::lround(amplitude * std::sin(2 * std::numbers::pi * cyclesPerValue * i)));
    return v;
}

// Little-endian record bytes.
class RecordBytes {
public:
    RecordBytes& Word(int32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    RecordBytes& Values(const std::vector<int16_t>& values)
    {
        for (int16_t v : values) {
            bytes_.push_back(uint8_t(uint16_t(v)));
            bytes_.push_back(uint8_t(uint16_t(v) >> 8));
        }
        return *this;
    }
    RecordBytes& Raw(const std::vector<unsigned char>& b)
    {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    TAVByteStreamHandle Stream() const { return TAVOpenByteStream(bytes_); }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// The values an item currently holds.
inline std::vector<int16_t> ItemValues(const TAVRowAudioItem& item)
{
    return std::vector<int16_t>(item.data, item.data + item.dataSize / 2);
}

}  // namespace tavtest

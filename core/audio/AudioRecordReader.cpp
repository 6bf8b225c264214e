#include "AudioRecordReader.h"

#include <climits>

#include "StreamBounds.h"
#include "TAVStream.h"

bool AudioRecordReader::ReadInt(int32_t& value)
{
    value = 0;
    uint8_t b[4];
    if (!ReadBytes(b, 4)) return false;
    value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                    uint32_t(b[3]) << 24);
    return true;
}

int AudioRecordReader::BytesLeft()
{
    return TAVStreamBytesLeft(stream_);
}

bool AudioRecordReader::ReadBytes(void* dst, int n)
{
    if (n <= 0) return n == 0;
    // Read as single bytes: file streams count items and memory streams count bytes,
    // so with an item size of 1 both report the bytes delivered.
    return stream_->Read(dst, 1, n) == n;
}

int64_t AudioDataBytes(int32_t stereo, int64_t frames)
{
    if ((stereo != 0 && stereo != 1) || frames < 0) return -1;
    int64_t bytes = (stereo + 1) * frames * 2;
    return bytes > INT_MAX ? -1 : bytes;
}

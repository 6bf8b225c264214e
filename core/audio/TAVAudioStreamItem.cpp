/*
 * Decodes a shared TAVAudioStream in pieces. SetStream keeps a reference to the stream, reuses or
 * creates the codec for its identifier and sizes the cache. Rewind resets the codec and the read
 * position and fills the cache. GetSample copies cached values into outBuffer and refills through
 * FillCache. readPos and remaining track the encoded side, cacheIndex and cacheAvail track the
 * decoded values, and passLeft caps one pass at sampleNum frames.
 */
#include "TAVAudioStreamItem.h"

#include <algorithm>
#include <climits>
#include <new>

#include "TAVAudioCodec.h"
#include "TAVAudioStream.h"
#include "TAVMem.h"

TAVAudioStreamItem* TAVAudioStreamItem::Create()
{
    return new (std::nothrow) TAVAudioStreamItem();
}

TAVAudioStreamItem::~TAVAudioStreamItem()
{
    Free();
}

void TAVAudioStreamItem::Free()
{
    if (stream) stream->Release();
    if (codec) codec->Release();
    TAVMem::Free(cache);
    TAVMem::Free(outBuffer);
    stream = nullptr;
    codec = nullptr;
    cache = outBuffer = nullptr;
    readStart = readPos = nullptr;
    stereo = sampleRate = encodedSize = remaining = sampleNum = 0;
    cacheCapacity = cacheIndex = cacheAvail = outCapacity = passLeft = 0;
    codecId = -1;
}

void TAVAudioStreamItem::Releasei()
{
    delete this;
}

int TAVAudioStreamItem::SaveDataToStream(TAVStream*)
{
    return -1;
}

int TAVAudioStreamItem::LoadDataFromStream(TAVStream*)
{
    return -1;
}

int TAVAudioStreamItem::AssignFrom(TAVAudioItem*, TAVAUDIOFORMAT*)
{
    return -1;
}

int TAVAudioStreamItem::GetFormat(TAVAUDIOFORMAT* format)
{
    if (sampleNum == 0 || !format) return -1;
    *format = TAVAUDIOFORMAT{0, stereo, sampleRate, sampleNum, 1};
    return 0;
}

int TAVAudioStreamItem::GetSampleNum()
{
    return sampleNum;
}

int TAVAudioStreamItem::AllocMem(int frames)
{
    sampleNum = frames;
    if (!cache) {
        cache = static_cast<int16_t*>(TAVMem::Alloc(CACHE_BYTES));
        if (!cache) return -1;
        cacheCapacity = CACHE_VALUES;
    }
    cacheIndex = cacheAvail = remaining = 0;
    return 0;
}

int TAVAudioStreamItem::SetStream(TAVAudioStream* s)
{
    // Take the new reference first: the new stream may be the one held now.
    if (s) ++s->refCount;
    if (stream) stream->Release();
    stream = s;
    readStart = readPos = nullptr;
    remaining = cacheIndex = cacheAvail = passLeft = 0;
    // A null stream clears the format, so GetFormat returns -1; the codec and cache are kept for a
    // later stream.
    if (!s) {
        sampleNum = stereo = sampleRate = encodedSize = 0;
        return 0;
    }
    if (AllocMem(s->sampleNum) != 0) return -1;
    // A codec with the same identifier is reused; Rewind resets its state.
    if (!codec || codecId != s->codecId) {
        if (codec) codec->Release();
        codec = TAVAudioCodec::CreateCodec(s->codecId);
        // Set to -1 after a failed creation, so the next SetStream tries again.
        codecId = codec ? s->codecId : -1;
        if (!codec) return -1;
    }
    readStart = s->encoded;
    // Forced to 0 or 1 so that channels in GetSample is always 1 or 2.
    stereo = s->stereo != 0 ? 1 : 0;
    sampleRate = s->sampleRate;
    encodedSize = s->encodedSize;
    return Rewind();
}

int TAVAudioStreamItem::Rewind()
{
    if (!codec) return -1;
    codec->Init(0, 0);
    readPos = readStart;
    cacheIndex = cacheAvail = 0;
    remaining = encodedSize;
    // Example: 44100 stereo frames give 88200 values; the clamp keeps a large sampleNum from
    // overflowing int.
    passLeft = int32_t(std::min<int64_t>(int64_t(sampleNum) * (stereo + 1), INT_MAX));
    FillCache();
    return 0;
}

int TAVAudioStreamItem::FillCache()
{
    // Returning 1 tells GetSample that the encoded data is used up, which makes it rewind.
    if (remaining < 1 || !codec || !cache) return 1;
    cacheIndex = cacheAvail = 0;
    do {
        // Each decode call produces at most MAX_DECODED_VALUES, and the loop runs only
        // while fewer than CACHE_VALUES are cached: CACHE_BYTES always has room.
        int used = remaining;
        int produced = 0;
        codec->DecodeFrame(readPos, &used, reinterpret_cast<uint8_t*>(cache + cacheAvail),
                           &produced);
        // A codec that reports no bytes used, or more than remain, is taken to have used the rest,
        // so the loop always ends.
        if (used < 1 || used > remaining) used = remaining;
        cacheAvail += produced / 2;
        remaining -= used;
        readPos += used;
    } while (cacheAvail < CACHE_VALUES && remaining >= 1);
    return 0;
}

int TAVAudioStreamItem::GetSample(int, int count, void** samples)
{
    const int channels = stereo + 1;
    // The bound keeps values * 2 within int for the buffer size.
    if (count <= 0 || count > INT_MAX / 2 / channels) return 0;
    const int values = count * channels;
    if (outCapacity < values * 2) {
        void* block = TAVMem::Realloc(outBuffer, values * 2);
        if (!block) return 0;
        outBuffer = static_cast<int16_t*>(block);
        outCapacity = values * 2;
    }
    *samples = outBuffer;

    int need = values;
    int16_t* out = outBuffer;
    for (;;) {
        // take is 0 while the cache is empty; the refill below then supplies more values.
        int take = std::min({need, cacheAvail, passLeft});
        TAVMem::Copy(out, cache + cacheIndex, take * 2);
        out += take;
        cacheIndex += take;
        cacheAvail -= take;
        passLeft -= take;
        need -= take;
        if (need == 0) return count;
        // Example: stereo, count 300 (600 values) with passLeft at 100: 100 values are copied, 50
        // frames are returned, and the next request starts again at frame 0.
        if (passLeft == 0 || FillCache() != 0) {
            Rewind();
            return (values - need) / channels;
        }
    }
}

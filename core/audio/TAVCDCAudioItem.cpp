#include "TAVCDCAudioItem.h"

#include <new>

#include "AudioBlock.h"
#include "TAVAudioCodec.h"
#include "TAVRef.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

using tavaudio::AudioBlock;

namespace {

// Decodes `in` frame by frame until at least `wanted` bytes came out or the input is
// used up. The output grows with what the decoder really produces, so a record that
// claims far more samples than its encoded bytes hold costs no more than those bytes.
// Returns the bytes produced, or -1 when memory runs out.
int DecodeUpTo(TAVAudioCodec* codec, uint8_t* in, int inBytes, int wanted,
               AudioBlock<uint8_t>& out)
{
    const int perCall = TAVAudioCodec::MAX_DECODED_VALUES * 2;
    int capacity = 0;
    int produced = 0;
    while (inBytes > 0 && produced < wanted) {
        if (capacity - produced < perCall) {
            int64_t grown = int64_t(capacity) * 2 + perCall;
            if (grown > int64_t(wanted) + perCall) grown = int64_t(wanted) + perCall;
            void* block = TAVMem::Realloc(out.get(), int(grown));
            if (!block) return -1;
            out.release();
            out.reset(static_cast<uint8_t*>(block));
            capacity = int(grown);
        }
        int used = inBytes;
        int bytes = 0;
        codec->DecodeFrame(in, &used, out.get() + produced, &bytes);
        if (used < 1 || used > inBytes) used = inBytes;
        in += used;
        inBytes -= used;
        produced += bytes;
    }
    return produced;
}

}  // namespace

TAVCDCAudioItem* TAVCDCAudioItem::Create()
{
    return new (std::nothrow) TAVCDCAudioItem();
}

void TAVCDCAudioItem::Releasei()
{
    delete this;
}

int TAVCDCAudioItem::SaveDataToStream(TAVStream* s)
{
    if (!s) return -1;
    if (codecId == 0) {
        SavePlainRecord(s);
        return 0;
    }
    TAVRef<TAVAudioCodec> codec(TAVAudioCodec::CreateCodec(codecId));
    if (!codec) return -1;
    codec->Init(1, stereo + 1);
    int frame = codec->GetFrameSize();
    // An encoded frame is never larger than its input frame: room for whole frames.
    int64_t room = (int64_t(dataSize) + frame - 1) / frame * frame;
    if (room > INT_MAX) return -1;
    AudioBlock<uint8_t> encoded = tavaudio::AllocAudioBlock<uint8_t>(int(room));
    if (room > 0 && !encoded) return -1;
    int encodedSize = 0;
    if (dataSize > 0)
        codec->EncodeSamples(reinterpret_cast<uint8_t*>(data), dataSize, encoded.get(),
                             &encodedSize);

    s->WriteInt(codecId);
    s->WriteInt(sampleRate);
    s->WriteInt(stereo);
    s->WriteInt(sampleNum);
    s->WriteInt(dataSize + frame);
    s->WriteInt(encodedSize);
    if (encodedSize > 0) s->Write(encoded.get(), 1, encodedSize);
    return 0;
}

int TAVCDCAudioItem::LoadDataFromStream(TAVStream* s)
{
    if (!s) return -1;
    TAVStreamReader in(s);
    const int32_t first = in.I32();
    if (!in.Ok()) {
        Free();
        return -1;
    }
    codecId = first;
    if (first > MAX_CODEC_ID) {
        codecId = 0;
        return LoadPlainRecordBody(in, first);
    }
    if (LoadCompressedRecordBody(in) != 0) {
        Free();
        return -1;
    }
    return 0;
}

int TAVCDCAudioItem::LoadCompressedRecordBody(TAVStreamReader& in)
{
    // An unknown codec stops the load before anything past the identifier is read.
    TAVRef<TAVAudioCodec> codec(TAVAudioCodec::CreateCodec(codecId));
    if (!codec) return -1;
    codec->Init(0, 0);

    const int32_t rate = in.I32(), layout = in.I32(), frames = in.I32();
    // The decoded size only sized a reader's output buffer; here the output grows with
    // what the decoder produces, so the word is not needed.
    in.Skip(4);
    const int32_t encodedSize = in.I32();
    if (!in.Ok()) return -1;
    int64_t bytes = tavaudio::AudioDataBytes(layout, frames);
    if (bytes < 0 || !in.Holds(encodedSize)) return -1;
    AudioBlock<uint8_t> encoded = tavaudio::AllocAudioBlock<uint8_t>(encodedSize);
    if ((encodedSize > 0 && !encoded) || !in.Bytes(encoded.get(), size_t(encodedSize)))
        return -1;

    AudioBlock<uint8_t> decoded;
    int produced = DecodeUpTo(codec.get(), encoded.get(), encodedSize, int(bytes), decoded);
    if (produced < bytes) return -1;  // damaged: fewer samples than the record claims

    stereo = layout;
    sampleRate = rate;
    if (AllocMem(frames) != 0) return -1;
    TAVMem::Copy(data, decoded.get(), dataSize);
    return 0;
}

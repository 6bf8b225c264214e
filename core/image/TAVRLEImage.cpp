#include "TAVRLEImage.h"

#include <cstring>
#include <vector>

#include "CodedBlocks.h"
#include "ImageStreamWrite.h"
#include "TAVDataCodec.h"
#include "TAVMem.h"
#include "TAVPalette.h"
#include "TAVRLEImageRuns.h"
#include "TAVRef.h"
#include "TAVStreamReader.h"

namespace {

// An aligned run-data block that frees itself unless it is handed on.
struct RunBlock {
    void* raw = nullptr;
    unsigned char* start = nullptr;

    RunBlock() = default;
    RunBlock(const RunBlock&) = delete;
    RunBlock& operator=(const RunBlock&) = delete;
    ~RunBlock()
    {
        if (raw) TAVMem::Free(raw);
    }
    bool Allocate(uint32_t size)
    {
        void* aligned = nullptr;
        TAVMem::AllocAligned(int(size), 4, &raw, &aligned);
        start = static_cast<unsigned char*>(aligned);
        return start != nullptr;
    }
};

// Encodes the pixels of src (already in the run format) into `block`, a pixel being
// opaque when opaque(y, x, value) says so. Returns the size, 0 on a failed allocation.
template <typename P, typename OpaqueFn>
uint32_t EncodeFrom(TAVRowImage* src, OpaqueFn&& opaque, RunBlock& block)
{
    auto row = [src](int y) { return reinterpret_cast<const P*>(src->pixels + size_t(y) * src->pitch); };
    uint32_t size = tavrle::EncodeRuns<P>(nullptr, src->width, src->height, row, opaque);
    if (!block.Allocate(size)) return 0;
    tavrle::EncodeRuns<P>(block.start, src->width, src->height, row, opaque);
    return size;
}

// Dispatches on the run pixel size of `format`: calls fn with a value of the pixel type.
template <typename Fn>
void WithPixelType(int format, Fn&& fn)
{
    if (tavrle::PixelBytesOf(format) == 1) fn(uint8_t{});
    if (tavrle::PixelBytesOf(format) == 2) fn(uint16_t{});
}

// True when img has pixel storage for its whole size.
bool HasPixels(TAVRowImage* img)
{
    return img && img->width >= 0 && img->height >= 0 &&
           (img->pixels || img->width == 0 || img->height == 0);
}

}  // namespace

TAVRLEImage::TAVRLEImage()
{
    subType = SUBTYPE_RLE;
}

TAVRLEImage::~TAVRLEImage()
{
    FreeRuns();
}

TAVRLEImage* TAVRLEImage::Create()
{
    return new TAVRLEImage();
}

void TAVRLEImage::Free()
{
    FreeRuns();
    TAVImage::Free();
}

void TAVRLEImage::Releasei()
{
    delete this;
}

void TAVRLEImage::FreeRuns()
{
    runIndex.Clear();
    if (rawBlock) TAVMem::Free(rawBlock);
    rawBlock = nullptr;
    data = nullptr;
    dataSize = 0;
}

void TAVRLEImage::AdoptRuns(void* block, unsigned char* start, int32_t size)
{
    FreeRuns();
    rawBlock = block;
    data = start;
    dataSize = size;
    runIndex.Build(data, uint32_t(dataSize), width, height, tavrle::PixelBytesOf(format));
}

int TAVRLEImage::SaveDataToStream(TAVStream* s)
{
    int32_t header[5] = {width, height, format, int32_t(key), dataSize};
    if (!tavimage::WriteBytes(s, header, int(sizeof header))) return -1;
    if (TAVDataEncoder::EncodeDataToStream(s, TAVCODEC_LZ, data, dataSize) != 0) return -1;
    return 1;
}

int TAVRLEImage::LoadDataFromStream(TAVStream* s)
{
    // A failed load leaves the image as empty as after Create; the palette, which the
    // file does not hold, is kept for whoever set it.
    auto fail = [this] {
        FreeRuns();
        width = height = pitch = format = 0;
        key = 0;
        return -1;
    };

    TAVStreamReader in(s);
    int32_t header[5];
    if (!in.Bytes(header, sizeof header)) return fail();
    const int32_t w = header[0], h = header[1], fmt = header[2], size = header[4];
    const int pixelBytes = tavrle::PixelBytesOf(fmt);

    RunBlock block;
    if (pixelBytes == 0) {
        // Only an image that never held runs (saved straight after Create) has no format.
        if (w != 0 || h != 0 || size != 0) return fail();
    } else {
        if (!TAVImage::SizeInBounds(w, h, pixelBytes) || size < 0 ||
            uint64_t(size) > tavrle::MaxRunDataBytes(w, h, pixelBytes) ||
            !in.Holds(tavio::MinEncodedBytes(size)))
            return fail();
        if (!block.Allocate(uint32_t(size))) return fail();
    }
    if (!tavio::DecodeExactly(in, block.start, size)) return fail();
    if (pixelBytes && !tavrle::CheckRunData(block.start, uint32_t(size), w, h, pixelBytes))
        return fail();

    width = w;
    height = h;
    format = fmt;
    key = uint32_t(header[3]);
    AdoptRuns(block.raw, block.start, size);
    block.raw = nullptr;
    return 1;
}

void TAVRLEImage::AssignFrom(TAVRowImage* src, int fmt, uint32_t keyColour)
{
    if (tavrle::PixelBytesOf(fmt) == 0 || !HasPixels(src)) return;

    if (src->format != fmt) {
        TAVRef<TAVRowImage> converted(TAVRowImage::Create());
        converted->SetPal(palette);
        converted->AssignFrom(src, fmt);
        if (converted->format != fmt || !HasPixels(converted.get())) return;
        AssignFrom(converted.get(), fmt, keyColour);
        return;
    }

    // The native key in the target format, through this image's palette as it is now.
    const int oldFormat = format;
    format = fmt;
    const uint32_t nativeKey = GetRealColor(keyColour);
    format = oldFormat;

    RunBlock block;
    uint32_t size = 0;
    WithPixelType(fmt, [&](auto pixel) {
        using P = decltype(pixel);
        const P k = P(nativeKey);
        size = EncodeFrom<P>(src, [k](int, int, P v) { return v != k; }, block);
    });
    if (!block.start) return;

    format = fmt;
    width = src->width;
    height = src->height;
    key = keyColour;
    if (fmt == TAVFMT_INDEX8) SetPal(src->palette);
    AdoptRuns(block.raw, block.start, int32_t(size));
    block.raw = nullptr;
}

void TAVRLEImage::AssignFrom(TAVRLEImage* src, int fmt)
{
    if (!src) return;
    if (fmt == 0) fmt = src->format;

    if (fmt == src->format) {
        if (src == this) return;
        RunBlock block;
        if (!block.Allocate(uint32_t(src->dataSize))) return;
        if (src->dataSize > 0) std::memcpy(block.start, src->data, size_t(src->dataSize));
        format = src->format;
        width = src->width;
        height = src->height;
        SetPal(src->palette);
        key = src->key;
        AdoptRuns(block.raw, block.start, src->dataSize);
        block.raw = nullptr;
        return;
    }

    // Another format: decode onto a raw image with an opacity mask, convert the raw image,
    // and encode the converted pixels where the mask says they are opaque. The mask, not
    // a key comparison, keeps the transparent areas exactly: two colours may become one
    // value in the new format, and an opaque pixel may become the key's value.
    if (tavrle::PixelBytesOf(fmt) == 0 || tavrle::PixelBytesOf(src->format) == 0) return;
    const int w = src->width, h = src->height;
    TAVRef<TAVRowImage> decoded(TAVRowImage::Create());
    decoded->SetPal(src->palette);
    if (decoded->Reset(w, h, src->format) != 0 || !HasPixels(decoded.get())) return;
    if (w > 0 && h > 0) decoded->FillRect(0, 0, w - 1, h - 1, 0);
    std::vector<uint8_t> mask(size_t(w) * size_t(h));
    if (!src->DecodeTo(decoded.get(), mask)) return;

    TAVRef<TAVRowImage> converted(TAVRowImage::Create());
    converted->SetPal(palette);
    converted->AssignFrom(decoded.get(), fmt);
    if (converted->format != fmt || !HasPixels(converted.get())) return;

    RunBlock block;
    uint32_t size = 0;
    WithPixelType(fmt, [&](auto pixel) {
        using P = decltype(pixel);
        auto opaque = [&mask, w](int y, int x, P) { return mask[size_t(y) * size_t(w) + size_t(x)] != 0; };
        size = EncodeFrom<P>(converted.get(), opaque, block);
    });
    if (!block.start) return;

    format = fmt;
    width = w;
    height = h;
    key = src->key;
    if (fmt == TAVFMT_INDEX8) SetPal(converted->palette);
    AdoptRuns(block.raw, block.start, int32_t(size));
    block.raw = nullptr;
}

bool TAVRLEImage::DecodeTo(TAVRowImage* dst, std::span<uint8_t> mask)
{
    const int pixelBytes = tavrle::PixelBytesOf(format);
    if (!dst || pixelBytes == 0 || dst->format != format || dst->width != width ||
        dst->height != height || !HasPixels(dst))
        return false;
    const size_t area = size_t(width) * size_t(height);
    if (!mask.empty() && mask.size() < area) return false;
    if (!mask.empty()) std::memset(mask.data(), 0, area);
    if (!data) return true;

    WithPixelType(format, [&](auto pixel) {
        using P = decltype(pixel);
        for (int y = 0; y < height; ++y) {
            tavrle::RowEntry row = tavrle::ReadRow(data, y);
            if (!row.hasRuns) continue;
            P* out = reinterpret_cast<P*>(dst->pixels + size_t(y) * dst->pitch);
            tavrle::ForEachRun<P>(data, row.offset, [&](const tavrle::RunHeader& run, const P* px) {
                std::memcpy(out + run.x, px, run.count * sizeof(P));
                if (!mask.empty())
                    std::memset(mask.data() + size_t(y) * size_t(width) + run.x, 1, run.count);
                return true;
            });
        }
    });
    return true;
}

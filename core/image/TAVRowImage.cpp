// TAVRowImage: pixel storage, colour access, the serialised form and BltTo dispatch.
// The blits and fills are in TAVRowImageBlt.cpp, the PPM and PGM files in
// TAVRowImageInterchange.cpp.
#include <memory>

#include "CodedBlocks.h"
#include "ImageStreamWrite.h"
#include "TAVDataCodec.h"
#include "TAVImage.h"
#include "TAVMem.h"
#include "TAVPalette.h"
#include "TAVStreamReader.h"

using namespace tavimage;

TAVRowImage::TAVRowImage()
{
    subType = SUBTYPE_RAW;
}

TAVRowImage::~TAVRowImage()
{
    TAVMem::Free(rawBlock);
}

TAVRowImage* TAVRowImage::Create()
{
    return new TAVRowImage();
}

// Unlike MakeEmpty, this also restores the default row alignment before the base class's Free
// runs.
void TAVRowImage::Free()
{
    TAVMem::Free(rawBlock);
    rawBlock = nullptr;
    pixels = nullptr;
    bytesPerPixel = 0;
    clipLeft = clipRight = clipTop = clipBottom = 0;
    rowAlign = DEFAULT_ROW_ALIGN;
    TAVImage::Free();
}

// The object must have come from new, as Create does.
void TAVRowImage::Releasei()
{
    delete this;
}

// Leaves a 0 x 0 image with format 0 but keeps rowAlign; every failed Reset or load ends here, so
// no size is left describing freed pixels.
void TAVRowImage::MakeEmpty()
{
    TAVMem::Free(rawBlock);
    rawBlock = nullptr;
    pixels = nullptr;
    width = height = pitch = format = bytesPerPixel = 0;
    clipLeft = clipRight = clipTop = clipBottom = 0;
}

// The size is checked before the old pixels are freed. On any failure the image is emptied rather
// than keeping its previous contents.
int TAVRowImage::Reset(int w, int h, int fmt)
{
    const int bpp = tavBytesPerPixel(fmt);
    if (!SizeInBounds(w, h, bpp) || rowAlign < 1) {
        MakeEmpty();
        return -1;
    }
    TAVMem::Free(rawBlock);
    rawBlock = nullptr;
    pixels = nullptr;
    format = fmt;
    width = w;
    height = h;
    bytesPerPixel = bpp;
    pitch = bpp * w;
    // Rounds the pitch up to a multiple of rowAlign: a 5-pixel RGB565 row takes 10 bytes, and a
    // rowAlign of 4 makes the pitch 12.
    if (pitch % rowAlign != 0) pitch = pitch - pitch % rowAlign + rowAlign;
    // An unsupported format has no pixel storage; every operation skips it.
    if (bpp > 0) {
        void* aligned = nullptr;
        // rawBlock is the block to free later; aligned is where the first row starts.
        TAVMem::AllocAligned(pitch * h, rowAlign, &rawBlock, &aligned);
        if (!aligned) {
            MakeEmpty();
            return -1;
        }
        pixels = static_cast<unsigned char*>(aligned);
    }
    clipLeft = 0;
    // The clip bounds are inclusive, so this covers the whole image.
    clipRight = w - 1;
    clipTop = 0;
    clipBottom = h - 1;
    return 0;
}

// No bounds check: the caller keeps x and y inside the image.
void* TAVRowImage::LockData(int x, int y)
{
    if (!pixels) return nullptr;
    return pixels + (long)y * pitch + (long)x * bytesPerPixel;
}

// The image must have pixels and (x, y) must lie inside it. An 8-bit image without a palette reads
// its index as a grey level.
uint32_t TAVRowImage::GetPixel(int x, int y)
{
    const unsigned char* p = pixels + (long)y * pitch + (long)x * bytesPerPixel;
    switch (format) {
    case TAVFMT_INDEX8: {
        int v = *p;
        if (!palette) return tavGreyToRgb(v);
        // An index the palette does not have reads as black instead of past its entries.
        return v < palette->numColors ? palette->GetIndex(v) : 0;
    }
    case TAVFMT_RGB444:
    case TAVFMT_RGB555:
    case TAVFMT_RGB565: return tavWordToRgb(*reinterpret_cast<const uint16_t*>(p), format);
    case TAVFMT_RGB32: return *reinterpret_cast<const uint32_t*>(p);
    default: return 0;
    }
}

// Stores and returns the value GetRealColor gives for rgb; for any pixel size other than 1, 2 or 4
// bytes it writes nothing and returns 0.
uint32_t TAVRowImage::SetPixel(int x, int y, uint32_t rgb)
{
    unsigned char* p = pixels + (long)y * pitch + (long)x * bytesPerPixel;
    const uint32_t v = GetRealColor(rgb);
    switch (bytesPerPixel) {
    case 1: *p = (unsigned char)v; break;
    case 2: *reinterpret_cast<uint16_t*>(p) = uint16_t(v); break;
    case 4: *reinterpret_cast<uint32_t*>(p) = v; break;
    default: return 0;
    }
    return v;
}

// A fmt of 0 keeps the source's format, and Blt converts when the formats differ. Assigning to
// itself is skipped, because Reset would free the pixels it copies from.
void TAVRowImage::AssignFrom(TAVRowImage* src, int fmt)
{
    if (!src || src == this) return;
    if (Reset(src->width, src->height, fmt ? fmt : src->format) != 0) return;
    Blt(src, 0, 0, width, height, 0, 0);
}

int TAVRowImage::BltTo(TAVRowImage* dst, int x, int y, uint32_t mode, void* param)
{
    return BltTo(dst, x, y, width, height, 0, 0, mode, param);
}

// The blit runs on the destination's method. For TAVBLT_KEY the key value travels in the param
// pointer itself.
int TAVRowImage::BltTo(TAVRowImage* dst, int x, int y, int w, int h, int sx, int sy,
                       uint32_t mode, void* param)
{
    if (!dst) return -1;
    switch (mode) {
    case TAVBLT_COPY: dst->Blt(this, x, y, w, h, sx, sy); return 0;
    case TAVBLT_REMAP: dst->BltR(this, x, y, w, h, sx, sy, param); return 0;
    case TAVBLT_BLEND: dst->BltA(this, x, y, w, h, sx, sy, param); return 0;
    case TAVBLT_KEY:
        dst->BltK(this, x, y, w, h, sx, sy, uint32_t(reinterpret_cast<uintptr_t>(param)));
        return 0;
    default: return -1;
    }
}

namespace {

using TempBuffer = std::unique_ptr<unsigned char, TAVMemFree>;

TempBuffer AllocTemp(int size)
{
    // One byte at least, so that an empty image still has a valid buffer address.
    return TempBuffer(static_cast<unsigned char*>(TAVMem::Alloc(size > 0 ? size : 1)));
}

}  // namespace

// Rows are packed without pitch padding, so the stored form does not depend on rowAlign. It holds
// width, height and format words, then the LZ-coded pixels.
int TAVRowImage::SaveDataToStream(TAVStream* s)
{
    // An image without pixels (freed, or of an unsupported format) is stored as 0 x 0 so
    // that what is written can always be read back.
    const bool hasPixels = pixels && bytesPerPixel > 0;
    const int w = hasPixels ? width : 0, h = hasPixels ? height : 0;
    const int rowBytes = w * bytesPerPixel;
    TempBuffer packed = AllocTemp(rowBytes * h);
    if (!packed) return -1;
    for (int y = 0; y < h; ++y) TAVMem::Copy(packed.get() + y * rowBytes, LockData(0, y), rowBytes);
    if (!WriteInt32(s, w) || !WriteInt32(s, h) || !WriteInt32(s, hasPixels ? format : 0) ||
        TAVDataEncoder::EncodeDataToStream(s, TAVCODEC_LZ, packed.get(), rowBytes * h) != 0)
        return -1;
    return 0;
}

// The order matters: read the header, check the size and that the stream can hold its encoding,
// decode into a packed buffer, and only then Reset and spread the rows out to the pitch. Any
// failure leaves the image empty.
int TAVRowImage::LoadDataFromStream(TAVStream* s)
{
    TAVStreamReader in(s);
    const int32_t w = in.I32(), h = in.I32(), fmt = in.I32();
    if (!in.Ok()) {
        MakeEmpty();
        return -1;
    }
    const int bpp = tavBytesPerPixel(fmt);
    // An empty image (0 x 0) may carry any format word; pixels need a known format.
    const bool empty = w == 0 || h == 0;
    if ((bpp == 0 && !empty) || !SizeInBounds(w, h, bpp) ||
        !in.Holds(tavio::MinEncodedBytes(w * h * bpp))) {
        MakeEmpty();
        return -1;
    }
    const int rowBytes = w * bpp;
    TempBuffer packed = AllocTemp(rowBytes * h);
    // DecodeExactly fails unless the blocks fill exactly rowBytes * h bytes, so no row is left
    // undefined.
    if (!packed || !tavio::DecodeExactly(in, packed.get(), rowBytes * h) || Reset(w, h, fmt) != 0) {
        MakeEmpty();
        return -1;
    }
    for (int y = 0; y < h; ++y) TAVMem::Copy(LockData(0, y), packed.get() + y * rowBytes, rowBytes);
    return 0;
}

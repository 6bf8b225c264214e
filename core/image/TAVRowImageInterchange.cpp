// The raw interchange files of raw images: PPM holds 32-bit colour words, PGM 8-bit
// indices; both are a little-endian int32 width and height followed by the rows, top
// row first, with no padding and no signature.
#include "ImageStreamWrite.h"
#include "TAVImage.h"
#include "TAVMem.h"
#include "TAVPalette.h"
#include "TAVRef.h"
#include "TAVStreamHandle.h"
#include "TAVStreamReader.h"

using namespace tavimage;

namespace {

// Reads the size header and checks it against the bounds and against the bytes the
// stream still holds, before anything is allocated for it.
bool ReadSize(TAVStreamReader& in, int bytesPerPixel, int32_t& w, int32_t& h)
{
    w = in.I32();
    h = in.I32();
    return in.Ok() && TAVImage::SizeInBounds(w, h, bytesPerPixel) &&
           in.Holds(int64_t(w) * h * bytesPerPixel);
}

// Writes the size and the rows of `img` (whose pixels are bytesPerPixel wide). An image
// without pixels is written as 0 x 0.
bool WriteRows(TAVStream* s, TAVRowImage* img)
{
    const int w = img->pixels ? img->width : 0, h = img->pixels ? img->height : 0;
    if (!WriteInt32(s, w) || !WriteInt32(s, h)) return false;
    for (int y = 0; y < h; ++y)
        if (!WriteBytes(s, img->LockData(0, y), w * img->bytesPerPixel)) return false;
    return true;
}

}  // namespace

// Reads a PPM file into `img` as a 32-bit image; the image is left empty on failure.
static int ReadPPM(TAVStream* s, TAVRowImage* img)
{
    TAVStreamReader in(s);
    int32_t w = 0, h = 0;
    if (!ReadSize(in, 4, w, h) || img->Reset(w, h, TAVFMT_RGB32) != 0) return -1;
    for (int y = 0; y < h; ++y)
        if (!in.Bytes(img->LockData(0, y), size_t(w) * 4)) return -1;
    return 0;
}

// Reads a PGM file into `img` as an 8-bit image: all indices in one read at the start of
// the pixel block, then each row moved to its padded place, last row first so that no
// row is overwritten before it has moved.
static int ReadPGM(TAVStream* s, TAVRowImage* img)
{
    TAVStreamReader in(s);
    int32_t w = 0, h = 0;
    if (!ReadSize(in, 1, w, h) || img->Reset(w, h, TAVFMT_INDEX8) != 0) return -1;
    if (!in.Bytes(img->pixels, size_t(w) * h)) return -1;
    for (int y = h - 1; y > 0; --y) TAVMem::Move(img->LockData(0, y), img->pixels + y * w, w);
    return 0;
}

int TAVRowImage::ImportPPM(TAVStream* s, int fmt)
{
    if (!s) return -1;
    if (fmt == TAVFMT_RGB32 || (fmt == 0 && (format == TAVFMT_RGB32 || format == 0))) {
        if (ReadPPM(s, this) == 0) return 0;
        MakeEmpty();
        return -1;
    }
    TAVRef<TAVRowImage> file(TAVRowImage::Create());
    if (ReadPPM(s, file.get()) != 0) {
        MakeEmpty();
        return -1;
    }
    AssignFrom(file.get(), fmt ? fmt : format);
    return 0;
}

int TAVRowImage::ImportPPM(const TAVString& path, int fmt)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_READ);
    if (!s) return -1;
    return ImportPPM(s.get(), fmt);
}

int TAVRowImage::ExportPPM(TAVStream* s)
{
    if (!s) return -1;
    if (format == TAVFMT_RGB32 || !pixels) return WriteRows(s, this) ? 0 : -1;
    TAVRef<TAVRowImage> copy(TAVRowImage::Create());
    copy->AssignFrom(this, TAVFMT_RGB32);
    return WriteRows(s, copy.get()) ? 0 : -1;
}

int TAVRowImage::ExportPPM(const TAVString& path)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_WRITE);
    if (!s) return -1;
    return ExportPPM(s.get());
}

int TAVRowImage::ImportPGM(TAVStream* s, int fmt, TAVPalette* pal)
{
    if (!s) return -1;
    if (fmt == 0 || (fmt == TAVFMT_INDEX8 && (format == TAVFMT_INDEX8 || format == 0))) {
        if (ReadPGM(s, this) == 0) return 0;
        MakeEmpty();
        return -1;
    }
    TAVRef<TAVRowImage> file(TAVRowImage::Create());
    if (ReadPGM(s, file.get()) != 0) {
        MakeEmpty();
        return -1;
    }
    file->SetPal(pal);
    AssignFrom(file.get(), fmt);
    if (format == TAVFMT_INDEX8) SetPal(pal);
    return 0;
}

int TAVRowImage::ImportPGM(const TAVString& path, int fmt, TAVPalette* pal)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_READ);
    if (!s) return -1;
    return ImportPGM(s.get(), fmt, pal);
}

int TAVRowImage::ExportPGM(TAVStream* s, TAVPalette* pal)
{
    if (!s) return -1;
    if (format == TAVFMT_INDEX8 || !pixels) return WriteRows(s, this) ? 0 : -1;
    TAVRef<TAVRowImage> copy(TAVRowImage::Create());
    copy->SetPal(pal);
    copy->AssignFrom(this, TAVFMT_INDEX8);
    return WriteRows(s, copy.get()) ? 0 : -1;
}

int TAVRowImage::ExportPGM(const TAVString& path, TAVPalette* pal)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_WRITE);
    if (!s) return -1;
    return ExportPGM(s.get(), pal);
}

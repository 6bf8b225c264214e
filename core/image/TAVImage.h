// TAVImage: the abstract base of everything that can be drawn (raw images, run-length
// sprites, the canvas). TAVRowImage: an uncompressed image in one of the pixel formats of
// TAVPixelFormat.h, rows aligned to 4 bytes, with a clip rectangle for when it is the
// destination of a blit, the blits between raw images, format conversion, fills, single
// pixel access, its serialised form and the raw PPM (32-bit) and PGM (8-bit) files.
//
// Field order and virtual slot order are part of the module contract: the canvas, the
// rasterizer's textures and game modules derive from or draw onto these classes.
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"
#include "TAVPixelFormat.h"

class TAVPalette;
class TAVRowImage;
class TAVStream;

// Blit modes of TAVImage::BltTo. For REMAP and BLEND the parameter is a TAVBlendTable8*;
// for KEY it carries the key value itself.
enum {
    TAVBLT_COPY = 0,
    TAVBLT_REMAP = 1,
    TAVBLT_BLEND = 2,
    TAVBLT_KEY = 5,
};

class TAV_API TAVImage : public TAVIoObject {
public:
    // Class identifier word of the whole image family.
    static constexpr uint32_t IMAGE_CLASS_ID = 0x10001000;
    // Bounds on image sizes, checked before anything is allocated for a size that comes
    // from a file: each side at most MAX_SIDE pixels, the pixels at most MAX_BYTES bytes.
    static constexpr int MAX_SIDE = 16384;
    static constexpr int MAX_BYTES = 64 << 20;
    // True when width x height pixels of bytesPerPixel bytes stay within those bounds
    // (sizes of 0 are allowed, negative ones are not).
    static bool SizeInBounds(int width, int height, int bytesPerPixel);

    // Slot 1: releases the palette reference.
    void Free() override;
    // Slots 3, 4 come from TAVIoObject (slot 2, Releasei, stays abstract).

    // Slot 5: takes a reference on pal (when not null), then drops the previous palette.
    virtual void SetPal(TAVPalette* pal);
    // Slot 6: the native pixel value of a colour word in this image's format.
    virtual uint32_t GetRealColor(uint32_t rgb);
    // Slot 7: address of pixel (x, y); null here.
    virtual void* LockData(int x, int y);
    // Slot 8: gives the image new pixels of the given size and format; does nothing here.
    virtual int Reset(int width, int height, int format);
    // Slot 9: draws the whole image at (x, y) of dst; -1 here.
    virtual int BltTo(TAVRowImage* dst, int x, int y, uint32_t mode, void* param);
    // Slot 10: draws the w x h window at (sx, sy) of the image at (x, y) of dst; -1 here.
    virtual int BltTo(TAVRowImage* dst, int x, int y, int w, int h, int sx, int sy,
                      uint32_t mode, void* param);
    // Slot 11: fills the inclusive rectangle with a native pixel value; 0 here.
    virtual int FillRect(int left, int top, int right, int bottom, uint32_t value);
    // Slots 12, 13: sub-images exist only on the canvas; null here.
    virtual TAVImage* CreateSubImage(uint32_t id);
    virtual TAVImage* GetSubImage(uint32_t id);

    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t format = 0;
    TAVPalette* palette = nullptr;  // counted reference, for 8-bit images

protected:
    TAVImage();
    ~TAVImage() override;
};

class TAV_API TAVRowImage : public TAVImage {
public:
    // Sub-type word of raw images.
    static constexpr int32_t SUBTYPE_RAW = 1;
    static constexpr int32_t DEFAULT_ROW_ALIGN = 4;

    // A new empty image (all sizes 0, no pixels), reference count 1.
    static TAVRowImage* Create();

    // Slot 1: frees the pixels, zeroes the clip rectangle, resets rowAlign, releases the
    // palette. width, height, pitch and format are kept.
    void Free() override;
    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 3: width, height, format, then the rows packed without padding through the
    // data encoder (LZ method). 0, or -1 when the image cannot be written.
    int SaveDataToStream(TAVStream* s) override;
    // Slot 4: reads that form back. 0, or -1 (image left empty) for a size out of bounds,
    // an unsupported format, a short stream or corrupt coded data.
    int LoadDataFromStream(TAVStream* s) override;
    // Slot 7: address of pixel (x, y); no range check. Null while the image has no pixels.
    void* LockData(int x, int y) override;
    // Slot 8: new pixel block (contents undefined) and the clip rectangle set to the whole
    // image. 0; -1 (image left empty) for a negative or too large size or a failed
    // allocation. An unsupported format gets 0 bytes per pixel and no pixel storage.
    int Reset(int width, int height, int format) override;
    // Slots 9, 10: ask dst to draw this image with Blt, BltR, BltA or BltK; 0 for those
    // modes, -1 for any other.
    int BltTo(TAVRowImage* dst, int x, int y, uint32_t mode, void* param) override;
    int BltTo(TAVRowImage* dst, int x, int y, int w, int h, int sx, int sy, uint32_t mode,
              void* param) override;
    // Slot 11: clipped fill with a native value (low 8 or 16 bits for those formats).
    // 1 when something was (or nothing had to be) filled, 0 for an unsupported format.
    int FillRect(int left, int top, int right, int bottom, uint32_t value) override;

    // Blits onto this image of the w x h window at (sx, sy) of src, placed at (x, y),
    // clipped to this image's clip rectangle and to src. All return 1 when clipping left
    // nothing to draw.
    // Slot 14: same formats copy rows; different formats convert through colour words.
    // 0 after drawing, -1 when this image's format is unsupported.
    virtual int Blt(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy);
    // Slot 15: 8-bit only (-1 otherwise): d = table[d * 256 + s] of a TAVBlendTable8*.
    virtual int BltA(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy, void* table);
    // Slot 16: 8-bit only (-1 otherwise): d = row 0 of the TAVBlendTable8* at s.
    virtual int BltR(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy, void* table);
    // Slot 17: equal supported formats only (-1 otherwise): source pixels equal to key
    // (compared in the pixel's width) leave the destination as it was.
    virtual int BltK(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy, uint32_t key);

    // Slots 18-25: raw interchange files (little-endian int32 width, height, then the rows
    // top first: PPM 4-byte colour words, PGM 1-byte indices). Imports return 0, or -1
    // with the image left empty when the size is out of bounds or the stream ends early.
    // Exports return 0, or -1 when the stream does not take the bytes. The path forms
    // return -1 and leave the image unchanged when the file cannot be opened.
    virtual int ExportPPM(const TAVString& path);
    virtual int ExportPPM(TAVStream* s);
    // format 32, or 0 while this image is 32-bit or empty, reads directly; otherwise the
    // file is converted into the requested format (or the current one for 0).
    virtual int ImportPPM(const TAVString& path, int format);
    virtual int ImportPPM(TAVStream* s, int format);
    // An 8-bit image writes its indices; others are first mapped to pal (nearest colour)
    // or to grey levels when pal is null.
    virtual int ExportPGM(const TAVString& path, TAVPalette* pal);
    virtual int ExportPGM(TAVStream* s, TAVPalette* pal);
    // format 0, or 8 while this image is 8-bit or empty, reads the indices directly (the
    // palette untouched); otherwise they are converted through pal into the requested
    // format, and an 8-bit result takes pal as its palette.
    virtual int ImportPGM(const TAVString& path, int format, TAVPalette* pal);
    virtual int ImportPGM(TAVStream* s, int format, TAVPalette* pal);

    // Reset(src.width, src.height, format or src.format when 0), then Blt of all of src.
    // The palette is not copied.
    void AssignFrom(TAVRowImage* src, int format);
    // Colour word of pixel (x, y), and the store of a colour word as a native value
    // (returned); no range check.
    uint32_t GetPixel(int x, int y);
    uint32_t SetPixel(int x, int y, uint32_t rgb);

    int32_t clipLeft = 0;
    int32_t clipRight = 0;
    int32_t clipTop = 0;
    int32_t clipBottom = 0;
    int32_t rowAlign = DEFAULT_ROW_ALIGN;
    void* rawBlock = nullptr;           // the allocated block, freed by Reset and Free
    unsigned char* pixels = nullptr;    // aligned start of pixel (0, 0) inside rawBlock
    int32_t bytesPerPixel = 0;

protected:
    TAVRowImage();
    ~TAVRowImage() override;

    // Frees the pixels and makes the image as empty as after Create (sizes, format and
    // clip rectangle 0), keeping its palette: the state a failed load leaves.
    void MakeEmpty();
};

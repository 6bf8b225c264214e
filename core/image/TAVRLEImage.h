// TAVRLEImage: a sprite stored as runs of opaque pixels per row (layout in
// TAVRLEImageRuns.h), so that drawing skips transparent pixels without testing them and
// costs only as much as the opaque area. Built from a raw image and a key colour, saved
// and loaded in a compact form, and drawn onto raw images (never a blit destination) by
// plain copy, remap through row 0 of a TAVBlendTable8, or blend through a whole table.
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include <span>

#include "TAVExport.h"
#include "TAVImage.h"
#include "TAVRLEImageIndex.h"

class TAV_API TAVRLEImage : public TAVImage {
public:
    // Sub-type word of run-length images.
    static constexpr int32_t SUBTYPE_RLE = 2;

    // A new empty image (no run data), reference count 1.
    static TAVRLEImage* Create();

    // Slot 1: frees the run data (dataSize, rawBlock, data become 0) and the palette.
    void Free() override;
    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 3: width, height, format, key, dataSize, then the run data through the data
    // encoder (LZ method); the palette is not stored. Returns 1, or -1 when the stream
    // does not take the data.
    int SaveDataToStream(TAVStream* s) override;
    // Slot 4: reads that form back. 1; or -1, with the image left empty, for a short
    // stream, a size out of bounds, a format without runs, corrupt coded data or run data
    // that does not describe an image of the stored size (checked here once, so drawing
    // never has to).
    int LoadDataFromStream(TAVStream* s) override;

    // Slot 9: draws the whole image with its top-left corner at (x, y) of dst. Decides
    // once whether clipping is needed; unclipped runs are copied with no per-pixel tests.
    int BltTo(TAVRowImage* dst, int x, int y, uint32_t mode, void* param) override;
    // Slot 10: draws the w x h window at (sx, sy) of this image at (x, y) of dst, clipped
    // to dst's clip rectangle (and to this image, so a window reaching outside it only
    // draws the part inside).
    // Both blits: -1 when dst's format differs from this image's, or for remap and blend
    // on a non-8-bit image or without a table of enough rows; 0 otherwise, including
    // when nothing is visible and for modes other than copy, remap and blend.
    int BltTo(TAVRowImage* dst, int x, int y, int w, int h, int sx, int sy, uint32_t mode,
              void* param) override;

    // Encodes src in pixel format `format` (8, 12, 15 or 16; others do nothing) with the
    // transparent colour `key` (an RGB colour word, stored as given). A source of another
    // format is first converted into a temporary raw image carrying this image's palette.
    // For format 8 the native key is the nearest index of this image's palette when the
    // call begins (its grey level without one), and src's palette becomes this image's.
    void AssignFrom(TAVRowImage* src, int format, uint32_t key);
    // Makes this image a copy of src (format equal to src's, or 0), or a conversion of src
    // into another run format that keeps exactly src's transparent areas (an 8-bit
    // result maps colours through this image's palette, or to grey levels).
    void AssignFrom(TAVRLEImage* src, int format);

    // Decodes this image onto dst (which must have its size and format): opaque pixels
    // are copied, the rest of dst is left as it was. When `mask` is given (width x height
    // bytes, row by row) it receives 1 for every opaque pixel and 0 elsewhere. False when
    // dst or the mask does not fit.
    bool DecodeTo(TAVRowImage* dst, std::span<uint8_t> mask = {});

    uint32_t key = 0;               // key colour as given to AssignFrom (RGB colour word)
    int32_t dataSize = 0;           // bytes of run data
    void* rawBlock = nullptr;       // the allocated block, owned
    unsigned char* data = nullptr;  // 4-byte aligned start of the run data in rawBlock

protected:
    TAVRLEImage();
    ~TAVRLEImage() override;

private:
    // Takes over a run-data block (freeing the previous one) and indexes it; width,
    // height and format must already describe it.
    void AdoptRuns(void* block, unsigned char* start, int32_t size);
    void FreeRuns();

    // Where each row's runs reach every few columns, for windowed drawing. Derived from
    // the run data (never stored) and kept after the contract fields.
    tavrle::RunIndex runIndex;
};

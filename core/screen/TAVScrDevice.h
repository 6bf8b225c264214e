// TAVScrDevice: the only way to the display memory. A device describes its screen
// (TAVSCREENCAPS), hands out the address of screen pixel (0, 0) for writing and takes it
// back. The canvas reads the description once to choose its copy routine and then locks,
// writes and releases the frame buffer once per copy.
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVTypes.h"

// Screen description: ten signed 32-bit words.
struct TAVSCREENCAPS {
    int32_t width;          // pixels
    int32_t height;         // pixels
    int32_t bitsPerPixel;
    int32_t bytesPerPixel;
    int32_t valid;          // non-zero once filled in by a successful Setup
    int32_t xPitch;         // bytes from a pixel to its right-hand neighbour (any sign)
    int32_t yPitch;         // bytes from a pixel to the one below it (any sign)
    int32_t reserved[3];    // 0
};
static_assert(sizeof(TAVSCREENCAPS) == 40);

class TAV_API TAVScrDevice {
public:
    // Slot 1.
    virtual ~TAVScrDevice() = default;
    // Slot 2: *address = address of screen pixel (0, 0), or null when the screen cannot be
    // written now (the caller must then not write). Returns 0.
    virtual uint32_t LockAddress(void** address) = 0;
    // Slot 3: ends the writes begun by LockAddress. Returns 0.
    virtual uint32_t ReleaseAddress(void* address) = 0;
    // Slot 4: copies the ten words of the description. Returns 0.
    virtual uint32_t GetScreenCaps(TAVSCREENCAPS* caps) = 0;

protected:
    TAVScrDevice() = default;
    TAVScrDevice(const TAVScrDevice&) = default;
    TAVScrDevice& operator=(const TAVScrDevice&) = default;
};

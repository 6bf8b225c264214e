/*
 * Screen device that reads the platform display's properties in Setup and brackets each
 * frame-buffer access with the display's BeginDraw and EndDraw.
 */
#include "TAVGXScrDevice.h"

TAVGXScrDevice::TAVGXScrDevice() : caps{}, gxProps{} {}

int TAVGXScrDevice::Setup(int width, int height, int /*bpp*/)
{
    tavplat::Display* display = tavplat::GetDisplay();
    gxProps = display ? display->GetProperties() : tavplat::DisplayProperties{};
    // Compared in 64 bits so that the properties' own integer type cannot change the outcome.
    if (int64_t(gxProps.width) != width || int64_t(gxProps.height) != height) return -1;
    // caps is cleared first so that the reserved words and any field not set below are 0.
    caps = TAVSCREENCAPS{};
    caps.width = width;
    caps.height = height;
    caps.bitsPerPixel = 16;
    caps.bytesPerPixel = 2;
    caps.valid = 1;
    caps.xPitch = gxProps.xPitch;
    caps.yPitch = gxProps.yPitch;
    return 0;
}

uint32_t TAVGXScrDevice::LockAddress(void** address)
{
    tavplat::Display* display = tavplat::GetDisplay();
    *address = display ? display->BeginDraw() : nullptr;
    return 0;
}

uint32_t TAVGXScrDevice::ReleaseAddress(void* /*address*/)
{
    if (tavplat::Display* display = tavplat::GetDisplay()) display->EndDraw();
    return 0;
}

uint32_t TAVGXScrDevice::GetScreenCaps(TAVSCREENCAPS* out)
{
    *out = caps;
    return 0;
}

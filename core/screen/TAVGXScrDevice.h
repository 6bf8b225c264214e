// TAVGXScrDevice: the screen device over the platform display (the handheld's game
// display API on the device; platform/Display.h here). The host opens and closes the
// display itself; the device only describes it and brackets the writes.
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVScrDevice.h"
#include "platform/Display.h"

class TAV_API TAVGXScrDevice : public TAVScrDevice {
public:
    // An unset device: every word of caps is 0.
    TAVGXScrDevice();
    // Does not touch the display (the host closes it).
    ~TAVGXScrDevice() override = default;

    // Reads the open display's properties into gxProps. When its width and height are
    // the ones asked for, fills caps (width, height, 16 bits, 2 bytes per pixel, valid,
    // the display's pitches) and returns 0; otherwise returns -1 with caps as it was. The
    // device always describes a 16-bit 5-6-5 frame buffer, so bpp is not used. With no
    // display open the properties are all 0, which no screen size matches.
    int Setup(int width, int height, int bpp);

    // Slot 2: the display's frame-buffer address (BeginDraw), or null with no display
    // open. Returns 0 either way.
    uint32_t LockAddress(void** address) override;
    // Slot 3: EndDraw. Returns 0.
    uint32_t ReleaseAddress(void* address) override;
    // Slot 4.
    uint32_t GetScreenCaps(TAVSCREENCAPS* caps) override;

    TAVSCREENCAPS caps;
    tavplat::DisplayProperties gxProps;  // as last reported by the display
};

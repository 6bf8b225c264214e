/*
 * Offsets another device's frame-buffer address and narrows its description to a sub-rectangle;
 * Inside fetches the screen's description on every lock and query, so both follow the screen's
 * current state.
 */
#include "TAVScrAreaDevice.h"

TAVScrAreaDevice::TAVScrAreaDevice(TAVScrDevice* s, int l, int t, int w, int h)
    : screen(s), left(l), top(t), width(w), height(h)
{
}

bool TAVScrAreaDevice::Inside(TAVSCREENCAPS* sc)
{
    *sc = TAVSCREENCAPS{};
    if (!screen) return false;
    screen->GetScreenCaps(sc);
    // The sums are taken in 64 bits so that a large left or width cannot wrap past the check.
    return sc->valid && left >= 0 && top >= 0 && width > 0 && height > 0 &&
           int64_t(left) + width <= sc->width && int64_t(top) + height <= sc->height;
}

uint32_t TAVScrAreaDevice::LockAddress(void** address)
{
    *address = nullptr;
    if (!screen) return 0;
    void* base = nullptr;
    // The screen is locked even when the area lies outside it, so ReleaseAddress must still follow
    // every lock.
    screen->LockAddress(&base);
    TAVSCREENCAPS sc;
    if (base && Inside(&sc))
        *address = static_cast<uint8_t*>(base) + int64_t(left) * sc.xPitch + int64_t(top) * sc.yPitch;
    return 0;
}

uint32_t TAVScrAreaDevice::ReleaseAddress(void* /*address*/)
{
    if (screen) screen->ReleaseAddress(nullptr);
    return 0;
}

uint32_t TAVScrAreaDevice::GetScreenCaps(TAVSCREENCAPS* caps)
{
    TAVSCREENCAPS sc;
    const bool inside = Inside(&sc);
    *caps = sc;
    caps->width = width;
    caps->height = height;
    caps->valid = inside ? 1 : 0;
    return 0;
}

// The headless display: the frame buffer lives in memory only, nothing is shown, and the
// only events are those posted from outside (input scripts, tests).
#include "DisplayBackends.h"

namespace tavplat {

namespace {

class HeadlessDisplay final : public Display {
protected:
    void ShowFrame(std::span<const uint16_t>, DisplayTurn) override {}
    void PumpEvents() override {}
};

}  // namespace

namespace headless_display {

Display* Open(const DisplayOptions&)
{
    return new HeadlessDisplay();
}

}  // namespace headless_display

}  // namespace tavplat

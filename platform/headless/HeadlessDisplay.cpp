// The headless display: the frame buffer lives in memory only, nothing is shown, and the
// only events are those posted from outside (input scripts, tests).
#include "DisplayBackends.h"

namespace tavplat {

namespace {

class HeadlessDisplay final : public Display {
public:
    // Nothing limits the scale of a picture never shown: the one asked for is kept.
    explicit HeadlessDisplay(const DisplayOptions& options) : Display(options)
    {
        openedScale_ = options.scale > 0 ? options.scale : 1;
    }

protected:
    void ShowFrame(std::span<const uint16_t>, DisplayTurn) override {}
    void PumpEvents() override {}
};

}  // namespace

namespace headless_display {

Display* Open(const DisplayOptions& options)
{
    return new HeadlessDisplay(options);
}

}  // namespace headless_display

}  // namespace tavplat

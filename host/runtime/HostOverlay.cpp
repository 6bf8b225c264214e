/*
 * Draws the host's line over the top of the picture and keeps the display's copy of it current.
 * ShowVolume only records a level and a start time. Update decides whether the volume is still
 * due, sums up the whole overlay as a text through Describe, and rebuilds with Build only when
 * that text differs from the one last given to the display.
 */
#include "HostOverlay.h"

#include "OverlayText.h"

namespace {

constexpr int HEIGHT = 11;  // text rows with shadow and a margin; within the 16 free rows
constexpr int TEXT_Y = 3;
constexpr int MARGIN = 4;
constexpr int BAR_STEPS = 10;
constexpr uint16_t WHITE = 0xFFFF;
constexpr uint16_t YELLOW = 0xFFE0;
constexpr uint16_t DIM = 0x4208;  // the empty part of the volume bar

}  // namespace

void HostOverlay::ShowVolume(int level, bool muted, uint32_t now)
{
    level_ = level;
    muted_ = muted;
    volumeSince_ = now;
    volumePending_ = true;
}

std::string HostOverlay::Describe(bool volumeShown, tavplat::DisplayTurn turn) const
{
    // The turn is part of the description because the overlay's width depends on it, so a turn
    // change forces a rebuild even when the text is the same.
    std::string d = std::to_string(int(turn)) + "|" + frameTime_ + "|" + (paused_ ? "paused" : "");
    if (volumeShown) d += "|" + (muted_ ? std::string("muted") : std::to_string(level_));
    return d;
}

void HostOverlay::Update(tavplat::Display* display, uint32_t now)
{
    // Unsigned subtraction keeps the age right even when the millisecond clock wraps.
    if (volumePending_ && now - volumeSince_ >= MESSAGE_MS) volumePending_ = false;
    const std::string description = Describe(volumePending_, display->GetTurn());
    if (description == shown_) return;
    shown_ = description;
    // When there is nothing to show, the display gets an empty overlay.
    const bool empty = !volumePending_ && frameTime_.empty() && !paused_;
    display->SetOverlay(empty ? tavplat::DisplayOverlay() : Build(volumePending_, tavplat::ShownWidth(display->GetTurn())));
}

tavplat::DisplayOverlay HostOverlay::Build(bool volumeShown, int width) const
{
    tavplat::DisplayOverlay o;
    o.width = width;
    o.height = HEIGHT;
    // Both buffers start at zero with one entry per pixel, and the draw calls fill in only what
    // they cover.
    o.pixels.assign(size_t(width * HEIGHT), 0);
    o.opaque.assign(size_t(width * HEIGHT), 0);

    if (volumeShown) {
        if (muted_) {
            overlay_text::Draw(o, MARGIN, TEXT_Y, "MUTED", YELLOW);
        } else {
            // VOLUME, a bar of ten steps, and the percentage.
            overlay_text::Draw(o, MARGIN, TEXT_Y, "VOLUME", WHITE);
            const int barX = MARGIN + overlay_text::Width("VOLUME ");
            for (int step = 0; step < BAR_STEPS; ++step) {
                // A step lights once the level reaches its midpoint, so the bar rounds to the
                // nearest ten. At 73, 730 reaches 650 but not 750, so 7 steps light; at 75, 8
                // steps light.
                const bool lit = level_ * BAR_STEPS >= (step + 1) * 100 - 50;
                // Each step is 3 pixels wide on a 4-pixel pitch. The shadow is drawn first, one
                // pixel down and right, so the step covers all of it but its edge.
                overlay_text::Fill(o, barX + step * 4 + 1, TEXT_Y + 1, 3, 5, 0x0000);  // shadow
                overlay_text::Fill(o, barX + step * 4, TEXT_Y, 3, 5, lit ? WHITE : DIM);
            }
            overlay_text::Draw(o, barX + BAR_STEPS * 4 + 4, TEXT_Y, std::to_string(level_) + "%", WHITE);
        }
    }
    if (paused_) {
        const char* text = "PAUSED";
        // PAUSED is centred, the volume sits at the left margin and the frame time at the right
        // one.
        overlay_text::Draw(o, (width - overlay_text::Width(text)) / 2, TEXT_Y, text, YELLOW);
    }
    if (!frameTime_.empty())
        overlay_text::Draw(o, width - MARGIN - overlay_text::Width(frameTime_), TEXT_Y, frameTime_, WHITE);
    return o;
}

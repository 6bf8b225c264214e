// What the host shows over the top of the picture, above the game's canvas: the volume
// for a moment after it changes, the frame time while that is switched on, and "PAUSED"
// while the game waits for the window to come back. The overlay is built again only when
// what it says changes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Display.h"

class HostOverlay {
public:
    // How long the volume stays on screen after a change.
    static constexpr uint32_t MESSAGE_MS = 1500;

    // Shows the sound output's level (0 to 100) or that it is muted, from `now` (the
    // platform clock in milliseconds) for MESSAGE_MS.
    void ShowVolume(int level, bool muted, uint32_t now);
    // The frame-time text at the top right; empty shows none.
    void SetFrameTime(const std::string& text) { frameTime_ = text; }
    void SetPaused(bool paused) { paused_ = paused; }

    // Gives the display the overlay for `now` when it differs from the one it has.
    void Update(tavplat::Display* display, uint32_t now);

private:
    // The overlay's content as text, to see whether anything changed.
    std::string Describe(bool volumeShown, tavplat::DisplayTurn turn) const;
    tavplat::DisplayOverlay Build(bool volumeShown, int width) const;

    int level_ = 100;
    bool muted_ = false;
    uint32_t volumeSince_ = 0;
    bool volumePending_ = false;  // shown until MESSAGE_MS after volumeSince_
    std::string frameTime_;
    bool paused_ = false;
    std::string shown_;  // Describe() of the overlay the display has
};

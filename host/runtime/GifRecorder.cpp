/*
 * Records frames as GIF images, each covering only what changed. A frame is drawn into shown_
 * upright for the recording and compared with previous_ to find the changed rectangle. That
 * rectangle is indexed and coded at once, then held as pending_ until the next change or Stop
 * fixes its delay. Start must come first.
 */
#include "GifRecorder.h"

#include <algorithm>
#include <cstring>

bool GifRecorder::Start(const std::string& path, std::string& error)
{
    if (!writer_.Open(path)) {
        error = writer_.Error();
        return false;
    }
    path_ = path;
    recording_ = true;
    hasPending_ = false;
    images_ = 0;
    return true;
}

void GifRecorder::AddFrame(std::span<const uint16_t> frame, tavplat::DisplayTurn turn, uint32_t timeMs)
{
    if (!recording_) return;
    const bool first = images_ == 0;
    // The first frame fixes the orientation and size and writes the screen. It is coded whole
    // against an all-zero previous_.
    if (first) {
        turn_ = turn;
        width_ = tavplat::ShownWidth(turn);
        height_ = tavplat::ShownHeight(turn);
        shown_.assign(size_t(width_) * size_t(height_), 0);
        previous_ = shown_;
        startMs_ = timeMs;
        writer_.WriteScreen(width_, height_);
    }
    lastMs_ = timeMs;
    tavplat::ShowPicture(frame, turn_, shown_.data());

    // The rectangle that differs from the picture the images so far leave behind.
    const size_t rowBytes = size_t(width_) * sizeof(uint16_t);
    auto row = [&](std::vector<uint16_t>& picture, int y) { return picture.data() + size_t(y) * size_t(width_); };
    int top = 0, bottom = height_ - 1, left = 0, right = width_ - 1;
    if (!first) {
        while (top < height_ && std::memcmp(row(shown_, top), row(previous_, top), rowBytes) == 0) ++top;
        if (top == height_) return;  // nothing changed: the held image stays longer
        while (std::memcmp(row(shown_, bottom), row(previous_, bottom), rowBytes) == 0) --bottom;
        left = width_;
        right = -1;
        for (int y = top; y <= bottom; ++y) {
            const uint16_t* now = row(shown_, y);
            const uint16_t* before = row(previous_, y);
            int l = 0, r = width_ - 1;
            while (l < width_ && now[l] == before[l]) ++l;
            if (l == width_) continue;
            while (now[r] == before[r]) --r;
            left = std::min(left, l);
            right = std::max(right, r);
        }
    }
    // For example, rows 10 to 12 that differ in columns 5 to 8 give a 4 x 3 image at (5, 10).
    const int w = right - left + 1, h = bottom - top + 1;
    // previous_ takes the rectangle so that the next frame is compared with what the written
    // images leave.
    for (int y = top; y <= bottom; ++y)
        std::memcpy(row(previous_, y) + left, row(shown_, y) + left, size_t(w) * sizeof(uint16_t));

    GifImage image;
    image.left = left;
    image.top = top;
    image.width = w;
    image.height = h;
    colours_.Index(row(shown_, top) + left, w, h, width_);
    image.table = colours_.Table();
    writer_.Encode(colours_.Indices(), image);

    // The held image's delay ends at this frame's time.
    if (hasPending_) WritePending(timeMs);
    pending_ = std::move(image);
    pendingMs_ = timeMs;
    hasPending_ = true;
    ++images_;
}

void GifRecorder::WritePending(uint32_t untilMs)
{
    // A GIF delay holds at most 655.35 s; a longer still picture is cut short.
    const uint32_t delay = Centiseconds(untilMs) - Centiseconds(pendingMs_);
    pending_.delay = uint16_t(std::min<uint32_t>(delay, 0xFFFF));
    writer_.Write(pending_);
    hasPending_ = false;
}

bool GifRecorder::Stop(uint32_t timeMs, std::string& error)
{
    if (!recording_) return true;
    recording_ = false;
    if (!hasPending_) {
        writer_.Abandon();
        error = "nothing was shown";
        return false;
    }
    lastMs_ = timeMs;
    WritePending(timeMs);
    if (!writer_.Close()) {
        error = writer_.Error();
        return false;
    }
    return true;
}

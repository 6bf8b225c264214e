#include "Progress.h"

#include <unistd.h>

#include <cstdio>

namespace tavtool {

namespace {

constexpr auto REDRAW = std::chrono::milliseconds(100);

// The progress on the terminal now: one at a time, as the tools do one long job at a time.
Progress* active = nullptr;

}  // namespace

Progress::Progress(std::string tool, std::string what)
    : label(std::move(tool) + ": " + std::move(what)), shown(::isatty(STDERR_FILENO) == 1)
{
    if (shown) active = this;
}

Progress::~Progress()
{
    Done();
    if (active == this) active = nullptr;
}

void Progress::Done()
{
    if (!drawn) return;
    // Back to the start of the line, cleared to its end.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn = false;
    percent = -1;
}

void Progress::Update(double done, double total)
{
    if (!shown || total <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn && now - last < REDRAW) return;
    const int p = done >= total ? 100 : done <= 0 ? 0 : int(done * 100 / total);
    if (p == percent) return;
    percent = p;
    last = now;
    drawn = true;
    std::fprintf(stderr, "\r%s %3d%%", label.c_str(), p);
    std::fflush(stderr);
}

void ClearProgressLine()
{
    if (active) active->Done();
}

}  // namespace tavtool

#include "platform/DebugOutput.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/Utf.h"

namespace tavplat {

namespace {
std::atomic<bool> g_enabled{true};
}

void SetDebugOutputEnabled(bool on)
{
    g_enabled = on;
}

bool IsDebugOutputEnabled()
{
    return g_enabled;
}

void DebugOutput(std::u16string_view text)
{
    if (!g_enabled) return;
    // The system ends its lines with "\r\n"; a Linux terminal wants "\n".
    std::string utf8;
    for (char c : ToUtf8(text))
        if (c != '\r') utf8 += c;
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tavplat

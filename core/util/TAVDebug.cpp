/*
 * Formats debug lines and sends each one to an optional sink and to the platform output. It also
 * keeps one fixed call-stack buffer that starts with a prefix and has entries appended after "<="
 * separators. The sink and hook are plain globals set by SetDebuger and SetCallStackHook, and
 * ResetCallStack restores the buffer to the prefix alone.
 */
#include "TAVDebug.h"

#include <cstdarg>

#include "TAVTextUtil.h"
#include "platform/DebugOutput.h"

namespace {

constexpr wchar kCallStackStart[] = u"CallStack: ";

TAVDebuger* g_sink = nullptr;
TAVDebug::CallStackHook g_hook = nullptr;
wchar g_callStack[TAVDebug::CALLSTACK_UNITS] = u"CallStack: ";

}  // namespace

void TAVDebug::DPF(const wchar* fmt, ...)
{
    wchar line[LINE_UNITS + 2];  // room for the "\r\n" the output gets
    va_list args;
    va_start(args, fmt);
    TAVTextUtil::Vsnprintf(line, LINE_UNITS, fmt, args);
    va_end(args);
    // The sink receives the line without the break; only the platform output gets "\r\n".
    if (g_sink) g_sink->OutputDebugLine(line);
    TAVTextUtil::Strcat(line, u"\r\n");
    tavplat::DebugOutput(line);
}

void TAVDebug::SetDebuger(TAVDebuger* sink)
{
    g_sink = sink;
}

void TAVDebug::FailAssert(const wchar*, const wchar*, int) {}

void TAVDebug::AddToCallStack(const wchar* fmt, ...)
{
    wchar entry[CALLSTACK_ENTRY_UNITS];
    va_list args;
    va_start(args, fmt);
    TAVTextUtil::Vsnprintf(entry, CALLSTACK_ENTRY_UNITS, fmt, args);
    va_end(args);

    int used = TAVTextUtil::Strlen(g_callStack);
    // One unit is kept for the terminator. Example: with 3 units of room, "<=" and only the first
    // character of the entry fit, and a full buffer still gets its terminator.
    int room = CALLSTACK_UNITS - 1 - used;
    const wchar* parts[] = {u"<=", entry};
    for (const wchar* part : parts)
        for (; *part && room > 0; ++part, --room) g_callStack[used++] = *part;
    g_callStack[used] = 0;
}

void TAVDebug::GetCallStack(wchar* dst)
{
    TAVTextUtil::Strcpy(dst, g_callStack);
}

wchar* TAVDebug::GetCallStackPtr()
{
    return g_callStack;
}

void TAVDebug::ShowCallStack()
{
    if (g_hook) g_hook(g_callStack);
}

void TAVDebug::SetCallStackHook(CallStackHook hook)
{
    g_hook = hook;
}

void TAVDebug::EnableOutput(bool on)
{
    tavplat::SetDebugOutputEnabled(on);
}

void TAVDebug::ResetCallStack()
{
    // This drops every appended entry, leaving just the prefix the buffer starts with.
    TAVTextUtil::Strcpy(g_callStack, kCallStackStart);
}

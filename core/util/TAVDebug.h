// Debug output, an optional application sink for debug lines, and a text call stack.
// None of these ever stops the program.
#pragma once

#include "TAVExport.h"
#include "TAVTypes.h"

// Supplied by an application that wants to see the debug lines (its first virtual
// operation receives each one).
class TAV_API TAVDebuger {
public:
    virtual void OutputDebugLine(const wchar* text) = 0;

protected:
    ~TAVDebuger() = default;
};

class TAV_API TAVDebug {
public:
    static constexpr int LINE_UNITS = 128;         // a debug line holds at most 127 characters
    static constexpr int CALLSTACK_UNITS = 1024;   // call-stack text, terminator included
    static constexpr int CALLSTACK_ENTRY_UNITS = 260;  // one entry holds at most 259

    typedef void (*CallStackHook)(const wchar* text);

    // Formats a line (C printf conventions, truncated to 127 characters), hands it to the
    // sink when one is set, then writes it to the platform debug output.
    static void DPF(const wchar* fmt, ...);
    static void SetDebuger(TAVDebuger* sink);
    static void FailAssert(const wchar* file, const wchar* expression, int line);
    // Appends "<=" and the formatted entry; text that no longer fits is cut off.
    static void AddToCallStack(const wchar* fmt, ...);
    // dst must hold CALLSTACK_UNITS units.
    static void GetCallStack(wchar* dst);
    static wchar* GetCallStackPtr();
    static void ShowCallStack();

    // Installs the function ShowCallStack hands the text to (none by default).
    static void SetCallStackHook(CallStackHook hook);
    // Switches the platform debug output (stderr) on or off; the sink still gets lines.
    static void EnableOutput(bool on);
    // Restores the call stack to its initial "CallStack: " (for tests and restarts).
    static void ResetCallStack();
};

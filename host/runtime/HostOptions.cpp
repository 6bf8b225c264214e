/*
 * Describes the host's command line as one command of the shared frame: its options, its help text
 * and its exit statuses. ParseHostOptions lets the shared parser split argv against that command
 * and answers help and version requests. It then walks the parsed options in order, checking each
 * value's range. It stops at the first bad value with a one-line error for the caller to report.
 */
#include "HostOptions.h"

#include "HostKeys.h"

#include <charconv>

namespace {

// The whole text must be one decimal number within lo..hi: "12" passes, while "12x", "" and values
// beyond long's range fail. from_chars accepts a leading minus, so "-3" is read and then rejected
// by the range check.
bool ParseNumber(std::string_view text, long lo, long hi, long& out)
{
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// This text comes before the host-key help and the exit statuses in the --help output.
const char* const DETAILS =
    "Runs the game system: the launcher first, then the games it starts.\n"
    "\n"
    "An input script (--script) holds one event per line, # starts a comment:\n"
    "  FRAME key up|down|left|right|a|b|c|start down|up\n"
    "  FRAME pen down|move|up X Y      (screen coordinates)\n"
    "  FRAME char TEXT\n"
    "  FRAME pad BUTTON down|up        (the virtual gamepad: South, East, West, North,\n"
    "                                   Back, Start, LeftShoulder, RightShoulder, DpadUp,\n"
    "                                   DpadDown, DpadLeft, DpadRight)\n"
    "  FRAME pad stick X Y             (left stick, -100 to 100 percent)\n"
    "  FRAME pad plug|unplug\n"
    "  FRAME focus lost|gained         (the window loses or regains the keyboard)\n"
    "  FRAME close\n"
    "\n"
    "Keys: the arrow keys, Enter (A), Escape (B), Space (C), Tab (start); a game's\n"
    "descriptor may remap them. The mouse is the stylus. Gamepads: the d-pad and the\n"
    "left stick are the arrows, the south, east and west buttons A, B and C, start start.\n"
    "\n";

// The leading newlines set it apart from the key help that precedes it.
const char* const EXIT_STATUS = "\n\nExit status: 0 done, 1 failure, 2 usage error.";

}  // namespace

const tavtool::Verb& HostCommand()
{
    // Built once, on the first call, and then shared, so the parser and HostUsage always read the
    // same option list.
    static const tavtool::Verb command = {
        "",
        "",
        "The Tavro Vell game system.",
        std::string(DETAILS) + HostKeys::Help() + EXIT_STATUS,
        {{"root", "DIR", "device root folder (default: the demo device of the build, or the installed one)"},
         {"scale", "N", "window scale factor, 1 to 8 (lowered to the largest that fits the screen)"},
         {"fullscreen", "", "start in fullscreen (F11 or Alt+Enter switches)"},
         {"headless", "", "no window and no sound card; the clock is virtual"},
         {"frames", "N", "stop after N idle turns"},
         {"script", "FILE", "replay the input events in FILE"},
         {"shot", "FRAME:FILE.png", "save the 240 x 320 screen after that idle turn (repeatable)"},
         {"wav", "FILE", "write every audio buffer to a WAV file"},
         {"gif", "FILE", "record the frames shown as an animated GIF (F9 records in a window)"},
         {"start", "INI", "start this module descriptor instead of the launcher; closing it ends the host"},
         {"volume", "N", "sound output level, 0 to 100 percent (F7/F8 step it, F6 mutes)"},
         {"fps", "", "show the frame time over the picture (F3 switches)"},
         {"config", "FILE", "settings file (default: $XDG_CONFIG_HOME/tavro/host.ini)"},
         {"print-config", "", "print the settings in effect (file and options) and exit"}},
        0,
        0,
        nullptr,
    };
    return command;
}

std::string HostUsage()
{
    return tavtool::CommandHelp(HOST_PROGRAM, HostCommand());
}

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error)
{
    // argv[0] is the program's name and is skipped. With argc 0 there is nothing to skip.
    std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    tavtool::Args args;
    tavtool::Request request = tavtool::Request::Run;
    if (!tavtool::Tool::Parse(HostCommand(), words, args, request, error)) return false;
    options.help = request == tavtool::Request::Help;
    options.version = request == tavtool::Request::Version;
    // For help or version the options are never examined, so their values are not checked.
    if (request != tavtool::Request::Run) return true;

    long n = 0;
    // Options are taken in command-line order. A repeated option keeps its last value, except
    // --shot, which adds another shot each time.
    for (const tavtool::Args::Option& o : args.options) {
        if (o.name == "headless") {
            options.headless = true;
        } else if (o.name == "fullscreen") {
            options.fullscreen = true;
        } else if (o.name == "root") {
            options.root = o.value;
        } else if (o.name == "scale") {
            if (!ParseNumber(o.value, 1, 8, n)) {
                error = "--scale takes a number from 1 to 8, not '" + o.value + "'";
                return false;
            }
            // The range is already checked, so the cast to int loses nothing.
            options.scale = int(n);
        } else if (o.name == "frames") {
            // Zero is allowed and ends the run before the first idle turn.
            if (!ParseNumber(o.value, 0, 1L << 40, n)) {
                error = "--frames takes a number of frames, not '" + o.value + "'";
                return false;
            }
            options.frames = n;
        } else if (o.name == "script") {
            options.script = o.value;
        } else if (o.name == "start") {
            options.start = o.value;
        } else if (o.name == "volume") {
            if (!ParseNumber(o.value, 0, 100, n)) {
                error = "--volume takes a number from 0 to 100, not '" + o.value + "'";
                return false;
            }
            options.volume = int(n);
        } else if (o.name == "fps") {
            options.frameTime = true;
        } else if (o.name == "config") {
            options.config = o.value;
        } else if (o.name == "print-config") {
            options.printConfig = true;
        } else if (o.name == "wav") {
            options.wav = o.value;
        } else if (o.name == "gif") {
            options.gif = o.value;
        } else if (o.name == "shot") {
            // The value is split at the first colon: "12:out.png" gives frame 12 and file
            // "out.png", and the file name may itself contain colons. "out.png", "12:" and
            // "x:out.png" are all rejected.
            const size_t colon = o.value.find(':');
            if (colon == std::string::npos || colon + 1 == o.value.size() ||
                !ParseNumber(std::string_view(o.value).substr(0, colon), 0, 2147483647L, n)) {
                error = "--shot takes FRAME:FILE.png, not '" + o.value + "'";
                return false;
            }
            // The frame's upper bound of 2147483647 keeps the cast to int lossless.
            options.shots.push_back({int(n), o.value.substr(colon + 1)});
        }
    }
    return true;
}

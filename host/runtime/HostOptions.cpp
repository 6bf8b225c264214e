#include "HostOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

bool ParseNumber(const char* text, long lo, long hi, long& out)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* HostUsage()
{
    return "Usage: TGSWinCE [options]\n"
           "Runs the game system: the launcher first, then the games it starts.\n"
           "\n"
           "  --root DIR           device root folder (default: the demo device of the build)\n"
           "  --scale N            window scale factor, 1 to 8\n"
           "  --headless           no window and no sound card; the clock is virtual\n"
           "  --frames N           stop after N idle turns\n"
           "  --script FILE        input events, one per line:\n"
           "                         FRAME key up|down|left|right|a|b|c|start down|up\n"
           "                         FRAME pen down|move|up X Y   (screen coordinates)\n"
           "                         FRAME char TEXT\n"
           "                         FRAME close\n"
           "  --shot FRAME:FILE.png save the 240 x 320 screen after that idle turn (repeatable)\n"
           "  --wav FILE           write every audio buffer to a WAV file\n"
           "  --start INI          start this module descriptor (a device path such as\n"
           "                       '\\Vell\\Game\\Gallery.ini') instead of the launcher;\n"
           "                       closing that module ends the host\n"
           "  --help               this text\n";
}

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--root") {
            if (!value(v)) return false;
            options.root = v;
        } else if (arg == "--scale") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 1, 8, n)) {
                error = "--scale takes a number from 1 to 8, not '" + std::string(v) + "'";
                return false;
            }
            options.scale = int(n);
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 0, 1L << 40, n)) {
                error = "--frames takes a number of frames, not '" + std::string(v) + "'";
                return false;
            }
            options.frames = n;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            options.script = v;
        } else if (arg == "--start") {
            if (!value(v)) return false;
            options.start = v;
        } else if (arg == "--wav") {
            if (!value(v)) return false;
            options.wav = v;
        } else if (arg == "--shot") {
            if (!value(v)) return false;
            const char* colon = std::strchr(v, ':');
            if (!colon || colon[1] == 0 ||
                !ParseNumber(std::string(v, colon).c_str(), 0, 2147483647L, n)) {
                error = "--shot takes FRAME:FILE.png, not '" + std::string(v) + "'";
                return false;
            }
            options.shots.push_back({int(n), colon + 1});
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

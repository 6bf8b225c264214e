// The host's own command line (the device's configuration stays in INI files), read with
// the command-line frame the content tools share, so options, help, --version and usage
// errors work the same in every program.
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"

struct Screenshot {
    int frame;
    std::string file;
};

struct HostOptions {
    std::string root;        // device root folder; empty: the demo device of the build
    int scale = 0;           // window scale; 0 lets the display choose
    bool fullscreen = false; // start in fullscreen
    bool headless = false;   // no window, no sound card, virtual clock
    long frames = -1;        // stop after this many idle turns; -1 runs until closed
    std::string script;      // input events, one per line
    std::vector<Screenshot> shots;
    std::string wav;         // capture of every audio buffer written
    std::string gif;         // recording of the frames presented
    std::string start;       // descriptor started in place of the launcher; empty: the launcher
    int volume = -1;         // sound output level 0..100; -1: the settings file's
    bool frameTime = false;  // show the frame-time overlay
    std::string config;      // settings file; empty: the usual place
    bool printConfig = false;
    bool help = false;
    bool version = false;
};

// The program's name in messages.
inline constexpr const char* HOST_PROGRAM = "TGSWinCE";

// The host's options and help text as a command of the shared frame.
const tavtool::Verb& HostCommand();

// Parses argv. On a usage error returns false and sets `error` (one line naming the
// problem; the caller reports it with tavtool::Reporter::Usage).
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

// The --help text.
std::string HostUsage();

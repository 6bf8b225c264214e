// The host's own command line (the device's configuration stays in INI files).
#pragma once

#include <string>
#include <vector>

struct Screenshot {
    int frame;
    std::string file;
};

struct HostOptions {
    std::string root;        // device root folder; empty: the demo device of the build
    int scale = 0;           // window scale; 0 lets the display choose
    bool headless = false;   // no window, no sound card, virtual clock
    long frames = -1;        // stop after this many idle turns; -1 runs until closed
    std::string script;      // input events, one per line
    std::vector<Screenshot> shots;
    std::string wav;         // capture of every audio buffer written
    std::string start;       // descriptor started in place of the launcher; empty: the launcher
    bool help = false;
};

// Parses argv. On a usage error returns false and sets `error`.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

// The --help text.
const char* HostUsage();

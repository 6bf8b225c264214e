// How the recording test module talks to the test program that hosts it: the program
// exports HostTestHooks(), the module finds it at run time and reports every call.
#pragma once

#include <cstdint>

class TAVApp;
class TAVSystem;

struct RecordingHooks {
    // One line per call the module receives, prefixed with the module's name.
    void (*record)(const char* line);
    // Result of the module's n-th Update (n from 0; the first follows Init).
    int (*updateResult)(const char* module, int n);
    // The descriptor path a module writes on TAVAPP_GETNEXT (UTF-8).
    const char* (*nextModule)(const char* module);
    // Called at the end of Init so a test can set up regions or inspect the system.
    void (*afterInit)(const char* module, TAVApp* app, TAVSystem* system);
};

extern "C" RecordingHooks* HostTestHooks();

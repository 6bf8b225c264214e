// The settings a module descriptor (an INI file) gives the host, read with the
// carry-over rules: frame delay and orientation keep the previous module's values when
// the descriptor does not set them.
#pragma once

#include "TAVString.h"

struct ModuleSettings {
    TAVString package;      // "Game\TAV": data path is package + "@"
    TAVString library;      // "Game\DLL"
    int frameDelay = 20;    // "Game\Sleep", milliseconds after each presented frame
    bool landscape = false; // "Game\Video" = 5
    int audioBuffer = 0;    // "Game\AudioBF", hundreds of sample frames; 0 = 1000 frames

    int AudioBufferFrames() const { return audioBuffer != 0 ? audioBuffer * 100 : 1000; }
};

class TAVIniFile;

// Fills `settings` from a loaded descriptor, starting from the previous module's
// settings. A descriptor that could not be read is an empty one: every key is absent.
void ReadModuleSettings(TAVIniFile* ini, ModuleSettings& settings);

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

    // Read from a file, so ReadModuleSettings keeps it within 0..MAX_AUDIO_BUFFER and the
    // product cannot overflow.
    int AudioBufferFrames() const { return audioBuffer != 0 ? audioBuffer * 100 : 1000; }

    // The largest "Game\AudioBF": a 1,000,000-frame buffer (over two minutes at 8000 Hz).
    static constexpr int MAX_AUDIO_BUFFER = 10000;
};

class TAVIniFile;

// Fills `settings` from a loaded descriptor, starting from the previous module's
// settings. A descriptor that could not be read is an empty one: every key is absent.
// Values no device could use are taken as the neutral ones: a negative "Game\Sleep" as 0
// (no sleep, where the unsigned sleep would last for weeks), an "Game\AudioBF" below 0 or
// past MAX_AUDIO_BUFFER as 0 (the 1000-frame default).
void ReadModuleSettings(TAVIniFile* ini, ModuleSettings& settings);

// The module's name for the window title: the descriptor's "Game\Name" when it has one,
// else the descriptor's file name without its extension ("Vorela" for the launcher).
TAVString ModuleName(TAVIniFile* ini, const TAVString& iniPath);

// Scripted input for headless and demonstration runs: events at idle-turn numbers.
#pragma once

#include <string>
#include <vector>

#include "KeyMap.h"
#include "platform/Gamepad.h"

// Idle turns are numbered from 1; the events of turn N are delivered just before that
// turn runs (events for turn 0 arrive before the first turn).
struct ScriptEvent {
    enum class Kind { Key, Pen, Char, Close, Pad, Focus };
    enum class PenAction { Down, Move, Up };
    // The virtual gamepad: plugged in, unplugged, a button, the left stick.
    enum class PadAction { Plug, Unplug, Button, Stick };

    long frame = 0;
    Kind kind = Kind::Key;
    Button button = Button::A;  // Key
    bool down = false;          // Key, Pad button; Focus: true when the window gains it
    PenAction pen = PenAction::Down;
    int x = 0, y = 0;           // Pen: screen coordinates; Pad stick: -100 to 100 percent
    std::u16string text;        // Char: typed characters, UTF-16
    PadAction pad = PadAction::Plug;
    tavplat::PadButton padButton = tavplat::PadButton::South;
};

// Reads a script; the events come out sorted by frame (stable, so the order of lines
// within a frame is kept). Blank lines and lines starting with "#" are skipped. On
// failure returns false with "FILE:LINE: reason" in `error`.
bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);
// The same from text already in memory; `name` is used in messages.
bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<ScriptEvent>& events, std::string& error);

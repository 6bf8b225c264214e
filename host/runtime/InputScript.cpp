/*
 * Turns a text script into frame-stamped ScriptEvents. LoadInputScript reads a file whole and
 * hands its text to ParseInputScript, which walks it line by line, skips blank and "#" lines, and
 * lets ParseLine fill one event per line from a frame number, a verb and that verb's arguments.
 * The first bad line stops the parse with a "name:line: reason" message. Otherwise the events are
 * stably sorted by frame, so lines for the same frame keep their file order.
 */
#include "InputScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PadBindings.h"
#include "platform/Utf.h"

namespace {

// Accepts only a string that std::stol consumes whole: "12" gives 12, but "12x", an empty word or
// an out-of-range number fail, so trailing characters are never silently dropped.
bool ToLong(const std::string& s, long& out)
{
    if (s.empty()) return false;
    size_t used = 0;
    try {
        out = std::stol(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

// Parses one non-empty line; returns an error text or "" on success.
std::string ParseLine(const std::string& line, ScriptEvent& e)
{
    std::istringstream in(line);
    std::string frame, verb;
    in >> frame >> verb;
    // The frame is the first word. A missing, non-numeric or negative frame, as in "-3 close", is
    // refused before the verb is looked at.
    if (!ToLong(frame, e.frame) || e.frame < 0) return "expected a frame number, got '" + frame + "'";

    if (verb == "close") {
        e.kind = ScriptEvent::Kind::Close;
    } else if (verb == "char") {
        e.kind = ScriptEvent::Kind::Char;
        std::string rest;
        // std::ws drops the spaces after "char", and getline keeps the rest of the line with its
        // inner spaces: "5 char hi there" types "hi there".
        std::getline(in >> std::ws, rest);
        if (rest.empty()) return "char needs the text to type";
        e.text = tavplat::FromUtf8(rest);
    } else if (verb == "key") {
        e.kind = ScriptEvent::Kind::Key;
        std::string name, action;
        in >> name >> action;
        // The lookup is case-sensitive, so "up" works but "UP" is reported as unknown.
        if (!KeyMap::ButtonFromName(name.c_str(), e.button))
            return "unknown key '" + name + "' (up, down, left, right, a, b, c, start)";
        if (action != "down" && action != "up") return "key action must be down or up";
        e.down = action == "down";
    } else if (verb == "pen") {
        e.kind = ScriptEvent::Kind::Pen;
        std::string action, xs, ys;
        long x = 0, y = 0;
        in >> action >> xs >> ys;
        if (action == "down")
            e.pen = ScriptEvent::PenAction::Down;
        else if (action == "move")
            e.pen = ScriptEvent::PenAction::Move;
        else if (action == "up")
            e.pen = ScriptEvent::PenAction::Up;
        else
            return "pen action must be down, move or up";
        // Both coordinates must lie in -32768 to 32767, so the int casts below lose nothing.
        if (!ToLong(xs, x) || !ToLong(ys, y) || x < -32768 || x > 32767 || y < -32768 || y > 32767)
            return "pen needs X and Y screen coordinates";
        e.x = int(x);
        e.y = int(y);
    } else if (verb == "focus") {
        e.kind = ScriptEvent::Kind::Focus;
        std::string action;
        in >> action;
        if (action != "lost" && action != "gained") return "focus must be lost or gained";
        e.down = action == "gained";
    } else if (verb == "pad") {
        e.kind = ScriptEvent::Kind::Pad;
        std::string what;
        in >> what;
        // Pad button names are matched without regard to case. None of them equals "plug",
        // "unplug" or "stick", which are tested first.
        const std::optional<tavplat::PadButton> button = PadBindings::FromName(what);
        if (what == "plug") {
            e.pad = ScriptEvent::PadAction::Plug;
        } else if (what == "unplug") {
            e.pad = ScriptEvent::PadAction::Unplug;
        } else if (what == "stick") {
            e.pad = ScriptEvent::PadAction::Stick;
            std::string xs, ys;
            long x = 0, y = 0;
            in >> xs >> ys;
            if (!ToLong(xs, x) || !ToLong(ys, y) || x < -100 || x > 100 || y < -100 || y > 100)
                return "pad stick needs X and Y from -100 to 100";
            e.x = int(x);
            e.y = int(y);
        } else if (button && *button < tavplat::PadButton::StickUp) {
            e.pad = ScriptEvent::PadAction::Button;
            e.padButton = *button;
            std::string action;
            in >> action;
            if (action != "down" && action != "up") return "pad button action must be down or up";
            e.down = action == "down";
        } else {
            return "unknown pad event '" + what +
                   "' (plug, unplug, stick, or a button: South, East, West, North, Back, Start, LeftShoulder, "
                   "RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight)";
        }
    } else {
        return "unknown event '" + verb + "' (key, pen, char, pad, focus, close)";
    }
    std::string extra;
    // Every verb but char must end after its arguments: "3 close now" fails on "now". char has
    // already taken the rest of the line.
    if (e.kind != ScriptEvent::Kind::Char && (in >> extra)) return "unexpected '" + extra + "'";
    return "";
}

}  // namespace

// Events are appended to whatever `events` already holds, and the final sort covers them all.
bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<ScriptEvent>& events, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Dropping a trailing carriage return lets files with CRLF line ends parse like LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        // A line of only spaces and tabs is skipped, and so is one whose first non-blank character
        // is "#", such as "   # note".
        if (start == std::string::npos || line[start] == '#') continue;
        ScriptEvent e;
        std::string problem = ParseLine(line, e);
        if (!problem.empty()) {
            // `number` counts every line, skipped ones included, so the reported line matches the
            // file.
            error = name + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
        events.push_back(std::move(e));
    }
    // A stable sort is needed so that, for example, "key a down" and "key a up" on the same frame
    // stay in that order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error)
{
    // A folder opens as a stream on Linux and reads as nothing, which would pass for an
    // empty script: it is refused like any other script that cannot be read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot read the script: it is a folder";
        return false;
    }
    // Binary mode passes carriage returns through unchanged; ParseInputScript strips them itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot read the script";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // A read error partway through fails the load instead of parsing a truncated text.
    if (file.bad()) {
        error = path + ": cannot read the script";
        return false;
    }
    return ParseInputScript(text.str(), path, events, error);
}

// Progress of long work (quantising a large picture, packing a big folder) on stderr, so a
// user at a terminal sees that the tool is busy. Nothing is written when stderr is not a
// terminal: logs and scripts get the tool's messages and nothing else.
#pragma once

#include <chrono>
#include <string>

namespace tavtool {

class Progress {
public:
    // "tool: what 42%", redrawn in place.
    Progress(std::string tool, std::string what);
    // Clears the line (see Done).
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` of `total` units finished. Redraws at most every tenth of a second, and only
    // when the whole percentage changed.
    void Update(double done, double total);

    // Clears the line, so that what is printed next starts on an empty line. Call it
    // before printing to stdout; the tools' error messages clear it themselves.
    void Done();

    // Whether anything will be shown (stderr is a terminal).
    bool Shown() const { return shown; }

private:
    std::string label;
    bool shown = false;
    bool drawn = false;
    int percent = -1;
    std::chrono::steady_clock::time_point last;
};

// Clears the line of the progress being shown, if any; the shared error and warning
// messages call it so that they never land on the end of a progress line.
void ClearProgressLine();

}  // namespace tavtool

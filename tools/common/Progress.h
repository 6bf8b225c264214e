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
    // Clears the line.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` of `total` units finished. Redraws at most every tenth of a second, and only
    // when the whole percentage changed.
    void Update(double done, double total);

    // Whether anything will be shown (stderr is a terminal).
    bool Shown() const { return shown; }

private:
    std::string label;
    bool shown = false;
    bool drawn = false;
    int percent = -1;
    std::chrono::steady_clock::time_point last;
};

}  // namespace tavtool

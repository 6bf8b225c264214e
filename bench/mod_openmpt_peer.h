// The peer side of the module playback benchmark: libopenmpt, behind a small interface so
// that its header is included by one source file only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace openmptpeer {

class Player {
public:
    // Loads the module file at `path` (read from disk, as our item does), set to play
    // without interpolation (filter length 1) and without volume ramping, repeating for
    // ever. Check Ok() before rendering.
    explicit Player(const std::string& path);
    ~Player();

    bool Ok() const;
    // Renders `frames` mono frames at `rate` Hz into `out`; the frames rendered.
    size_t Render(int rate, size_t frames, int16_t* out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace openmptpeer

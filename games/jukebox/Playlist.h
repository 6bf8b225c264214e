// The songs of the jukebox: titles and module files listed in "Songs.ini" of the game's
// package (a package cannot list its own entries):
//
//   <Songs>
//   Count = 2
//   Title1 = Sunrise
//   File1 = Sunrise.mod
//   ...
#pragma once

#include <vector>

#include "TAVString.h"

namespace jukebox {

struct Song {
    TAVString title;
    TAVString file;  // entry name inside the game's package
};

// The songs listed in the INI file at `path`, in their order; entries without a file are
// left out. Empty when the file cannot be read.
std::vector<Song> LoadPlaylist(const TAVString& path);

}  // namespace jukebox

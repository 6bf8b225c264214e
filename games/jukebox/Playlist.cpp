/*
 * Reads the playlist INI: Songs\Count says how many numbered entries to try, and entry n comes
 * from the keys File<n> and Title<n>.
 */
#include "Playlist.h"

#include "TAVIniFile.h"
#include "TAVRef.h"
#include "TAVTextUtil.h"

namespace jukebox {

namespace {

// "Songs\<key><n>".
TAVString Key(const wchar* key, int n)
{
    wchar buffer[64];
    TAVTextUtil::Snprintf(buffer, 64, u"Songs\\%s%d", key, n);
    return TAVString(buffer);
}

}  // namespace

std::vector<Song> LoadPlaylist(const TAVString& path)
{
    std::vector<Song> songs;
    TAVRef<TAVIniFile> ini(TAVIniFile::Create());
    if (!ini || ini->LoadFromFile(path) != 0) return songs;
    TAVString count;
    if (ini->GetKey(TAVString(u"Songs\\Count"), count) != 0) return songs;
    int n = TAVTextUtil::Atoi(count.c_str());
    for (int i = 1; i <= n; ++i) {
        Song song;
        // Entries with a missing or empty File are skipped, so with Count 3 and File2 missing only
        // songs 1 and 3 remain.
        if (ini->GetKey(Key(u"File", i), song.file) != 0 || song.file.Length() == 0) continue;
        // A missing title falls back to the file name.
        if (ini->GetKey(Key(u"Title", i), song.title) != 0) song.title = song.file;
        songs.push_back(song);
    }
    return songs;
}

}  // namespace jukebox

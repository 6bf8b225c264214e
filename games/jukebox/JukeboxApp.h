// The jukebox: the songs of its package in a list with a scroll bar. A (or a tap on a
// selected row) plays the selected song through the system's music service, C stops it,
// B closes the game. While a song plays the screen shows its order position and row.
#pragma once

#include <vector>

#include "GameResources.h"
#include "PaletteFader.h"
#include "Playlist.h"
#include "TAVApp.h"
#include "TAVControl.h"
#include "TAVImage.h"
#include "TAVRef.h"
#include "TAVScrollBar.h"
#include "TAVTextListBox.h"

namespace jukebox {

class JukeboxApp : public TAVApp, public TAVCtrlObserver {
public:
    void Free() override;
    void Releasei() override;
    void GetAppInfo(TAVAPPINFO* info) override;
    // 0 when the system look and the playlist loaded; -1 when something is missing (the
    // jukebox then runs with what it has).
    int Init(TAVSystem* system, int param) override;
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;
    // The list's notification: parameter 1 when a row is activated.
    int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) override;

protected:
    ~JukeboxApp() override = default;

private:
    void BuildControls();
    void Play(int index);
    void Stop();
    // The status line: what plays and where it is, or that nothing plays.
    TAVString Status() const;

    TAVSystem* system_ = nullptr;
    TAVString dataPath_;
    std::vector<Song> songs_;
    tavkit::SystemLook look_;
    tavkit::PaletteFader fade_;
    TAVRef<TAVRowImage> thumb_;
    TAVRef<TAVScrollBar> bar_;
    TAVRef<TAVTextListBox> list_;
    int playing_ = -1;  // the song PlayMusic started, -1 when none
    bool closing_ = false;
};

}  // namespace jukebox

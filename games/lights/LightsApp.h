// Lights Out, a demo game: a 5 x 5 board of lamps to switch off. The stylus flips the
// lamp it taps; the arrows move a cursor and A flips the lamp under it. Start deals a
// new board, B closes the game and returns to the launcher.
#pragma once

#include "LightsBoard.h"
#include "GameResources.h"
#include "PaletteFader.h"
#include "TAVApp.h"
#include "TAVFont.h"
#include "TAVImgManager.h"
#include "TAVAudioManager.h"
#include "TAVRef.h"

class TAVAudioDevice;

namespace lights {

// Board geometry in canvas pixels; the tests read it too.
constexpr int TILE = 32;
constexpr int BOARD_X = (208 - LightsBoard::SIZE * TILE) / 2;
constexpr int BOARD_Y = 60;

class LightsApp : public TAVApp {
public:
    static constexpr uint32_t FIRST_SEED = 7;

    void Free() override;
    void Releasei() override;
    void GetAppInfo(TAVAPPINFO* info) override;
    int Init(TAVSystem* system, int param) override;
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;

private:
    void Flip(int x, int y);
    void DrawBoard();
    void DrawText();

    LightsBoard board_;
    tavkit::PaletteFader fade_;
    tavkit::SystemLook look_;
    TAVRef<TAVImgManager> tiles_;
    TAVRef<TAVAudioManager> sounds_;
    TAVAudioDevice* audio_ = nullptr;  // the host's
    uint32_t seed_ = FIRST_SEED;
    bool closing_ = false;
};

}  // namespace lights

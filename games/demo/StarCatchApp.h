// The application object of Star Catch: loads the game's files at Init, advances the game
// once per Update, draws it in Paint and turns the host's key and stylus messages into
// moves. Button B closes the game.
#pragma once

#include "DemoAssets.h"
#include "PaletteFade.h"
#include "Renderer.h"
#include "TAVApp.h"
#include "World.h"

class TAVAudioDevice;

namespace starcatch {

class StarCatchApp : public TAVApp {
public:
    // The seed of the game's random sequence: every game starts alike.
    static constexpr uint32_t SEED = 20010101;

    StarCatchApp();

    void Free() override;
    void Releasei() override;
    void GetAppInfo(TAVAPPINFO* info) override;
    // Returns 0 when every file loaded, -1 when some are missing (the game runs without them).
    int Init(TAVSystem* system, int param) override;
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;

protected:
    ~StarCatchApp() override = default;

private:
    void HandleKey(uint32_t key, bool down);
    void PlaySound(const wchar* name);

    DemoAssets assets_;
    PaletteFade fade_;
    World world_;
    Renderer renderer_;
    TAVAudioDevice* audio_ = nullptr;  // the host's, not owned
    bool closing_ = false;
};

}  // namespace starcatch

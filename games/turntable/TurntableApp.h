// The application object of Turntable: a lit, textured cube turning in front of a
// background, drawn by the host's rasterizer. Keys step through the shading, texture
// mapping, colour key and depth modes (TurntableLayout.h); a readout shows the modes and
// the frame rate. Button B closes the game.
#pragma once

#include "FrameRate.h"
#include "RenderModes.h"
#include "TAVApp.h"
#include "TAVFXMesh.h"
#include "TAVRef.h"
#include "TurntableAssets.h"

class TAVFXRaster8S;

namespace turntable {

class TurntableApp : public TAVApp {
public:
    // Angles in 16.16 radians per update: the turn about the vertical axis at each speed
    // step, and the tilt's slower sway.
    static constexpr int SPIN_STEP = 1200;
    static constexpr int MAX_SPEED = 4;

    void Free() override;
    void Releasei() override;
    void GetAppInfo(TAVAPPINFO* info) override;
    // 0 when every file loaded and the rasterizer is ready, -1 otherwise (the game then
    // shows what it can).
    int Init(TAVSystem* system, int param) override;
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;

protected:
    ~TurntableApp() override = default;

private:
    // Points the rasterizer at the canvas, with the palette's light table, a z-buffer,
    // the whole canvas as viewport, the camera and the light. False when it refuses.
    bool SetUpRaster();
    void DrawCube();
    void DrawReadout();
    void HandleKey(uint32_t key);

    TurntableAssets assets_;
    TAVRef<TAVFXMesh> cube_;
    TAVFXRaster8S* raster_ = nullptr;  // the host's shared rasterizer, not owned
    RenderModes modes_;
    FrameRate rate_;
    int spin_ = 0;
    int tilt_ = 0;
    int speed_ = 2;
    bool paused_ = false;
    bool closing_ = false;
};

} // namespace turntable

#include "TurntableApp.h"

#include "CubeMesh.h"
#include "TAVCanvas.h"
#include "TAVFXMath.h"
#include "TAVFXRaster8S.h"
#include "TAVOSUtil.h"
#include "TAVSystem.h"
#include "TAVTextUtil.h"
#include "TurntableLayout.h"

namespace turntable {

namespace {

const wchar DEFAULT_SYSTEM_PATH[] = u"\\Vell\\Bin\\System.TAV@";
constexpr TAVSYSQUERYID SYSTEM_PATH_QUERY = {0, 1};

constexpr int ONE = 0x10000;
// Camera: four units in front of the cube and a little above it, a 60 degree field of
// view.
constexpr int EYE_DISTANCE = 4 * ONE;
constexpr int EYE_HEIGHT = ONE + ONE / 2;
constexpr int FIELD_OF_VIEW = 68629;
constexpr int NEAR_PLANE = ONE / 2;
constexpr int FAR_PLANE = 16 * ONE;
// Light: from the upper left in front, over a quarter of full light as ambient.
constexpr int AMBIENT = 0x5000;
constexpr int LIGHT_INTENSITY = 0xB000;
// Behind the cube when the canvas has no background (index 1, the palette's navy).
constexpr uint32_t BACKDROP_INDEX = 1;

} // namespace

void TurntableApp::Free()
{
    if (raster_) {
        raster_->SetTexture(nullptr);
        raster_->SetRastTarget(nullptr);
    }
    cube_.reset();
    assets_.Clear();
}

void TurntableApp::Releasei()
{
    delete this;
}

void TurntableApp::GetAppInfo(TAVAPPINFO* info)
{
    if (!info) return;
    info->name = u"Turntable";
    info->description = u"A lit, textured cube turning in 3D";
}

int TurntableApp::Init(TAVSystem* system, int p)
{
    param = p;
    canvas = system->GetCanvas();
    updateRect = {0, 0, CANVAS_WIDTH - 1, CANVAS_HEIGHT - 1};

    const auto* systemPath = static_cast<const TAVString*>(system->Query(SYSTEM_PATH_QUERY));
    bool ok = assets_.Load(systemPath ? *systemPath : TAVString(DEFAULT_SYSTEM_PATH),
                           system->GetDataPath());
    if (canvas && assets_.Palette()) canvas->SetPal(assets_.Palette());
    cube_.reset(CreateCubeMesh());
    raster_ = system->GetRaster();
    ok &= cube_ && raster_ && canvas && SetUpRaster();
    return ok ? 0 : -1;
}

bool TurntableApp::SetUpRaster()
{
    raster_->SetRastTarget(canvas);
    // Reset installs a plain light table and refuses when one is already set (the shared
    // rasterizer may come from an earlier game); either way ours replaces it.
    raster_->Reset(8);
    if (assets_.LightTable()) raster_->SetLightPal(assets_.LightTable());
    raster_->SetViewport(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT, 0, ONE);
    raster_->CreateZBuffer(0);

    // The projection keeps pixels square: its vertical scale is the canvas's width over
    // its height.
    TAVFXMATRIX projection =
        tavProjectMatrix(FIELD_OF_VIEW, tavFixDiv(CANVAS_WIDTH, CANVAS_HEIGHT), NEAR_PLANE,
                         FAR_PLANE);
    const TAVFXVECTOR eye{0, EYE_HEIGHT, -EYE_DISTANCE}, at{0, 0, 0}, up{0, ONE, 0};
    TAVFXMATRIX view = tavEasyViewMatrix(eye, at, up);
    raster_->SetMatrix(2, projection);
    raster_->SetMatrix(1, view);

    TAVSOFTLIGHT light{};
    light.type = TAVFXLIGHT_DIRECTIONAL;
    const TAVFXVECTOR dir = tavNormalize({ONE / 2, -ONE, ONE});
    light.dx = dir.x;
    light.dy = dir.y;
    light.dz = dir.z;
    light.intensity = LIGHT_INTENSITY;
    raster_->SetLight(0, &light);
    raster_->SetRasterState(TAVFXRS_LIGHTING, 1);
    raster_->SetRasterState(TAVFXRS_AMBIENT, AMBIENT);
    return raster_->GetZBufferImage() != nullptr;
}

int TurntableApp::Update(int)
{
    if (closing_) return int(TAVAPP_CLOSE);
    if (!paused_) {
        spin_ += SPIN_STEP * speed_;
        tilt_ += SPIN_STEP * speed_ / 3;
    }
    return 0;
}

void TurntableApp::Paint()
{
    if (!canvas) return;
    if (TAVRowImage* back = assets_.Background())
        canvas->Blt(back, 0, 0, back->width, back->height, 0, 0);
    else
        canvas->FillRect(0, 0, CANVAS_WIDTH - 1, CANVAS_HEIGHT - 1, BACKDROP_INDEX);
    if (raster_ && cube_) DrawCube();
    rate_.Frame(TAVOSUtil::GetTimer());
    DrawReadout();
}

void TurntableApp::DrawCube()
{
    // Turn about the vertical axis, with a tilt that sways back and forth.
    TAVFXMATRIX world = tavRotateYMatrix(spin_);
    tavRotXR(tavFixMul(tavSin(tilt_), ONE / 2), world);
    raster_->SetMatrix(0, world);
    modes_.Apply(raster_, assets_.CubeTexture());

    raster_->BeginRast();
    // The z-buffer is never erased: the next z base puts every earlier frame behind.
    raster_->Clear(0, 0, TAVFXRaster8S::CLEAR_ZBUFFER);
    cube_->Render(raster_);
    raster_->EndRast();
}

void TurntableApp::DrawReadout()
{
    if (!assets_.TextFont()) return;
    canvas->SetFont(assets_.TextFont());
    canvas->TextOut(TEXT_LEFT, MODE_LINE_TOP, modes_.ShadingAndMapping());
    canvas->TextOut(TEXT_LEFT, MODE_LINE_TOP + MODE_LINE_STEP, modes_.KeyAndDepth());
    TAVString rate;
    rate.Format(u"%d fps", rate_.PerSecond());
    canvas->TextOut(TEXT_LEFT, RATE_TOP, rate);
}

int TurntableApp::HandleMsg(uint32_t msg, uint32_t p)
{
    if (msg == TAVMSG_KEYDOWN) HandleKey(p);
    return 0;
}

void TurntableApp::HandleKey(uint32_t key)
{
    switch (key) {
    case KEY_SHADING: modes_.NextShading(); break;
    case KEY_MAPPING: modes_.NextMapping(); break;
    case KEY_COLOR_KEY: modes_.ToggleColorKey(); break;
    case KEY_DEPTH: modes_.NextDepth(); break;
    case KEY_SLOWER:
        if (speed_ > -MAX_SPEED) --speed_;
        break;
    case KEY_FASTER:
        if (speed_ < MAX_SPEED) ++speed_;
        break;
    case KEY_PAUSE: paused_ = !paused_; break;
    case KEY_CLOSE: closing_ = true; break;
    default: break;
    }
}

} // namespace turntable

/*
 * Runs Star Catch for the host. Init loads the assets and starts the palette fade. Update advances
 * the fade and the world and plays a chime when gems are caught, and Paint applies the fade's
 * palette before drawing. HandleMsg turns keys and stylus events into World calls. Closing is
 * deferred: B only sets a flag, and the next Update reports it.
 */
#include "StarCatchApp.h"

#include "TAVAudioChannel.h"
#include "TAVAudioDevice.h"
#include "TAVCanvas.h"
#include "TAVSystem.h"

namespace starcatch {

namespace {

// Where the system package is when the host does not say.
const wchar DEFAULT_SYSTEM_PATH[] = u"\\Vell\\Bin\\System.TAV@";
// The query identifier of the system package's path.
constexpr TAVSYSQUERYID SYSTEM_PATH_QUERY = {0, 1};

}  // namespace

// The world is seeded with the fixed SEED, so star and gem places repeat every game; the renderer
// keeps a reference to assets_, which is declared before it.
StarCatchApp::StarCatchApp() : world_(SEED), renderer_(assets_) {}

void StarCatchApp::Free()
{
    fade_.Clear();
    assets_.Clear();
}

void StarCatchApp::Releasei()
{
    delete this;
}

void StarCatchApp::GetAppInfo(TAVAPPINFO* info)
{
    if (!info) return;
    info->name = u"Star Catch";
    info->description = u"Fly the ship and catch the gems";
}

int StarCatchApp::Init(TAVSystem* system, int p)
{
    param = p;
    canvas = system->GetCanvas();
    audio_ = system->GetAudioDevice();
    updateRect = {0, 0, CANVAS_WIDTH - 1, CANVAS_HEIGHT - 1};

    // The host may give the system package path through this query; when the query returns null,
    // the built-in default is used.
    const auto* systemPath = static_cast<const TAVString*>(system->Query(SYSTEM_PATH_QUERY));
    bool loaded = assets_.Load(systemPath ? *systemPath : TAVString(DEFAULT_SYSTEM_PATH), system->GetDataPath());
    fade_.Start(assets_.Palette(), FADE_FRAMES);
    // Applied at once when a palette loaded, so the first frame already uses the level-0 copy
    // rather than the full palette.
    if (canvas) fade_.Apply(canvas);
    // A missing file still lets the game run; only the return value reports it.
    return loaded ? 0 : -1;
}

int StarCatchApp::Update(int)
{
    // Checked before stepping, so nothing moves in the frame that asks to close.
    if (closing_) return int(TAVAPP_CLOSE);
    fade_.Step();
    StepResult step = world_.Step();
    // One chime per step, however many gems were caught in it.
    if (step.collected > 0) PlaySound(u"Chime");
    return 0;
}

void StarCatchApp::Paint()
{
    if (!canvas) return;
    fade_.Apply(canvas);
    renderer_.Draw(canvas, world_);
}

int StarCatchApp::HandleMsg(uint32_t msg, uint32_t p)
{
    switch (msg) {
    case TAVMSG_KEYDOWN:
        HandleKey(p, true);
        break;
    case TAVMSG_KEYUP:
        HandleKey(p, false);
        break;
    case TAVMSG_PENDOWN:
        // The blip plays only when the world took the tap, that is, not while paused.
        if (world_.Tap(TAVPointX(p), TAVPointY(p))) PlaySound(u"Blip");
        break;
    case TAVMSG_PENMOVE:
        world_.Drag(TAVPointX(p), TAVPointY(p));
        break;
    default:
        break;
    }
    return 0;
}

void StarCatchApp::HandleKey(uint32_t key, bool down)
{
    switch (key) {
    case TAVKEY_UP:
        world_.SetHeld(Direction::Up, down);
        break;
    case TAVKEY_DOWN:
        world_.SetHeld(Direction::Down, down);
        break;
    case TAVKEY_LEFT:
        world_.SetHeld(Direction::Left, down);
        break;
    case TAVKEY_RIGHT:
        world_.SetHeld(Direction::Right, down);
        break;
    case TAVKEY_A:
        world_.SetBoost(down);
        break;
    case TAVKEY_B:
        // The host sends no key-up for B; the next Update asks to close.
        if (down) closing_ = true;
        break;
    case TAVKEY_START:
        if (down) world_.TogglePause();
        break;
    default:
        break;
    }
}

void StarCatchApp::PlaySound(const wchar* name)
{
    TAVAudioItem* item = assets_.Sound(name);
    // Silent when the host has no audio device or the sound failed to load.
    if (!audio_ || !item) return;
    TAVAUDIOPLAYINFO info{};
    info.priority = TAVAudioChannel::PRIORITY_MIN;
    info.volLeft = info.volRight = TAVAudioChannel::VOLUME_UNITY;
    audio_->PlayItem(item, &info);
}

}  // namespace starcatch

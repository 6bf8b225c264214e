#include "Host.h"

#include <cstdio>

#include "LowString.h"
#include "Splash.h"
#include "TAVAudioDeviceWin32.h"
#include "TAVGXScrDevice.h"
#include "TAVIniFile.h"
#include "TAVScrAreaDevice.h"
#include "TAVStdCanvas.h"
#include "TAVSystem.h"
#include "platform/Clock.h"
#include "platform/Utf.h"

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kMixerChannels = 8;
constexpr int kOutputRate = 8000;
// A corrupt or cyclic list of extra regions must not stall the frame loop.
constexpr int kMaxExtraRegions = 4096;

void Report(const std::string& text)
{
    std::fprintf(stderr, "TGSWinCE: %s\n", text.c_str());
}

}  // namespace

const wchar Host::LAUNCHER_INI[] = u"\\Vell\\Bin\\Vorela.ini";

Host::Host(tavplat::Display* display) : display_(display) {}

Host::~Host()
{
    Teardown();
}

void Host::Start(const TAVString& firstModule)
{
    ShowSplash();
    launcherRunning_ = true;
    StartModule(firstModule.Length() > 0 ? firstModule : TAVString(LAUNCHER_INI));
}

void Host::StartModule(const TAVString& iniPath)
{
    TAVIniFile* ini = TAVIniFile::Create();
    if (ini->LoadFromFile(iniPath) != 0)
        Report("cannot read the module descriptor '" + tavplat::ToUtf8(iniPath.c_str()) + "'");
    ReadModuleSettings(ini, settings_);
    display_->SetTitle(tavplat::ToUtf8(ModuleName(ini, iniPath).c_str()));
    keys_ = baseKeys_;  // every module starts from the user's buttons
    keys_.ApplyOverrides(ini);
    ini->Release();

    if (!library_.IsLoaded()) {
        std::string error;
        if (!library_.Load(settings_.library, error)) {
            Report(error + "; running with no application");
            return;
        }
    }

    CreateDevices();
    app_ = library_.Factory()();
    if (!app_) {
        Report("the module's factory returned no application");
        Teardown();
        return;
    }
    app_->Init(system_, 0);
    app_->Update(1);  // the first result is not examined
}

void Host::CreateDevices()
{
    screen_ = new TAVGXScrDevice();
    screen_->Setup(kScreenWidth, kScreenHeight, 16);

    canvas_ = TAVStdCanvas::Create();
    if (settings_.landscape) {
        // The 280 x 208 canvas is copied with a quarter turn into the portrait canvas's
        // area, and the display shows the screen turned back so the game is upright.
        canvas_->Reset(CANVAS_HEIGHT, CANVAS_WIDTH, 8);
        landscapeArea_ = new TAVScrAreaDevice(screen_, TAV_CANVAS_SCREEN_X, TAV_CANVAS_SCREEN_Y,
                                              CANVAS_WIDTH, CANVAS_HEIGHT);
        canvas_->SetScrDevice(landscapeArea_);
        display_->SetTurn(tavplat::DisplayTurn::CounterClockwise);
    } else {
        canvas_->Reset(CANVAS_WIDTH, CANVAS_HEIGHT, 8);
        canvas_->SetScrDevice(screen_);
        display_->SetTurn(tavplat::DisplayTurn::None);
    }

    audio_ = TAVAudioDeviceWin32::Create();
    TAVAUDIOFORMAT format{0, 0, kOutputRate, settings_.AudioBufferFrames(), kMixerChannels};
    audio_->Reset(&format);
    audio_->StartDevice();

    system_ = new TAVSystem();
    system_->SetDataPath(settings_.package + u"@");
    system_->SetCanvas(canvas_);
    system_->SetAudioDevice(audio_);
}

void Host::Teardown()
{
    if (app_) app_->Release();
    app_ = nullptr;
    if (canvas_) canvas_->Release();
    canvas_ = nullptr;
    delete landscapeArea_;
    landscapeArea_ = nullptr;
    delete screen_;
    screen_ = nullptr;
    if (audio_) audio_->Release();
    audio_ = nullptr;
    delete system_;
    system_ = nullptr;
    library_.Unload();
    penDown_ = false;
}

void Host::IdleTurn()
{
    if (finished_) return;
    if (!app_) {
        if (settings_.frameDelay != 0) tavplat::Sleep(uint32_t(settings_.frameDelay));
        return;
    }
    if (audio_) audio_->UpdateSamples();
    int result = app_->Update(1);
    if (uint32_t(result) == TAVAPP_NOPRESENT) return;
    if (uint32_t(result) == TAVAPP_CLOSE || uint32_t(result) == TAVAPP_SWITCH ||
        uint32_t(result) == TAVAPP_QUIT) {
        HandleRequest(result);
        if (finished_) return;
        if (!app_) {  // the next module did not start
            if (settings_.frameDelay != 0) tavplat::Sleep(uint32_t(settings_.frameDelay));
            return;
        }
    }
    Present();
}

void Host::HandleRequest(int request)
{
    switch (uint32_t(request)) {
    case TAVAPP_SWITCH: {
        LowString next;
        app_->HandleMsg(TAVAPP_GETNEXT, next.Param());
        TAVString path = next.Get() ? *next.Get() : TAVString();
        Teardown();
        launcherRunning_ = false;
        StartModule(path);
        if (!app_) {
            // A game that cannot start would leave the user on a dead screen: say so (the
            // reason is already on stderr) and go back to the launcher instead.
            Report("going back to the launcher");
            launcherRunning_ = true;
            StartModule(LAUNCHER_INI);
        }
        break;
    }
    case TAVAPP_CLOSE:
        Teardown();
        if (launcherRunning_) {
            finished_ = true;
        } else {
            launcherRunning_ = true;
            StartModule(LAUNCHER_INI);
        }
        break;
    case TAVAPP_QUIT: {
        LowString scratch;
        app_->HandleMsg(TAVAPP_QUIT, scratch.Param());
        Teardown();
        finished_ = true;
        break;
    }
    default:
        break;
    }
}

void Host::Present()
{
    app_->PrePaint(0, 0);
    app_->Paint();
    const TAVRect& r = app_->updateRect;
    CopyRegion(r.left, r.top, r.right, r.bottom);
    int visited = 0;
    for (TAVAPPRECT* node = app_->extraRects; node && visited < kMaxExtraRegions;
         node = node->next, ++visited) {
        if (node->frames == 0) continue;
        CopyRegion(node->left, node->top, node->right, node->bottom);
        if (node->frames > 0) --node->frames;
    }
    display_->Present();
    if (settings_.frameDelay != 0) tavplat::Sleep(uint32_t(settings_.frameDelay));
}

// Copies an inclusive canvas region to the screen, clipped to the canvas first so that an
// application's rectangle can never reach outside its area of the screen.
void Host::CopyRegion(int left, int top, int right, int bottom)
{
    int width = settings_.landscape ? CANVAS_HEIGHT : CANVAS_WIDTH;
    int height = settings_.landscape ? CANVAS_WIDTH : CANVAS_HEIGHT;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > width - 1) right = width - 1;
    if (bottom > height - 1) bottom = height - 1;
    if (left > right || top > bottom) return;

    // A landscape canvas copies inside its own screen area, so its offset is (0, 0).
    int x = settings_.landscape ? left : left + TAV_CANVAS_SCREEN_X;
    int y = settings_.landscape ? top : top + TAV_CANVAS_SCREEN_Y;
    int w = right - left + 1, h = bottom - top + 1;
    if (copyObserver_) copyObserver_(x, y, w, h, left, top);
    canvas_->CopyToScr(x, y, w, h, left, top);
}

void Host::HandleEvent(const tavplat::DisplayEvent& event)
{
    using Type = tavplat::DisplayEvent::Type;
    switch (event.type) {
    case Type::Close:
        finished_ = true;
        break;
    case Type::KeyDown:
    case Type::KeyUp:
        if (app_) HandleKey(event.code, event.type == Type::KeyDown);
        break;
    case Type::Char:
        if (app_) app_->HandleMsg(TAVMSG_CHAR, event.code & 0xFFFF);
        break;
    case Type::PenDown:
    case Type::PenMove:
    case Type::PenUp:
        if (app_) HandlePen(event);
        break;
    case Type::FocusLost:
    case Type::FocusGained:
        break;  // the loop around the host decides whether to pause
    }
}

void Host::HandleKey(uint32_t virtualKey, bool down)
{
    KeyMessage messages[BUTTON_COUNT];
    int n = keys_.Translate(virtualKey, down, messages);
    // The application may close itself on a key; Update acts on that, not this loop.
    for (int i = 0; i < n && app_; ++i) app_->HandleMsg(messages[i].msg, messages[i].keyCode);
}

void Host::HandleButton(Button button, bool down)
{
    KeyMessage message;
    if (app_ && KeyMap::ButtonMessage(button, down, message)) app_->HandleMsg(message.msg, message.keyCode);
}

void Host::HandlePen(const tavplat::DisplayEvent& event)
{
    using Type = tavplat::DisplayEvent::Type;
    int sx = event.x - TAV_CANVAS_SCREEN_X, sy = event.y - TAV_CANVAS_SCREEN_Y;
    if (event.type == Type::PenDown) {
        // Presses count only inside the canvas area (the portrait size, also for
        // landscape canvases, which are turned into the same area).
        if (sx < 0 || sx >= CANVAS_WIDTH || sy < 0 || sy >= CANVAS_HEIGHT) return;
        penDown_ = true;
    } else if (!penDown_) {
        return;
    }
    int cx = sx, cy = sy;
    if (settings_.landscape) {
        TAVPoint p = canvas_->ScreenToCanvas(sx, sy, 0, 0);
        cx = p.x;
        cy = p.y;
    }
    uint32_t msg = event.type == Type::PenDown ? TAVMSG_PENDOWN
                   : event.type == Type::PenMove ? TAVMSG_PENMOVE
                                                 : TAVMSG_PENUP;
    if (event.type == Type::PenUp) penDown_ = false;
    app_->HandleMsg(msg, TAVPackPoint(cx, cy));
}

void Host::ShowSplash()
{
    auto* pixels = static_cast<uint16_t*>(display_->BeginDraw());
    if (pixels) DrawSplash(pixels, display_->GetProperties().yPitch / 2);
    display_->EndDraw();
    display_->Present();
}

// The desktop display: an SDL2 window showing the frame buffer scaled by the largest
// whole factor that fits the window (nearest-neighbour, centred on black), redrawn once
// per presented frame. Keyboard, text and mouse events become the device's key,
// character and stylus events.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "DisplayBackends.h"
#include "platform/Utf.h"

namespace tavplat {

namespace {

// Windows virtual-key code of an SDL key; 0 for keys the device's programs never see.
uint16_t VirtualKeyOf(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z) return uint16_t('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return uint16_t('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return uint16_t(VKEY_F1 + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return uint16_t(VKEY_NUMPAD0 + 1 + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_BACKSPACE: return VKEY_BACK;
    case SDLK_TAB: return VKEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VKEY_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VKEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VKEY_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VKEY_MENU;
    case SDLK_PAUSE: return VKEY_PAUSE;
    case SDLK_CAPSLOCK: return VKEY_CAPITAL;
    case SDLK_ESCAPE: return VKEY_ESCAPE;
    case SDLK_SPACE: return VKEY_SPACE;
    case SDLK_PAGEUP: return VKEY_PRIOR;
    case SDLK_PAGEDOWN: return VKEY_NEXT;
    case SDLK_END: return VKEY_END;
    case SDLK_HOME: return VKEY_HOME;
    case SDLK_LEFT: return VKEY_LEFT;
    case SDLK_UP: return VKEY_UP;
    case SDLK_RIGHT: return VKEY_RIGHT;
    case SDLK_DOWN: return VKEY_DOWN;
    case SDLK_INSERT: return VKEY_INSERT;
    case SDLK_DELETE: return VKEY_DELETE;
    case SDLK_KP_0: return VKEY_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VKEY_MULTIPLY;
    case SDLK_KP_PLUS: return VKEY_ADD;
    case SDLK_KP_MINUS: return VKEY_SUBTRACT;
    case SDLK_KP_PERIOD: return VKEY_DECIMAL;
    case SDLK_KP_DIVIDE: return VKEY_DIVIDE;
    case SDLK_SEMICOLON: return VKEY_OEM_1;
    case SDLK_EQUALS: return VKEY_OEM_PLUS;
    case SDLK_COMMA: return VKEY_OEM_COMMA;
    case SDLK_MINUS: return VKEY_OEM_MINUS;
    case SDLK_PERIOD: return VKEY_OEM_PERIOD;
    case SDLK_SLASH: return VKEY_OEM_2;
    case SDLK_BACKQUOTE: return VKEY_OEM_3;
    case SDLK_LEFTBRACKET: return VKEY_OEM_4;
    case SDLK_BACKSLASH: return VKEY_OEM_5;
    case SDLK_RIGHTBRACKET: return VKEY_OEM_6;
    case SDLK_QUOTE: return VKEY_OEM_7;
    default: return 0;
    }
}

// The character a key press types on its own, as the window system's key translation
// gives it for keys that produce no text event: backspace, tab, enter and escape.
uint16_t ControlCharOf(uint16_t vk)
{
    switch (vk) {
    case VKEY_BACK: return 8;
    case VKEY_TAB: return 9;
    case VKEY_RETURN: return 13;
    case VKEY_ESCAPE: return 27;
    default: return 0;
    }
}

// Largest whole scale at which the 240 x 320 screen fits the usable desktop; at least 1.
int FittingScale()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    return std::max(1, std::min(usable.w / DISPLAY_WIDTH, usable.h / DISPLAY_HEIGHT));
}

class SdlDisplay final : public Display {
public:
    SdlDisplay(const DisplayOptions& options, int scale, SDL_Window* window, SDL_Renderer* renderer)
        : Display(options), window_(window), renderer_(renderer), shown_(size_t(DISPLAY_WIDTH) * DISPLAY_HEIGHT)
    {
        openedScale_ = scale;
        SDL_StartTextInput();
    }
    ~SdlDisplay() override
    {
        if (upright_) SDL_DestroyTexture(upright_);
        if (turned_) SDL_DestroyTexture(turned_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

protected:
    void ShowFrame(std::span<const uint16_t> pixels, DisplayTurn turn) override
    {
        if (turn != shownTurn_) {
            SDL_SetWindowMinimumSize(window_, ShownWidth(turn), ShownHeight(turn));
            // Turning swaps the window's sides, at the scale the user had.
            const int scale = Layout().scale;
            SDL_SetWindowSize(window_, ShownWidth(turn) * scale, ShownHeight(turn) * scale);
            shownTurn_ = turn;
        }
        SDL_Texture* texture = TextureFor(turn);
        if (!texture) return;
        ShowPicture(pixels, turn, shown_.data());
        ComposeOverlay(Overlay(), shown_.data(), ShownWidth(turn), ShownHeight(turn));
        SDL_UpdateTexture(texture, nullptr, shown_.data(), ShownWidth(turn) * 2);
        Redraw();
    }

    void OverlayChanged() override { ShowFrame(Pixels(), GetTurn()); }

    void ApplyTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

    void ApplyIcon(std::span<const uint32_t> argb, int width, int height) override
    {
        // SDL only reads the pixels, and copies them before the call returns.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height, 32,
                                                               width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!icon) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    bool ApplyFullscreen(bool on) override
    {
        // The desktop's own mode: no mode switch, and the picture keeps its whole-factor
        // scale and aspect inside the larger window.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
        Redraw();
        return true;
    }

    void PumpEvents() override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e);
    }

private:
    // Where the picture goes in the window at its current size.
    DisplayPlacement Layout() const
    {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        return PlacePicture(ow, oh, shownTurn_);
    }

    SDL_Texture* TextureFor(DisplayTurn turn)
    {
        SDL_Texture*& t = turn == DisplayTurn::None ? upright_ : turned_;
        if (!t) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, ShownWidth(turn),
                                  ShownHeight(turn));
        }
        return t;
    }

    void Redraw()
    {
        SDL_Texture* texture = shownTurn_ == DisplayTurn::None ? upright_ : turned_;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture) {
            const DisplayPlacement p = Layout();
            const SDL_Rect dst{p.x, p.y, p.width, p.height};
            SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        }
        SDL_RenderPresent(renderer_);
    }

    // A window point (in window coordinates) on the screen: the renderer's output may
    // have more pixels than the window has points (high-density displays).
    void ScreenPoint(int wx, int wy, int32_t* sx, int32_t* sy) const
    {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const DisplayPlacement p = Layout();
        const int64_t ox = int64_t(wx) * ow / std::max(ww, 1) - p.x;
        const int64_t oy = int64_t(wy) * oh / std::max(wh, 1) - p.y;
        // Floor division, so points left of or above the picture stay negative.
        auto picture = [&](int64_t v) {
            return int32_t(v >= 0 ? v / p.scale : -((-v + p.scale - 1) / p.scale));
        };
        UnturnPoint(shownTurn_, picture(ox), picture(oy), sx, sy);
    }

    void PostPen(DisplayEvent::Type type, int wx, int wy)
    {
        DisplayEvent ev;
        ev.type = type;
        ScreenPoint(wx, wy, &ev.x, &ev.y);
        PostEvent(ev);
    }

    void Translate(const SDL_Event& e)
    {
        DisplayEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.type = DisplayEvent::Type::Close;
            PostEvent(ev);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const uint16_t vk = VirtualKeyOf(e.key.keysym.sym);
            if (!vk) break;
            ev.type = e.type == SDL_KEYDOWN ? DisplayEvent::Type::KeyDown : DisplayEvent::Type::KeyUp;
            ev.code = vk;
            ev.repeat = e.key.repeat != 0;
            ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            PostEvent(ev);
            // With Alt held the key is a command (Alt+Enter), which types nothing.
            if (e.type == SDL_KEYDOWN && ControlCharOf(vk) && !ev.alt) {
                DisplayEvent ch;
                ch.type = DisplayEvent::Type::Char;
                ch.code = ControlCharOf(vk);
                PostEvent(ch);
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (char16_t unit : FromUtf8(e.text.text)) {
                ev.type = DisplayEvent::Type::Char;
                ev.code = unit;
                PostEvent(ev);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // Keep receiving the pointer outside the window until the release, as a
            // stylus held down keeps its window.
            SDL_CaptureMouse(SDL_TRUE);
            penDown_ = true;
            PostPen(DisplayEvent::Type::PenDown, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            // A stylus only moves while it touches the screen.
            if (penDown_) PostPen(DisplayEvent::Type::PenMove, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !penDown_) break;
            SDL_CaptureMouse(SDL_FALSE);
            penDown_ = false;
            PostPen(DisplayEvent::Type::PenUp, e.button.x, e.button.y);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Redraw();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                ev.type = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? DisplayEvent::Type::FocusLost
                                                                       : DisplayEvent::Type::FocusGained;
                PostEvent(ev);
            }
            break;
        default: break;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* upright_ = nullptr;  // 240 x 320
    SDL_Texture* turned_ = nullptr;   // 320 x 240
    DisplayTurn shownTurn_ = DisplayTurn::None;
    std::vector<uint16_t> shown_;  // the frame buffer as shown
    bool penDown_ = false;
};

}  // namespace

namespace sdl_display {

Display* Open(const DisplayOptions& options)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    const int fitting = FittingScale();
    const int scale = options.scale > 0 ? std::min(options.scale, fitting) : fitting;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          DISPLAY_WIDTH * scale, DISPLAY_HEIGHT * scale, flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    // Whole-factor scaling with nearest-neighbour sampling keeps every pixel sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return new SdlDisplay(options, scale, window, renderer);
}

}  // namespace sdl_display

}  // namespace tavplat

// The smallest complete game module: it makes its own palette (a game cannot assume the
// canvas has one), then draws every frame: a sky from night blue to violet, a ball that
// bounces around the canvas and a line sweeping across it. The arrow keys push the ball,
// button B closes the game (the host then returns to the launcher).
#include "TAVApp.h"
#include "TAVCanvas.h"
#include "TAVPalette.h"
#include "TAVRef.h"
#include "TAVSystem.h"

namespace {

constexpr int WIDTH = 208;  // the portrait canvas
constexpr int HEIGHT = 280;
constexpr int BALL = 16;

// Palette indices of the colours the game draws with.
constexpr int SKY = 16;  // 16 to 16 + SKY_SHADES - 1, top to bottom
constexpr int SKY_SHADES = 64;
constexpr int BALL_COLOUR = 1;
constexpr int LINE_COLOUR = 2;

class TemplateGame : public TAVApp {
public:
    void Free() override {}
    void Releasei() override { delete this; }
    void GetAppInfo(TAVAPPINFO*) override {}

    int Init(TAVSystem* system, int p) override
    {
        param = p;
        canvas = system->GetCanvas();
        updateRect = {0, 0, WIDTH - 1, HEIGHT - 1};  // the whole canvas goes to the screen

        // Colour words are 0xRRGGBB. The canvas keeps its own reference to the palette.
        TAVRef<TAVPalette> palette(TAVPalette::Create());
        for (int i = 0; i < TAVPalette::PAL_ENTRIES; ++i) palette->colors[i] = 0x000000;
        palette->colors[BALL_COLOUR] = 0xFFD040;
        palette->colors[LINE_COLOUR] = 0xFFFFFF;
        for (int i = 0; i < SKY_SHADES; ++i)
            palette->colors[SKY + i] = uint32_t(16 + i * 2) << 16 | uint32_t(16 + i) << 8 | uint32_t(64 + i * 2);
        canvas->SetPal(palette.get());
        return 0;
    }

    int Update(int) override
    {
        if (closing_) return int(TAVAPP_CLOSE);
        x_ += dx_;
        y_ += dy_;
        if (x_ < 0 || x_ > WIDTH - BALL) dx_ = -dx_, x_ += 2 * dx_;
        if (y_ < 0 || y_ > HEIGHT - BALL) dy_ = -dy_, y_ += 2 * dy_;
        sweep_ = (sweep_ + 2) % WIDTH;
        return 0;
    }

    void Paint() override
    {
        // FillRect and the Drt colours take palette indices, drawn as they are; SetPenColor
        // and SetFillColor take colour words and find the nearest entry.
        for (int y = 0; y < HEIGHT; ++y) canvas->FillRect(0, y, WIDTH - 1, y, SKY + y * SKY_SHADES / HEIGHT);
        canvas->FillRect(x_, y_, x_ + BALL - 1, y_ + BALL - 1, BALL_COLOUR);
        canvas->SetPenColorDrt(LINE_COLOUR);
        canvas->Line(sweep_, 0, WIDTH - 1 - sweep_, HEIGHT - 1);
    }

    int HandleMsg(uint32_t msg, uint32_t p) override
    {
        if (msg != TAVMSG_KEYDOWN) return 0;
        switch (p) {
        case TAVKEY_B: closing_ = true; break;
        case TAVKEY_LEFT: dx_ = -3; break;
        case TAVKEY_RIGHT: dx_ = 3; break;
        case TAVKEY_UP: dy_ = -3; break;
        case TAVKEY_DOWN: dy_ = 3; break;
        default: break;
        }
        return 0;
    }

private:
    int x_ = 40, y_ = 60, dx_ = 3, dy_ = 2;
    int sweep_ = 0;
    bool closing_ = false;
};

}  // namespace

// The host finds the game through this function: it makes the application object.
extern "C" __attribute__((visibility("default"))) TAVApp* CreateTAVApp()
{
    return new TemplateGame();
}

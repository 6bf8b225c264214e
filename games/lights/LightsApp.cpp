/*
 * Runs the Lights Out demo on the host's callbacks: Init loads the system look, tiles and sounds
 * and starts a fade-in, HandleMsg turns keys and pen taps into board moves, Update advances the
 * fade or asks to close, and Paint redraws the whole screen from the LightsBoard state.
 */
#include "LightsApp.h"

#include "SharedPalette.h"
#include "TAVAudioItem.h"
#include "TAVCanvas.h"
#include "TAVSystem.h"

namespace lights {

namespace {

constexpr int kFadeInMs = 500;

}  // namespace

void LightsApp::Free()
{
    fade_.Clear();
    look_ = tavkit::SystemLook();
    tiles_.reset();
    sounds_.reset();
}

void LightsApp::Releasei()
{
    delete this;
}

void LightsApp::GetAppInfo(TAVAPPINFO* info)
{
    if (!info) return;
    info->name = u"Lights Out";
    info->description = u"Switch every lamp off";
}

int LightsApp::Init(TAVSystem* system, int p)
{
    param = p;
    canvas = system->GetCanvas();
    audio_ = system->GetAudioDevice();
    updateRect = {0, 0, 207, 279};

    bool loaded = look_.Load(system);
    // Missing files don't stop the setup: the board and the fade still start, and only the return
    // value reports -1.
    fade_.SetSource(look_.palette.get());
    TAVString dataPath = system->GetDataPath();
    tiles_ = tavkit::LoadObject<TAVImgManager>(dataPath + u"Tiles.RPK");
    sounds_ = tavkit::LoadObject<TAVAudioManager>(dataPath + u"Sounds.SET");

    board_.NewPuzzle(seed_);
    fade_.Start(tavkit::PaletteFader::FADING_IN, kFadeInMs);
    return loaded && tiles_ && sounds_ ? 0 : -1;
}

int LightsApp::Update(int)
{
    if (closing_) return int(TAVAPP_CLOSE);
    fade_.Step();
    return 0;
}

void LightsApp::Flip(int x, int y)
{
    // Taps on a solved board are ignored, and the sound is chosen after the flip, so the move that
    // darkens the last lamp plays Chime instead of Blip.
    if (board_.Solved() || !board_.Flip(x, y)) return;
    const wchar* sound = board_.Solved() ? u"Chime" : u"Blip";
    if (sounds_) tavkit::PlaySound(audio_, static_cast<TAVAudioItem*>(sounds_->GetItemByIdNamei(tavkit::NameId(sound))));
}

int LightsApp::HandleMsg(uint32_t msg, uint32_t p)
{
    if (msg == TAVMSG_KEYDOWN) {
        switch (p) {
        case TAVKEY_UP: board_.MoveCursor(0, -1); break;
        case TAVKEY_DOWN: board_.MoveCursor(0, 1); break;
        case TAVKEY_LEFT: board_.MoveCursor(-1, 0); break;
        case TAVKEY_RIGHT: board_.MoveCursor(1, 0); break;
        case TAVKEY_A: Flip(board_.CursorX(), board_.CursorY()); break;
        // Start advances the seed before dealing, so after the first board from seed 7 the boards
        // come from seeds 8, 9 and so on.
        case TAVKEY_START: board_.NewPuzzle(++seed_); break;
        // The host sends no key-up for B; the next Update asks to close.
        case TAVKEY_B: closing_ = true; break;
        default: break;
        }
    } else if (msg == TAVMSG_PENDOWN) {
        // Pen coordinates become relative to the board's top-left corner (24, 60); the sign check
        // is needed because -20 / 32 truncates to column 0, while taps past the right or bottom
        // edge are rejected by Flip.
        int x = TAVPointX(p) - BOARD_X, y = TAVPointY(p) - BOARD_Y;
        if (x >= 0 && y >= 0) Flip(x / TILE, y / TILE);
    }
    return 0;
}

void LightsApp::Paint()
{
    if (!canvas) return;
    // The palette goes to the canvas before drawing; once the fade is idle Apply does nothing and
    // the canvas keeps the last palette.
    fade_.Apply(canvas);
    canvas->SetFillColorDrt(tavkit::pal::NAVY);
    canvas->Clear();
    canvas->FillRect(0, 0, 207, 21, tavkit::pal::BAR);
    canvas->FillRect(0, 22, 207, 22, tavkit::pal::LINE);
    DrawBoard();
    DrawText();
}

void LightsApp::DrawBoard()
{
    auto tile = [this](const wchar* name) {
        return tiles_ ? static_cast<TAVImage*>(tiles_->GetItemByIdNamei(tavkit::NameId(name))) : nullptr;
    };
    TAVImage* on = tile(u"TileOn");
    TAVImage* off = tile(u"TileOff");
    for (int y = 0; y < LightsBoard::SIZE; ++y) {
        for (int x = 0; x < LightsBoard::SIZE; ++x) {
            if (TAVImage* img = board_.Lit(x, y) ? on : off)
                img->BltTo(canvas, BOARD_X + x * TILE, BOARD_Y + y * TILE, TAVBLT_COPY, nullptr);
        }
    }
    // The keyboard cursor: a red frame around its lamp.
    int cx = BOARD_X + board_.CursorX() * TILE, cy = BOARD_Y + board_.CursorY() * TILE;
    canvas->SetPenColorDrt(tavkit::pal::RED);
    // The frame sits one pixel outside the 32-pixel tile on every side, from cx - 1 to cx + 32.
    canvas->Line(cx - 1, cy - 1, cx + TILE, cy - 1);
    canvas->Line(cx - 1, cy + TILE, cx + TILE, cy + TILE);
    canvas->Line(cx - 1, cy - 1, cx - 1, cy + TILE);
    canvas->Line(cx + TILE, cy - 1, cx + TILE, cy + TILE);
}

void LightsApp::DrawText()
{
    canvas->SetFont(look_.focusFont.get());
    canvas->TextOut(6, 3, TAVString(u"Lights Out"));
    canvas->SetFont(look_.textFont.get());
    TAVString moves;
    moves.Format(u"Moves: %d", board_.Moves());
    canvas->TextOut(140, 5, moves);
    // The help text starts 14 pixels below the board: 60 + 5 * 32 + 14 = 234.
    int textY = BOARD_Y + LightsBoard::SIZE * TILE + 14;
    if (board_.Solved()) {
        canvas->SetFont(look_.focusFont.get());
        canvas->TextOut(40, textY, TAVString(u"All dark! Start: again"));
        canvas->SetFont(look_.textFont.get());
    } else {
        canvas->TextOut(10, textY, TAVString(u"Tap a lamp or press A to flip it"));
    }
    canvas->TextOut(10, textY + 20, TAVString(u"Start: new board    B: close"));
}

}  // namespace lights

/*
 * Builds the Gallery's screen and runs it. Init loads the system look and the sprite, control and
 * sound packages, makes the remap and blend tables from the system palette, and builds a chain of
 * controls hanging from a label at the root. HandleMsg routes keys to the control each one is
 * meant for and sends stylus messages to the root. Control notifications either play the sound or
 * set the closing flag that Update reports. Paint draws the preview in the chosen mode, then the
 * three modes side by side, then the controls.
 */
#include "GalleryApp.h"

#include <iterator>

#include "SharedPalette.h"
#include "TAVAudioItem.h"
#include "TAVButton.h"
#include "TAVCanvas.h"
#include "TAVDyncLabel.h"
#include "TAVRLEImage.h"
#include "TAVScrollBar.h"
#include "TAVStaticText.h"
#include "TAVSystem.h"
#include "TAVTextBtn.h"
#include "TAVTextListBox.h"
#include "TAVTextSelector.h"

namespace gallery {

namespace {

constexpr int kFadeInMs = 500;
// Frames each picture of the spinning label stays.
constexpr int kSpinFrames = 8;

// The sprites of Sprites.RPK, in the list's order.
const wchar* const kSpriteNames[] = {u"Ship",   u"Gem",        u"Ring",        u"Spark",       u"Marker",
                                     u"TileOn", u"TileOff",    u"StarIcon",    u"LightsIcon",  u"GalleryIcon"};
// These are in the same order as DrawMode and as the selector's values, so the selector's index is
// the mode.
const wchar* const kModeNames[] = {u"Copy", u"Remap", u"Blend"};

// The remap table swaps the colour channels (red to green, green to blue, blue to red)
// and takes the nearest palette entry, so every sprite shows in other colours.
TAVRef<TAVBlendTable8> MakeRemapTable(TAVPalette* palette)
{
    TAVRef<TAVBlendTable8> table(TAVBlendTable8::Create());
    // A missing or short palette, or a failed sizing, returns the table as created, with no
    // entries filled.
    if (!palette || palette->numColors < 256 || table->SetTableSize(1) != 0) return table;
    unsigned char* row = table->GetEntry(0);
    for (int i = 0; i < 256; ++i) {
        uint32_t c = palette->GetIndex(i);
        uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        // The channels rotate: pure red (r 255, g 0, b 0) becomes b<<16 | r<<8 | g = 0x00FF00, and
        // the palette entry nearest that colour is stored for index i.
        row[i] = uint8_t(palette->GetNearestIndex(b << 16 | r << 8 | g));
    }
    return table;
}

}  // namespace

void GalleryApp::Free()
{
    // Releasing through the root frees the whole control chain; the look and every loaded package
    // are then dropped.
    if (root_) root_->ReleaseAll();
    root_ = nullptr;
    fade_.Clear();
    look_ = tavkit::SystemLook();
    sprites_.reset();
    ui_.reset();
    sounds_.reset();
    remap_.reset();
    blend_.reset();
}

void GalleryApp::Releasei()
{
    delete this;
}

void GalleryApp::GetAppInfo(TAVAPPINFO* info)
{
    if (!info) return;
    info->name = u"Gallery";
    info->description = u"Sprites, tables and controls of the engine";
}

int GalleryApp::Init(TAVSystem* system, int p)
{
    param = p;
    canvas = system->GetCanvas();
    audio_ = system->GetAudioDevice();
    updateRect = {0, 0, 207, 279};

    bool loaded = look_.Load(system);
    // The fader needs its source before Start runs below.
    fade_.SetSource(look_.palette.get());
    TAVString dataPath = system->GetDataPath();
    sprites_ = tavkit::LoadObject<TAVImgManager>(dataPath + u"Sprites.RPK");
    ui_ = tavkit::LoadObject<TAVImgManager>(dataPath + u"Controls.RPK");
    sounds_ = tavkit::LoadObject<TAVAudioManager>(dataPath + u"Sounds.SET");
    // Any missing package makes Init return -1, but the gallery still builds and runs with
    // whatever did load.
    loaded = loaded && sprites_ && ui_ && sounds_;

    remap_ = MakeRemapTable(look_.palette.get());
    blend_.reset(TAVBlendTable8::Create());
    // Filled only for a 256-entry palette, with both weights at 0.5.
    if (look_.palette && look_.palette->numColors == 256) blend_->BuildAphaTable(look_.palette.get(), 0.5f, 0.5f);

    // Called after the look and the control package are loaded, because the controls take their
    // fonts and images from them.
    BuildControls();
    fade_.Start(tavkit::PaletteFader::FADING_IN, kFadeInMs);
    return loaded ? 0 : -1;
}

void GalleryApp::BuildControls()
{
    auto uiImage = [this](const wchar* name) {
        return ui_ ? static_cast<TAVRLEImage*>(ui_->GetItemByIdNamei(tavkit::NameId(name))) : nullptr;
    };

    // The title label is the root of the control tree; every other control is chained after it
    // below.
    root_ = TAVStaticText::Create(nullptr, canvas, ID_LABEL, TAVPoint{8, 28}, TAVString(u"Sprites"), look_.focusFont.get());

    bar_ = TAVScrollBar::Create(nullptr, canvas, ID_BAR, TAVSBAR_VERT, 0, 1, TAVPoint{106, 44}, TAVPoint{10, 100},
                                uiImage(u"Thumb"));
    list_ = TAVTextListBox::Create(nullptr, canvas, ID_LIST, TAVPoint{8, 44}, TAVPoint{96, 100}, nullptr, bar_,
                                   look_.textFont.get(), look_.focusFont.get());
    // The list holds its own reference on the bar; the tree keeps the creator's.
    FillList();
    list_->SetItemIndex(0);
    // Both the list and the selector are focused, which is why HandleMsg hands each key to one of
    // them itself.
    list_->SetFocused(1);
    list_->AddObserver(this);

    mode_ = TAVTextSelector::Create(nullptr, canvas, ID_MODE, TAVPoint{8, 152}, TAVPoint{196, 16}, look_.textFont.get(),
                                    look_.focusFont.get(), TAVString(u"Drawn:"));
    // Values are added in kModeNames order, so the selector's index matches DrawMode.
    for (const wchar* name : kModeNames) mode_->AddValue(TAVString(name));
    mode_->SetFocused(1);

    soundButton_ = TAVButton::Create(nullptr, canvas, TAVPoint{8, 236}, ID_SOUND, uiImage(u"BellUp"),
                                     uiImage(u"BellDown"), nullptr, nullptr);
    if (soundButton_) {
        // C presses the bell button from the keypad.
        soundButton_->SetBtnKey(TAVKEY_C);
        soundButton_->AddObserver(this);
    }

    closeButton_ = TAVTextBtn::Create(nullptr, canvas, ID_CLOSE, TAVPoint{132, 244}, TAVString(u"Close"),
                                      look_.textFont.get(), look_.focusFont.get());
    closeButton_->SetSize(TAVPoint{68, 24});
    // The host sends no key-up for B, so the button acts when B goes down.
    closeButton_->SetBtnKey(TAVKEY_B);
    closeButton_->SetBtnStyle(TAVBTN_PRESS);
    closeButton_->AddObserver(this);

    spin_ = TAVDyncLabel::Create();
    spin_->SetCanvas(canvas);
    spin_->SetPos(TAVPoint{176, 22});
    // There are two pictures, the ring and the spark, swapped by Update; a missing sprite package
    // passes null images.
    spin_->SetStateNum(2);
    spin_->SetStateImage(0, static_cast<TAVRLEImage*>(sprites_ ? sprites_->GetItemByIdNamei(tavkit::NameId(u"Ring")) : nullptr));
    spin_->SetStateImage(1, static_cast<TAVRLEImage*>(sprites_ ? sprites_->GetItemByIdNamei(tavkit::NameId(u"Spark")) : nullptr));
    spin_->SetState(0);

    // Drawing and stylus order: the label, the list, its bar, the selector, the buttons,
    // and the animated picture last, because a picture label stops the messages it gets.
    TAVControl* chain[] = {list_, bar_, mode_, soundButton_, closeButton_, spin_};
    TAVControl* last = root_;
    // Null controls are skipped, so the chain stays unbroken.
    for (TAVControl* c : chain) {
        if (!c) continue;
        last->AddNext(c);
        last = c;
    }
}

void GalleryApp::FillList()
{
    for (const wchar* name : kSpriteNames) list_->Add(TAVString(name), nullptr);
}

TAVImage* GalleryApp::SelectedSprite()
{
    // The row is -1 before the list exists, and the range check below turns that into no sprite.
    int row = list_ ? list_->GetItemIndex() : -1;
    if (!sprites_ || row < 0 || row >= int(std::size(kSpriteNames))) return nullptr;
    return static_cast<TAVImage*>(sprites_->GetItemByIdNamei(tavkit::NameId(kSpriteNames[row])));
}

int GalleryApp::Update(int)
{
    if (closing_) return int(TAVAPP_CLOSE);
    fade_.Step();
    ++frame_;
    // Frames 0 to 7 show state 0, frames 8 to 15 show state 1, and so on.
    if (spin_) spin_->SetState((frame_ / kSpinFrames) % 2);
    return 0;
}

int GalleryApp::HandleMsg(uint32_t msg, uint32_t p)
{
    // No message reaches the controls before Init has built them.
    if (!root_) return 0;
    if (msg == TAVMSG_KEYDOWN || msg == TAVMSG_KEYUP) {
        // Each key goes to the control it is meant for: the list and the selector both
        // keep the focus, and a focused list takes every key it is given.
        switch (p) {
        case TAVKEY_UP:
        case TAVKEY_DOWN:
            return list_->HandleMsg(msg, p);
        case TAVKEY_LEFT:
        case TAVKEY_RIGHT:
        case TAVKEY_A:
            return mode_->HandleMsg(msg, p);
        case TAVKEY_B:
            return closeButton_->HandleMsg(msg, p);
        case TAVKEY_C:
            // The bell button may be missing, and then C does nothing.
            return soundButton_ ? soundButton_->HandleMsg(msg, p) : 0;
        default:
            return 0;
        }
    }
    // Stylus and all other messages start at the root of the chain.
    return root_->HandleMsg(msg, p);
}

int GalleryApp::HandleCtrlMsg(TAVControl*, uint32_t msg, uint32_t)
{
    switch (msg) {
    case ID_SOUND:
        if (sounds_) tavkit::PlaySound(audio_, static_cast<TAVAudioItem*>(sounds_->GetItemByIdNamei(tavkit::NameId(u"Chime"))));
        break;
    case ID_CLOSE:
        closing_ = true;
        break;
    default:
        break;
    }
    return 0;
}

void GalleryApp::DrawBackdrop(int left, int top, int right, int bottom)
{
    // Stripes behind the large picture, so that blending shows.
    for (int y = top; y <= bottom; y += 8) {
        // Each 8-row period is 4 grey rows then 4 navy rows, clipped at the bottom. For rows 174
        // to 209, the last period starts at 206, fills 206 to 209 grey and has no navy.
        int end = y + 3 < bottom ? y + 3 : bottom;
        canvas->FillRect(left, y, right, end, tavkit::pal::GREY);
        if (end + 1 <= bottom) canvas->FillRect(left, end + 1, right, end + 4 < bottom ? end + 4 : bottom, tavkit::pal::NAVY);
    }
}

void GalleryApp::DrawSprite(TAVImage* sprite, int x, int y, int mode)
{
    if (!sprite) return;
    switch (mode) {
    case MODE_REMAP:
        // Without a usable table, the sprite falls through to a plain copy.
        if (remap_ && remap_->numRows > 0) {
            sprite->BltTo(canvas, x, y, TAVBLT_REMAP, remap_.get());
            return;
        }
        break;
    case MODE_BLEND:
        if (blend_ && blend_->numRows > 0) {
            sprite->BltTo(canvas, x, y, TAVBLT_BLEND, blend_.get());
            return;
        }
        break;
    default:
        break;
    }
    sprite->BltTo(canvas, x, y, TAVBLT_COPY, nullptr);
}

void GalleryApp::Paint()
{
    if (!canvas) return;
    // The palette goes to the canvas before anything is drawn in this frame.
    fade_.Apply(canvas);
    canvas->SetFillColorDrt(tavkit::pal::NAVY);
    canvas->Clear();
    canvas->FillRect(0, 0, 207, 19, tavkit::pal::BAR);
    canvas->FillRect(0, 20, 207, 20, tavkit::pal::LINE);
    canvas->SetFont(look_.focusFont.get());
    canvas->TextOut(6, 2, TAVString(u"Gallery"));

    // The large picture in the chosen mode, centred on the stripes.
    DrawBackdrop(PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM);
    TAVImage* sprite = SelectedSprite();
    int mode = mode_ ? mode_->GetItemIndex() : MODE_COPY;
    if (sprite) {
        // The preview is 80 pixels wide: a 16-pixel sprite starts at (124 + 203 + 1 - 16) / 2 =
        // 156, so it spans 156 to 171 around the middle.
        int x = (PREVIEW_LEFT + PREVIEW_RIGHT + 1 - sprite->width) / 2;
        int y = (PREVIEW_TOP + PREVIEW_BOTTOM + 1 - sprite->height) / 2;
        DrawSprite(sprite, x, y, mode);
    }

    // The three modes side by side, each over its own stripes and named below.
    canvas->SetFont(look_.textFont.get());
    for (int m = 0; m < 3; ++m) {
        // The columns are 60 wide and 66 apart, starting at 8, 74 and 140; the last one ends at
        // 199.
        int left = 8 + m * 66;
        DrawBackdrop(left, 174, left + 59, 209);
        // The loop index is the mode, so the three cells show copy, remap and blend.
        if (sprite) DrawSprite(sprite, left + (60 - sprite->width) / 2, 174 + (36 - sprite->height) / 2, m);
        canvas->TextOut(left + 10, 212, TAVString(kModeNames[m]));
    }

    root_->Draw();
}

}  // namespace gallery

// The Gallery, a demo game that shows what the engine draws: the sprites of its package
// listed in a list box with a scroll bar, each drawn plainly, through a remap table and
// through a blend table (a selector picks the large one), an animated label, a picture
// button that plays a sound, and a text button that closes the gallery.
//
// Keys: up and down choose a sprite, left and right (or A) change the drawing mode,
// B or the Close button return to the launcher. The stylus works on every control.
#pragma once

#include "GameResources.h"
#include "PaletteFader.h"
#include "TAVApp.h"
#include "TAVAudioManager.h"
#include "TAVBlendTable8.h"
#include "TAVControl.h"
#include "TAVFont.h"
#include "TAVImgManager.h"
#include "TAVRef.h"

class TAVAudioDevice;
class TAVButton;
class TAVDyncLabel;
class TAVScrollBar;
class TAVStaticText;
class TAVTextBtn;
class TAVTextListBox;
class TAVTextSelector;

namespace gallery {

// Control identifiers, the notifications the gallery hears.
enum ControlId { ID_LABEL = 1, ID_LIST = 10, ID_BAR = 11, ID_MODE = 12, ID_SOUND = 13, ID_CLOSE = 14, ID_SPIN = 15 };

// Drawing modes, in the selector's order.
enum DrawMode { MODE_COPY = 0, MODE_REMAP = 1, MODE_BLEND = 2 };

// Where the large picture is drawn (canvas pixels, inclusive).
constexpr int PREVIEW_LEFT = 124, PREVIEW_TOP = 44, PREVIEW_RIGHT = 203, PREVIEW_BOTTOM = 143;

class GalleryApp : public TAVApp, public TAVCtrlObserver {
public:
    void Free() override;
    void Releasei() override;
    void GetAppInfo(TAVAPPINFO* info) override;
    int Init(TAVSystem* system, int param) override;
    void Paint() override;
    int Update(int) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;
    int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) override;

private:
    void BuildControls();
    void FillList();
    TAVImage* SelectedSprite();
    void DrawSprite(TAVImage* sprite, int x, int y, int mode);
    void DrawBackdrop(int left, int top, int right, int bottom);

    tavkit::PaletteFader fade_;
    tavkit::SystemLook look_;
    TAVRef<TAVImgManager> sprites_;
    TAVRef<TAVImgManager> ui_;
    TAVRef<TAVAudioManager> sounds_;
    TAVRef<TAVBlendTable8> remap_;
    TAVRef<TAVBlendTable8> blend_;
    TAVAudioDevice* audio_ = nullptr;  // the host's

    // The control tree, owned through its root.
    TAVStaticText* root_ = nullptr;
    TAVTextListBox* list_ = nullptr;
    TAVScrollBar* bar_ = nullptr;
    TAVTextSelector* mode_ = nullptr;
    TAVDyncLabel* spin_ = nullptr;
    TAVButton* soundButton_ = nullptr;
    TAVTextBtn* closeButton_ = nullptr;

    int frame_ = 0;
    bool closing_ = false;
};

}  // namespace gallery

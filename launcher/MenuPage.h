// The launcher's one page: the game menu over the background, the start and close
// buttons, the fades in and out through the palette and the "Loading..." screen.
//
// States: 1 fading in (1000 ms, input accepted), 2 menu active, 4 fading out (500 ms,
// input ignored), 5 loading screen; after more than five loading frames the page tells
// the application to start the chosen game (exit code 1) or to close (exit code 4).
#pragma once

#include "LauncherShared.h"
#include "PaletteFader.h"
#include "TAVApp.h"
#include "TAVControl.h"

class TAVApp;
class TAVImgManager;
class TAVRowImage;
class TAVSimpleFont;
class TAVTextBtn;
class TAVGrpMenu;

namespace vorela {

class MenuPage : public TAVApp, public TAVCtrlObserver {
public:
    // Control identifiers: what the page hears from its controls.
    static constexpr int ID_START = 257;
    static constexpr int ID_CLOSE = 260;
    static constexpr int ID_MENU = 261;

    enum State { FADING_IN = 1, MENU_ACTIVE = 2, FADING_OUT = 4, LOADING = 5 };
    enum ExitCode { EXIT_START_GAME = 1, EXIT_CLOSE = 4 };

    MenuPage(LauncherShared* shared, TAVApp* application);

    void Free() override;
    void Releasei() override;
    void GetAppInfo(TAVAPPINFO* info) override;
    int Init(TAVSystem* system, int param) override;
    void Paint() override;
    void PrePaint(int a, int b) override;
    int Update(int n) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;
    int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) override;

    int State() const { return state; }
    TAVGrpMenu* Menu() const { return menu; }

private:
    void BuildControls();
    // Sets the chosen descriptor from the menu's selection and starts the fade out.
    void ChooseGame();
    void StartClosing();

    LauncherShared* shared;
    TAVApp* application;
    tavkit::PaletteFader fade;
    TAVRowImage* background = nullptr;
    TAVImgManager* sprites = nullptr;
    TAVSimpleFont* focusFont = nullptr;
    TAVSimpleFont* normalFont = nullptr;
    TAVTextBtn* buttonBar = nullptr;
    TAVGrpMenu* menu = nullptr;
    TAVString gameFolder;
    TAVString secondFolder;
    int32_t gameFolderCount = 0;
    int32_t state = FADING_IN;
    int32_t exitCode = 0;
    int32_t loadingFrames = 0;
};

}  // namespace vorela

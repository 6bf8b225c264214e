/*
 * Runs the launcher's menu page as a state machine that Update advances. Init loads the palette,
 * pictures and fonts, builds the button bar and the menu, fills the menu from the two game folders
 * and starts the fade in. Input arrives through HandleMsg, forwarded by the application, and
 * through HandleCtrlMsg, the controls' notices; both lead to ChooseGame or StartClosing, which set
 * the exit code and start the fade out. After the loading frames, Update calls the application's
 * HandleMsg with TAVAPP_CLOSE and the exit code. Paint draws either the loading screen or the menu
 * with its selection frame and scroll marks.
 */
#include "MenuPage.h"

#include "GameCatalogue.h"
#include "SharedPalette.h"
#include "TAVBlendTable8.h"
#include "TAVCanvas.h"
#include "TAVFont.h"
#include "TAVGrpMenu.h"
#include "TAVImage.h"
#include "TAVImgManager.h"
#include "TAVMsgCodes.h"
#include "TAVRef.h"
#include "TAVSystem.h"
#include "TAVTextBtn.h"

namespace vorela {

namespace {

// Launcher resources: the data package holds the picture and the tables, the system
// package the palette and the two fonts.
const wchar kPalette[] = u"STD.PAL";
const wchar kBackground[] = u"MainUI.IMG";
const wchar kSprites[] = u"MainUI.RPK";
const wchar kFocusFont[] = u"MRed.TFT";
const wchar kNormalFont[] = u"MGray.TFT";
const wchar kGrayTable[] = u"Gray.Tab";
const wchar kDarkTable[] = u"Dark.Tab";

// Sprites of MainUI.RPK, by index.
constexpr int kSelectionMarker = 0;
constexpr int kScrollUpMark = 1;
constexpr int kScrollDownMark = 2;

constexpr int kFadeInMs = 1000;
constexpr int kFadeOutMs = 500;
// The button bar rests at y 250 and hides below the canvas (y 280) while it is dark.
constexpr int kBarHiddenY = 280;
constexpr int kBarShownY = 250;
// Frames of "Loading..." before the host is asked to switch.
constexpr int kLoadingFrames = 5;

// Releases and nulls the pointer, so a second Free releases nothing again.
template <typename T>
void Drop(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

template <typename T>
T* LoadResource(const TAVString& path)
{
    // Returns whatever Create gave, which may be null.
    T* object = T::Create();
    // A missing resource is not an error here: the page draws what it has.
    if (object) object->LoadFromFile(path);
    return object;
}

}  // namespace

MenuPage::MenuPage(LauncherShared* sharedRecord, TAVApp* app)
    : shared(sharedRecord), application(app), gameFolder(u"\\Vell\\Game\\"), secondFolder(u"xxSave\\")
{
}

void MenuPage::Free()
{
    fade.Clear();
    Drop(background);
    Drop(focusFont);
    Drop(normalFont);
    Drop(sprites);
    if (buttonBar) buttonBar->ReleaseAll();
    buttonBar = nullptr;
    menu = nullptr;
}

void MenuPage::Releasei()
{
    delete this;
}

void MenuPage::GetAppInfo(TAVAPPINFO*) {}

void MenuPage::PrePaint(int, int) {}

int MenuPage::Init(TAVSystem* system, int initParam)
{
    param = initParam;
    canvas = system->GetCanvas();
    updateRect = TAVRect{0, 0, 207, 279};

    TAVRef<TAVPalette> palette(TAVPalette::Create());
    palette->ImportPAL(shared->systemPath + kPalette);
    // The system package's palette is the fader's source; the loading screen also sets it on the
    // canvas.
    fade.SetSource(palette.get());

    background = LoadResource<TAVRowImage>(shared->dataPath + kBackground);
    sprites = LoadResource<TAVImgManager>(shared->dataPath + kSprites);
    focusFont = LoadResource<TAVSimpleFont>(shared->systemPath + kFocusFont);
    normalFont = LoadResource<TAVSimpleFont>(shared->systemPath + kNormalFont);

    // Controls come after the fonts because the button and menu take them when created, and
    // AddGames needs the menu BuildControls makes.
    BuildControls();
    // ChooseGame uses this count to tell which folder a row's descriptor lies in.
    gameFolderCount = AddGames(menu, gameFolder, secondFolder);
    menu->SetItemIndex(0);
    // With no games the menu takes no focus, so its key handling stays off; SetItemIndex(0) on an
    // empty menu also leaves the selection at -1.
    menu->SetFocused(menu->GetItemCount() != 0);
    menu->AddObserver(this);

    TAVRef<TAVBlendTable8> gray(LoadResource<TAVBlendTable8>(shared->dataPath + kGrayTable));
    TAVRef<TAVBlendTable8> dark(LoadResource<TAVBlendTable8>(shared->dataPath + kDarkTable));
    // Table 0 blends the icons of unselected rows, table 1 those of dimmed rows.
    menu->SetFxTable(0, gray.get());
    menu->SetFxTable(1, dark.get());

    fade.Start(tavkit::PaletteFader::FADING_IN, kFadeInMs);
    state = FADING_IN;
    return 0;
}

void MenuPage::BuildControls()
{
    const TAVString empty;
    buttonBar = TAVTextBtn::Create(nullptr, canvas, ID_START, TAVPoint{5, kBarHiddenY}, empty, normalFont, focusFont);
    buttonBar->SetSize(TAVPoint{88, 40});
    buttonBar->SetBtnKey(11);
    buttonBar->AddObserver(this);
    buttonBar->SetAlignType(0x11);

    TAVTextBtn* close = TAVTextBtn::Create(buttonBar, canvas, ID_CLOSE, TAVPoint{110, 0}, empty, normalFont, focusFont);
    close->SetSize(TAVPoint{88, 40});
    close->SetBtnKey(12);
    close->AddObserver(this);
    close->SetAlignType(0x12);
    buttonBar->AddChild(close);

    menu = TAVGrpMenu::Create(nullptr, canvas, ID_MENU, TAVPoint{6, 36}, TAVPoint{160, 210}, normalFont, focusFont,
                              focusFont);
    menu->SetAlignType(0x31);
    menu->SetCustomLineHeight(26);
    buttonBar->AddNext(menu);
}

int MenuPage::Update(int)
{
    // The page may be replaced while this runs; keep it alive until the end.
    TAVRef<MenuPage> self = TAVRef<MenuPage>::Share(this);
    bool finished = fade.Step();
    // The bar's y follows the fade between 280, below the canvas, and 250, so it slides in with
    // the fade in and out with the fade out.
    buttonBar->SetPos(TAVPoint{5, fade.Ease(kBarHiddenY, kBarShownY)});

    // In MENU_ACTIVE nothing changes here; only the two fading states look at whether the fade
    // finished.
    if (state == FADING_IN && finished) {
        state = MENU_ACTIVE;
    } else if (state == FADING_OUT && finished) {
        state = LOADING;
        loadingFrames = 0;
    } else if (state == LOADING) {
        ++loadingFrames;
        fade.SetLevel(tavkit::PaletteFader::FULL);
        // The exit code is the message parameter: 1 makes the application switch, 4 makes it
        // close.
        if (loadingFrames > kLoadingFrames) application->HandleMsg(TAVAPP_CLOSE, uint32_t(exitCode));
    }
    return 0;
}

void MenuPage::Paint()
{
    // The fade is applied before either branch, so the canvas palette follows the current level.
    fade.Apply(canvas);
    if (state == LOADING) {
        canvas->Clear();
        // A close shows only a blank canvas; just a game start writes the text.
        if (exitCode == EXIT_START_GAME) {
            canvas->SetPal(fade.Source());
            canvas->SetFont(focusFont);
            canvas->TextOut(6, 3, TAVString(u"Loading..."));
        }
        return;
    }

    if (background) background->BltTo(canvas, 0, 0, TAVBLT_COPY, nullptr);
    buttonBar->Draw();
    canvas->SetFont(focusFont);

    int selected = menu->GetItemIndex();
    TAVPoint rowPos, rowSize;
    // GetItemRect fails when nothing is selected or the row is scrolled out of view, and then
    // neither marker nor frame is drawn.
    if (menu->GetItemRect(selected, &rowPos, &rowSize) == 0) {
        if (TAVImage* marker = sprites ? static_cast<TAVImage*>(sprites->GetItemByIndexi(kSelectionMarker)) : nullptr)
            marker->BltTo(canvas, 160, rowPos.y + 36, TAVBLT_COPY, nullptr);
        // The frame fits a row with an icon a little lower than one with text only.
        bool hasIcon = menu->GetItemImage(selected) != nullptr;
        // With an icon and rowPos.y 0 the frame runs from y 34 to y 59, 25 pixels, inside the
        // 26-pixel lines Init asked for.
        int top = rowPos.y + (hasIcon ? 34 : 31);
        int bottom = rowPos.y + (hasIcon ? 59 : 56);
        canvas->SetPenColorDrt(tavkit::pal::RED);
        canvas->Line(4, top, 203, top);
        canvas->Line(4, bottom, 203, bottom);
        canvas->Line(4, top, 4, bottom);
        canvas->Line(203, top, 203, bottom);
    }
    if (sprites) {
        if (menu->CanScorllUp())
            if (auto* up = static_cast<TAVImage*>(sprites->GetItemByIndexi(kScrollUpMark)))
                up->BltTo(canvas, 98, 256, TAVBLT_COPY, nullptr);
        if (menu->CanScorllDown())
            if (auto* down = static_cast<TAVImage*>(sprites->GetItemByIndexi(kScrollDownMark)))
                down->BltTo(canvas, 98, 264, TAVBLT_COPY, nullptr);
    }
}

void MenuPage::ChooseGame()
{
    int row = menu->GetItemIndex();
    // An empty selection clears the choice and leaves the state alone, so nothing starts.
    if (row < 0) {
        shared->chosenIni = TAVString();
        return;
    }
    TAVString text;
    menu->GetItemText(row, text);
    // With three games in the game folder, row 4 labelled Foo becomes secondFolder + "Foo" +
    // ".INI".
    shared->chosenIni = (row < gameFolderCount ? gameFolder : secondFolder) + text + TAVString(u".INI");
    state = FADING_OUT;
    exitCode = EXIT_START_GAME;
    fade.Start(tavkit::PaletteFader::FADING_OUT, kFadeOutMs);
}

void MenuPage::StartClosing()
{
    state = FADING_OUT;
    exitCode = EXIT_CLOSE;
    fade.Start(tavkit::PaletteFader::FADING_OUT, kFadeOutMs);
}

int MenuPage::HandleMsg(uint32_t msg, uint32_t msgParam)
{
    // Once a choice is made (fading out, then the loading screen) input is ignored, so a
    // second choice cannot restart the fade while the first game is being started.
    if (state == FADING_OUT || state == LOADING) return 0;
    // The button bar sees every message first and its result is what the page returns; the menu
    // was chained after it in BuildControls.
    int result = buttonBar ? buttonBar->HandleMsg(msg, msgParam) : 0;
    // A key-up of A during the fade in does nothing; only MENU_ACTIVE chooses.
    if (msg == TAVMSG_KEYUP && msgParam == TAVKEY_A && state == MENU_ACTIVE) ChooseGame();
    return result;
}

int MenuPage::HandleCtrlMsg(TAVControl*, uint32_t msg, uint32_t msgParam)
{
    // msg is the identifier of the notifying control.
    switch (msg) {
    case ID_START:
        ChooseGame();
        break;
    case ID_CLOSE:
        StartClosing();
        break;
    case ID_MENU:
        // The menu notifies 1 for A or a tap on a row, which chooses, and 0 when the selection
        // moves, which clears the earlier choice.
        if (msgParam == 1) {
            ChooseGame();
        } else if (msgParam == 0) {
            shared->chosenIni = TAVString();
        }
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace vorela

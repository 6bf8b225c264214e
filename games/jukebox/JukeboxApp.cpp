/*
 * Plays the songs named in the package's playlist through the host's music player. Init loads the
 * look and the playlist, starts the fade, and builds a list box with a scroll bar chained after
 * it. Keys other than a B or C press go to the list. The list's notifications either play the
 * chosen song or move the bar to follow scrolling. Paint shows the list, the current title and the
 * play position read from the host's music item.
 */
#include "JukeboxApp.h"

#include <algorithm>

#include "SharedPalette.h"
#include "TAVCanvas.h"
#include "TAVDebug.h"
#include "TAVModAudioItem.h"
#include "TAVSystem.h"
#include "TAVTextUtil.h"

namespace jukebox {

namespace {

using namespace tavkit::pal;

constexpr int FADE_IN_MS = 500;

// Layout on the 208 x 280 canvas. The list shows four rows at a time (its last, partial
// line stays empty), so the six songs need the scroll bar beside it.
constexpr int CANVAS_WIDTH = 208;
constexpr int CANVAS_HEIGHT = 280;
constexpr int LIST_ID = 1;
constexpr int BAR_ID = 2;
// The number of rows the list shows at once, used to bound the scroll bar.
constexpr int SHOWN_ROWS = 4;
constexpr TAVPoint LIST_POS = {10, 34};
constexpr TAVPoint LIST_SIZE = {172, 64};
constexpr TAVPoint BAR_POS = {188, 34};
constexpr TAVPoint BAR_SIZE = {10, 64};
constexpr TAVPoint THUMB_SIZE = {10, 14};

void Text(TAVCanvas* canvas, TAVFont* font, int x, int y, const TAVString& text)
{
    if (!font) return;
    canvas->SetFont(font);
    canvas->TextOut(x, y, text);
}

}  // namespace

void JukeboxApp::Free()
{
    // The observer is dropped and the bar is taken out before the references are released.
    if (list_) list_->RemoveObserver(this);
    if (bar_) bar_->Remove();
    list_.reset();
    bar_.reset();
    thumb_.reset();
    fade_.Clear();
    look_ = tavkit::SystemLook();
}

void JukeboxApp::Releasei()
{
    delete this;
}

void JukeboxApp::GetAppInfo(TAVAPPINFO* info)
{
    if (!info) return;
    info->name = u"Jukebox";
    info->description = u"Play the tracker songs of the package";
}

int JukeboxApp::Init(TAVSystem* system, int p)
{
    param = p;
    system_ = system;
    canvas = system->GetCanvas();
    dataPath_ = system->GetDataPath();
    updateRect = {0, 0, CANVAS_WIDTH - 1, CANVAS_HEIGHT - 1};

    bool loaded = look_.Load(system);
    // An empty playlist is logged and makes Init return -1; the controls are still built, just
    // empty.
    songs_ = LoadPlaylist(dataPath_ + u"Songs.ini");
    if (songs_.empty()) {
        TAVDebug::DPF(u"Jukebox: no songs in %sSongs.ini", dataPath_.c_str());
        loaded = false;
    }
    fade_.SetSource(look_.palette.get());
    fade_.Start(tavkit::PaletteFader::FADING_IN, FADE_IN_MS);
    BuildControls();
    return loaded ? 0 : -1;
}

void JukeboxApp::BuildControls()
{
    thumb_.reset(TAVRowImage::Create());
    // The thumb is painted only when Reset succeeds.
    if (thumb_ && thumb_->Reset(THUMB_SIZE.x, THUMB_SIZE.y, 8) == 0)
        thumb_->FillRect(0, 0, THUMB_SIZE.x - 1, THUMB_SIZE.y - 1, LIGHT);
    bar_.reset(TAVScrollBar::Create(nullptr, canvas, BAR_ID, TAVSBAR_VERT, 0, 0, BAR_POS, BAR_SIZE,
                                    thumb_.get()));
    list_.reset(TAVTextListBox::Create(nullptr, canvas, LIST_ID, LIST_POS, LIST_SIZE, nullptr,
                                       bar_.get(), look_.textFont.get(), look_.focusFont.get()));
    for (const Song& s : songs_) list_->Add(s.title, nullptr);
    // -1 selects nothing when the playlist is empty.
    list_->SetItemIndex(songs_.empty() ? -1 : 0);
    list_->SetFocused(1);
    list_->AddObserver(this);
    // The bar's positions are the list's top rows, up to the one that shows the last rows.
    bar_->SetMax(std::max(int(songs_.size()) - SHOWN_ROWS, 0));
    // Drawn and given input after the list, as the list's next sibling.
    list_->AddNext(bar_.get());
}

void JukeboxApp::Play(int index)
{
    if (index < 0 || index >= int(songs_.size()) || !system_) return;
    // playing_ changes only when the host accepts the file, so a failed start keeps the previous
    // value.
    if (system_->PlayMusic(dataPath_ + songs_[size_t(index)].file) == 0) playing_ = index;
}

void JukeboxApp::Stop()
{
    if (system_) system_->StopMusic();
    playing_ = -1;
}

int JukeboxApp::Update(int)
{
    if (closing_) {
        // The music is stopped before the close is reported.
        Stop();
        return int(TAVAPP_CLOSE);
    }
    fade_.Step();
    return 0;
}

TAVString JukeboxApp::Status() const
{
    if (playing_ < 0) return TAVString(u"Stopped");
    // Only the host's module item knows its position (sub-type 2); any other item has none.
    TAVAudioItem* item = system_ ? system_->GetMusicItem() : nullptr;
    TAVMODPOSITION pos{};
    // An item of any other sub-type, or a failed position read, shows the error line.
    if (!item || item->subType != 2 || static_cast<TAVModAudioItem*>(item)->GetPlayPosition(&pos) != 0)
        return TAVString(u"Cannot play this song");
    wchar text[64];
    // The order is shown counting from 1, so order 0 of 12 reads "Order 1/12"; the row is padded
    // to two digits.
    TAVTextUtil::Snprintf(text, 64, u"Order %d/%d  Row %02d", pos.order + 1, pos.orders, pos.row);
    return TAVString(text);
}

void JukeboxApp::Paint()
{
    if (!canvas) return;
    fade_.Apply(canvas);
    canvas->SetFillColorDrt(NAVY);
    canvas->Clear();
    canvas->FillRect(0, 0, CANVAS_WIDTH - 1, 24, BAR);
    Text(canvas, look_.focusFont.get(), 10, 5, TAVString(u"Jukebox"));

    // The scroll bar's track, under its thumb.
    canvas->FillRect(BAR_POS.x + 4, BAR_POS.y, BAR_POS.x + 5, BAR_POS.y + BAR_SIZE.y - 1, LINE);
    if (list_) list_->Draw();

    // y is 34 + 64 + 16 = 114. That puts a rule at 108, the title at 114, the status at 132, a
    // rule at 154 and the key help at 162.
    int y = LIST_POS.y + LIST_SIZE.y + 16;
    canvas->FillRect(10, y - 6, CANVAS_WIDTH - 11, y - 6, LINE);
    TAVString title = playing_ >= 0 ? songs_[size_t(playing_)].title : TAVString(u"-");
    Text(canvas, look_.textFont.get(), 10, y, TAVString(u"Now playing: ") + title);
    Text(canvas, look_.textFont.get(), 10, y + 18, Status());
    canvas->FillRect(10, y + 40, CANVAS_WIDTH - 11, y + 40, LINE);
    Text(canvas, look_.textFont.get(), 10, y + 48, TAVString(u"A play   C stop   B quit"));
}

int JukeboxApp::HandleMsg(uint32_t msg, uint32_t p)
{
    // B and C are taken only on key-down; everything else, including their key-ups, goes to the
    // list.
    if (msg == TAVMSG_KEYDOWN && p == TAVKEY_B) {
        closing_ = true;  // the host sends no key-up for B; Update asks to close
        return 1;
    }
    if (msg == TAVMSG_KEYDOWN && p == TAVKEY_C) {
        Stop();
        return 1;
    }
    return list_ ? list_->HandleMsg(msg, p) : 0;
}

int JukeboxApp::HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t p)
{
    // Only the list's own notifications count, and its identifier arrives as the message.
    if (ctrl != list_.get() || msg != uint32_t(LIST_ID)) return 0;
    // A parameter of 1 plays the selected song; any other value moves the bar to the list's top
    // row.
    if (p == 1)
        Play(list_->GetItemIndex());
    else
        bar_->SetPosition(list_->GetTopIndex());  // the keys scrolled the list
    return 0;
}

}  // namespace jukebox

#include "JukeboxApp.h"

#include "TAVCanvas.h"
#include "TAVDebug.h"
#include "TAVFont.h"
#include "TAVImage.h"
#include "TAVModAudioItem.h"
#include "TAVPalette.h"
#include "TAVScrollBar.h"
#include "TAVStream.h"
#include "TAVSystem.h"
#include "TAVTextListBox.h"
#include "TAVTextUtil.h"

namespace jukebox {

namespace {

const wchar DEFAULT_SYSTEM_PATH[] = u"\\Vell\\Bin\\System.TAV@";
constexpr TAVSYSQUERYID SYSTEM_PATH_QUERY = {0, 1};

// Entries of the shared palette (content/sources/make_sources.py).
constexpr uint32_t PAL_NAVY = 1;
constexpr uint32_t PAL_BAR = 2;
constexpr uint32_t PAL_LIGHT = 4;
constexpr uint32_t PAL_LINE = 15;

// Layout on the 208 x 280 canvas.
constexpr int CANVAS_WIDTH = 208;
constexpr int CANVAS_HEIGHT = 280;
constexpr int LIST_ID = 1;
constexpr int BAR_ID = 2;
constexpr TAVPoint LIST_POS = {10, 34};
constexpr TAVPoint LIST_SIZE = {172, 110};
constexpr TAVPoint BAR_POS = {188, 34};
constexpr TAVPoint BAR_SIZE = {10, 110};
constexpr TAVPoint THUMB_SIZE = {10, 18};

// Loads a serialised object of type T from `path`; null (and a debug line) when the file
// is missing or damaged.
template <typename T>
T* LoadObject(const TAVString& path)
{
    TAVRef<T> object(T::Create());
    int result = -1;
    if (TAVStream* s = object ? TAVStream::CreateStream(path.c_str(), TAVStream::MODE_READ) : nullptr) {
        result = object->LoadDataFromStream(s);
        s->Close();
    }
    if (result == 0) return object.release();
    TAVDebug::DPF(u"Jukebox: cannot load %s", path.c_str());
    return nullptr;
}

void Text(TAVCanvas* canvas, TAVFont* font, int x, int y, const TAVString& text)
{
    if (!font) return;
    canvas->SetFont(font);
    canvas->TextOut(x, y, text);
}

}  // namespace

void JukeboxApp::Free()
{
    if (list_) list_->RemoveObserver(this);
    list_.reset();
    bar_.reset();
    thumb_.reset();
    textFont_.reset();
    selectFont_.reset();
    palette_.reset();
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

    const auto* systemPath = static_cast<const TAVString*>(system->Query(SYSTEM_PATH_QUERY));
    bool loaded = LoadAssets(systemPath ? *systemPath : TAVString(DEFAULT_SYSTEM_PATH));
    songs_ = LoadPlaylist(dataPath_ + u"Songs.ini");
    if (songs_.empty()) {
        TAVDebug::DPF(u"Jukebox: no songs in %sSongs.ini", dataPath_.c_str());
        loaded = false;
    }
    if (canvas && palette_) canvas->SetPal(palette_.get());
    BuildControls();
    return loaded ? 0 : -1;
}

bool JukeboxApp::LoadAssets(const TAVString& systemPath)
{
    palette_.reset(TAVPalette::Create());
    bool ok = palette_ && palette_->ImportPAL(systemPath + u"STD.PAL") == 0;
    if (!ok) palette_.reset();
    textFont_.reset(LoadObject<TAVSimpleFont>(systemPath + u"MGray.TFT"));
    selectFont_.reset(LoadObject<TAVSimpleFont>(systemPath + u"MRed.TFT"));
    return ok && textFont_ && selectFont_;
}

void JukeboxApp::BuildControls()
{
    thumb_.reset(TAVRowImage::Create());
    if (thumb_ && thumb_->Reset(THUMB_SIZE.x, THUMB_SIZE.y, 8) == 0)
        thumb_->FillRect(0, 0, THUMB_SIZE.x - 1, THUMB_SIZE.y - 1, PAL_LIGHT);
    bar_.reset(TAVScrollBar::Create(nullptr, canvas, BAR_ID, TAVSBAR_VERT, 0, 0, BAR_POS, BAR_SIZE,
                                    thumb_.get()));
    list_.reset(TAVTextListBox::Create(nullptr, canvas, LIST_ID, LIST_POS, LIST_SIZE, nullptr,
                                       bar_.get(), textFont_.get(), selectFont_.get()));
    for (const Song& s : songs_) list_->Add(s.title, nullptr);
    list_->SetItemIndex(songs_.empty() ? -1 : 0);
    list_->SetFocused(1);
    list_->AddObserver(this);
}

void JukeboxApp::Play(int index)
{
    if (index < 0 || index >= int(songs_.size()) || !system_) return;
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
        Stop();
        return int(TAVAPP_CLOSE);
    }
    return 0;
}

TAVString JukeboxApp::Status() const
{
    if (playing_ < 0) return TAVString(u"Stopped");
    // Only the host's module item knows its position (sub-type 2); any other item has none.
    TAVAudioItem* item = system_ ? system_->GetMusicItem() : nullptr;
    TAVMODPOSITION pos{};
    if (!item || item->subType != 2 || static_cast<TAVModAudioItem*>(item)->GetPlayPosition(&pos) != 0)
        return TAVString(u"Cannot play this song");
    wchar text[64];
    TAVTextUtil::Snprintf(text, 64, u"Order %d/%d  Row %02d", pos.order + 1, pos.orders, pos.row);
    return TAVString(text);
}

void JukeboxApp::Paint()
{
    if (!canvas) return;
    canvas->SetFillColorDrt(PAL_NAVY);
    canvas->Clear();
    canvas->FillRect(0, 0, CANVAS_WIDTH - 1, 24, PAL_BAR);
    Text(canvas, selectFont_.get(), 10, 5, TAVString(u"Jukebox"));

    // The scroll bar's track, under its thumb.
    canvas->FillRect(BAR_POS.x + 4, BAR_POS.y, BAR_POS.x + 5, BAR_POS.y + BAR_SIZE.y - 1, PAL_LINE);
    if (list_) list_->Draw();

    int y = LIST_POS.y + LIST_SIZE.y + 14;
    canvas->FillRect(10, y - 6, CANVAS_WIDTH - 11, y - 6, PAL_LINE);
    TAVString title = playing_ >= 0 ? songs_[size_t(playing_)].title : TAVString(u"-");
    Text(canvas, textFont_.get(), 10, y, TAVString(u"Now playing: ") + title);
    Text(canvas, textFont_.get(), 10, y + 18, Status());
    canvas->FillRect(10, y + 40, CANVAS_WIDTH - 11, y + 40, PAL_LINE);
    Text(canvas, textFont_.get(), 10, y + 48, TAVString(u"A play   C stop   B quit"));
}

int JukeboxApp::HandleMsg(uint32_t msg, uint32_t p)
{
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
    if (ctrl == list_.get() && msg == uint32_t(LIST_ID) && p == 1) Play(list_->GetItemIndex());
    return 0;
}

}  // namespace jukebox

#include "TAVSystem.h"

#include "TAVAudioChannel.h"
#include "TAVAudioDevice.h"
#include "TAVFXRaster8S.h"
#include "TAVModAudioItem.h"

TAVSystem::TAVSystem()
    : engineName(u"Tavro Vell Engine V2.0b2"), systemPath(u"\\Vell\\Bin\\System.TAV@")
{
}

// The audio device is gone by now (the host releases it first), so the music channel is
// only forgotten, not stopped.
TAVSystem::~TAVSystem()
{
    if (musicItem) musicItem->Release();
    musicItem = nullptr;
    musicChannel = -1;
    if (sharedRaster) sharedRaster->Release();
    sharedRaster = nullptr;
}

uint32_t TAVSystem::GetVersion()
{
    return version;
}

TAVString TAVSystem::GetEngineName()
{
    return engineName;
}

TAVString TAVSystem::GetDataPath()
{
    return dataPath;
}

TAVCanvas* TAVSystem::GetCanvas()
{
    return canvas;
}

void* TAVSystem::Reserved1()
{
    return nullptr;
}

// One rasterizer shared by everything the module draws, made on the first request and
// released with the system object at the module's teardown.
TAVFXRaster8S* TAVSystem::GetRaster()
{
    if (!sharedRaster) sharedRaster = TAVFXRaster8S::Create();
    return sharedRaster;
}

// A rasterizer of the caller's own, not tracked here.
TAVFXRaster8S* TAVSystem::CreateRaster()
{
    return TAVFXRaster8S::Create();
}

TAVAudioDevice* TAVSystem::GetAudioDevice()
{
    return audioDevice;
}

TAVString TAVSystem::GetSystemIni()
{
    return TAVString(u"\\Vell\\TavroVell.ini");
}

TAVString TAVSystem::GetAuthor()
{
    return TAVString(u"Tavro Vell runtime for Linux");
}

void* TAVSystem::Query(const TAVSYSQUERYID& id)
{
    return (id.a == 0 && id.b == 1) ? &systemPath : nullptr;
}

void TAVSystem::Reserved2() {}

int TAVSystem::SetMusicVol(int volume)
{
    TAVAudioChannel* ch = audioDevice ? audioDevice->GetChannel(musicChannel) : nullptr;
    if (ch) ch->SetVol(0, volume);
    return 0;
}

// Starts the music item on channel 0 at the top priority and unity volume, and keeps the
// channel the device chose.
int TAVSystem::StartMusicItem()
{
    TAVAUDIOPLAYINFO info{};
    info.flags = TAVPLAY_CHANNEL;
    info.priority = 200;
    info.channel = 0;
    info.volLeft = 256;
    info.volRight = 256;
    audioDevice->PlayItem(musicItem, &info);
    musicChannel = info.channel;
    return 0;
}

int TAVSystem::PlayMusic(const TAVString& path)
{
    if (!audioDevice) return -1;
    // The old item's channel keeps its own reference until the new item replaces it.
    if (musicItem) musicItem->Release();
    TAVModAudioItem* item = TAVModAudioItem::Create();
    musicItem = item;
    if (!item) return -1;
    // A module that fails to load plays as silence.
    item->LoadFromFile(path);
    return StartMusicItem();
}

// Stops the music channel, when the device still has it, and forgets it.
void TAVSystem::StopMusicChannel()
{
    TAVAudioChannel* ch = audioDevice->GetChannel(musicChannel);
    if (!ch) return;
    ch->Stop();
    musicChannel = -1;
}

int TAVSystem::StopMusic()
{
    if (musicChannel == -1 || !audioDevice || !musicItem) return -1;
    StopMusicChannel();
    return 0;
}

int TAVSystem::ReplayMusic()
{
    if (musicChannel >= 0 || !audioDevice || !musicItem) return -1;
    return StartMusicItem();
}

int TAVSystem::FreeMusic()
{
    if (musicChannel == -1 || !audioDevice || !musicItem) return -1;
    StopMusicChannel();
    musicItem->Release();
    musicItem = nullptr;
    return 0;
}

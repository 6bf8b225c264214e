#include "TAVSystem.h"

TAVSystem::TAVSystem()
    : engineName(u"Tavro Vell Engine V2.0b2"), systemPath(u"\\Vell\\Bin\\System.TAV@")
{
}

TAVSystem::~TAVSystem() = default;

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

TAVFXRaster8S* TAVSystem::GetRaster()
{
    return sharedRaster;
}

// The software rasterizer joins the host with the 3D subsystem; until then no module
// can get one and callers receive null, which they already handle.
TAVFXRaster8S* TAVSystem::CreateRaster()
{
    return nullptr;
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

// Music services report failure until the tracker player is part of the host.
int TAVSystem::SetMusicVol(int)
{
    return -1;
}

int TAVSystem::PlayMusic(const TAVString&)
{
    return -1;
}

int TAVSystem::StopMusic()
{
    return -1;
}

int TAVSystem::ReplayMusic()
{
    return -1;
}

int TAVSystem::FreeMusic()
{
    return -1;
}

#include "TAVSystem.h"

#include "TAVFXRaster8S.h"

TAVSystem::TAVSystem()
    : engineName(u"Tavro Vell Engine V2.0b2"), systemPath(u"\\Vell\\Bin\\System.TAV@")
{
}

TAVSystem::~TAVSystem()
{
    if (sharedRaster) sharedRaster->Release();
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

// The host's system-services object: one per loaded module, owned by the host. Through it
// an application reaches the canvas, the audio device, the rasterizer and the music player.
#pragma once

#include "TAVString.h"

class TAVCanvas;
class TAVAudioDevice;
class TAVAudioItem;
class TAVFXRaster8S;

// Query identifier: two words compared word by word; (0, 1) names the system path.
struct TAVSYSQUERYID {
    uint32_t a;
    uint32_t b;
};

class TAVSystem {
public:
    static constexpr uint32_t VERSION = 0x01000000;

    TAVSystem();

    // Slot order is part of the module contract.
    virtual uint32_t GetVersion();
    virtual TAVString GetEngineName();
    virtual TAVString GetDataPath();
    virtual TAVCanvas* GetCanvas();
    virtual void* Reserved1();
    virtual TAVFXRaster8S* GetRaster();
    virtual TAVFXRaster8S* CreateRaster();
    virtual TAVAudioDevice* GetAudioDevice();
    virtual TAVString GetSystemIni();
    virtual TAVString GetAuthor();
    virtual void* Query(const TAVSYSQUERYID& id);
    virtual void Reserved2();
    virtual int SetMusicVol(int volume);
    virtual int PlayMusic(const TAVString& path);
    virtual int StopMusic();
    virtual int ReplayMusic();
    virtual int FreeMusic();
    // After the services, so that they keep their slots.
    virtual ~TAVSystem();

    // Set by the host when it starts a module.
    void SetDataPath(const TAVString& path) { dataPath = path; }
    void SetCanvas(TAVCanvas* c) { canvas = c; }
    void SetAudioDevice(TAVAudioDevice* d) { audioDevice = d; }
    // The module PlayMusic loaded (null when none), for applications that show what plays;
    // the system object keeps it.
    TAVAudioItem* GetMusicItem() const { return musicItem; }

protected:
    int StartMusicItem();
    void StopMusicChannel();

    int32_t musicChannel = -1;
    TAVAudioItem* musicItem = nullptr;
    uint32_t version = VERSION;
    TAVString engineName;
    TAVString dataPath;
    TAVCanvas* canvas = nullptr;
    int32_t reserved = 0;
    TAVFXRaster8S* sharedRaster = nullptr;
    TAVAudioDevice* audioDevice = nullptr;
    TAVString systemPath;
};

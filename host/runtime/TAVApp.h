// The application contract: what a game module's application object looks like to the
// host. The message, request and key codes that cross between them live in the engine
// (TAVMsgCodes.h), since controls consume them too.
#pragma once

#include "TAVGeometry.h"
#include "TAVMsgCodes.h"
#include "TAVString.h"

class TAVCanvas;
class TAVSystem;

// The canvas sits at (16, 25) on the 240 x 320 screen.
constexpr int TAV_CANVAS_SCREEN_X = 16;
constexpr int TAV_CANVAS_SCREEN_Y = 25;

// One further region the host copies to the screen after Paint; inclusive coordinates.
struct TAVAPPRECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    TAVAPPRECT* next;
    // > 0: copied on that many more presented frames (the host counts down);
    // < 0: copied on every frame; 0: skipped.
    int32_t frames;
};

struct TAVAPPINFO {
    TAVString name;
    TAVString description;
    int32_t values[5];
};

class TAVApp {
public:
    // Slot order is part of the module contract.
    virtual void Free() = 0;
    virtual void Releasei() = 0;
    virtual void GetAppInfo(TAVAPPINFO* info) = 0;
    virtual int Init(TAVSystem* system, int param) = 0;
    virtual void Paint() {}
    virtual void PrePaint(int, int) {}
    virtual int Update(int) { return 0; }
    virtual int HandleMsg(uint32_t msg, uint32_t param)
    {
        (void)msg;
        (void)param;
        return 0;
    }

    // Drops a reference; at zero frees and destroys the object inside its own module.
    int Release()
    {
        if (--refCount <= 0) {
            Free();
            Releasei();
        }
        return 1;
    }

    // Read by the host after every Paint.
    int32_t refCount = 1;
    int32_t reserved[2] = {0, 0};
    int32_t param = 0;
    TAVCanvas* canvas = nullptr;
    TAVRect updateRect = {0, 0, 207, 279};
    TAVAPPRECT* extraRects = nullptr;

protected:
    virtual ~TAVApp() = default;
};

// The factory every module exports.
extern "C" typedef TAVApp* (*TAVCreateAppFunc)();

// The application contract: what a game module's application object looks like to the
// host, and the message, request and key codes that cross between them.
#pragma once

#include "TAVGeometry.h"
#include "TAVString.h"

class TAVCanvas;
class TAVSystem;

// Host -> application input messages.
enum : uint32_t {
    TAVMSG_KEYUP = 0x80000001,
    TAVMSG_KEYDOWN = 0x80000002,
    TAVMSG_PENUP = 0x80000003,
    TAVMSG_PENDOWN = 0x80000004,
    TAVMSG_PENMOVE = 0x80000007,
    TAVMSG_CHAR = 0x8000000B,
};

// Application requests (results of Update) and the host's follow-up messages.
enum : uint32_t {
    TAVAPP_CLOSE = 0x81000001,
    TAVAPP_SWITCH = 0x81000002,
    TAVAPP_GETNEXT = 0x81000003,  // param: TAVString* the application fills with an INI path
    TAVAPP_NOPRESENT = 0x81000004,
    TAVAPP_QUIT = 0x81000005,  // param: scratch TAVString*
};

// Key codes carried by TAVMSG_KEYDOWN / TAVMSG_KEYUP.
enum : uint32_t {
    TAVKEY_A = 1,
    TAVKEY_B = 2,
    TAVKEY_C = 3,
    TAVKEY_UP = 4,
    TAVKEY_DOWN = 5,
    TAVKEY_LEFT = 6,
    TAVKEY_RIGHT = 7,
    TAVKEY_START = 8,
};

// The canvas sits at (16, 25) on the 240 x 320 screen.
constexpr int TAV_CANVAS_SCREEN_X = 16;
constexpr int TAV_CANVAS_SCREEN_Y = 25;

// Stylus points travel packed: canvas x in the low 16 bits, canvas y in the high 16 bits.
inline uint32_t TAVPackPoint(int x, int y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}
inline int TAVPointX(uint32_t param)
{
    return int(param & 0xFFFF);
}
inline int TAVPointY(uint32_t param)
{
    return int(param >> 16);
}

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

// Message parameters are 32-bit. Where a parameter stands for a pointer (TAVAPP_GETNEXT,
// TAVAPP_QUIT), the sender places the object below 4 GB; receivers convert it with this.
template <typename T>
inline T* TAVParamPtr(uint32_t param)
{
    return reinterpret_cast<T*>(uintptr_t(param));
}

// The factory every module exports.
extern "C" typedef TAVApp* (*TAVCreateAppFunc)();

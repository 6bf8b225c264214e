// The message, request and key codes that travel between the host, applications and
// their controls, and the packed stylus point that pen messages carry.
//
// Every event is a (message, parameter) pair of unsigned 32-bit values. Input messages
// from the host have the top bit set; application requests use 0x81000000.
#pragma once

#include <cstdint>

// Host -> application -> controls input messages.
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

// Message parameters are 32-bit. Where a parameter stands for a pointer (TAVAPP_GETNEXT,
// TAVAPP_QUIT), the sender places the object below 4 GB; receivers convert it with this.
template <typename T>
inline T* TAVParamPtr(uint32_t param)
{
    return reinterpret_cast<T*>(uintptr_t(param));
}

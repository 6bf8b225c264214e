// A TAVString placed below the 4 GB line. Message parameters are 32-bit, yet
// TAVAPP_GETNEXT and TAVAPP_QUIT hand the application a TAVString*: the host keeps that
// string at an address a 32-bit parameter can carry whole.
#pragma once

#include "TAVString.h"

class LowString {
public:
    LowString();
    ~LowString();
    LowString(const LowString&) = delete;
    LowString& operator=(const LowString&) = delete;

    // Null when no memory below 4 GB could be mapped.
    TAVString* Get() const { return string_; }
    // The message parameter naming the string (0 when there is none).
    uint32_t Param() const { return uint32_t(reinterpret_cast<uintptr_t>(string_)); }

private:
    void* block_ = nullptr;
    TAVString* string_ = nullptr;
};

// Timer, calendar time, pseudo-random numbers and integer noise.
#pragma once

#include "TAVExport.h"
#include "TAVTypes.h"

// UTC calendar time; dayOfWeek 0 is Sunday.
struct TAVDATETIME {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t dayOfWeek;
    int32_t hour;
    int32_t minute;
    int32_t second;
};

class TAV_API TAVOSUtil {
public:
    // Milliseconds of the platform clock; wraps after about 49.7 days.
    static int GetTimer();
    static int GetDateTime(TAVDATETIME* dt);
    // Stateless linear congruential step of seed; 0..32767.
    static int Random(int seed);
    // Advances *seed and returns 0..32767.
    static int Random(int* seed);
    // Repeatable integer noise; 0..2^31-1.
    static int Noise(int n);
};

// Clocks. All time of the game is read here.
#pragma once

#include <cstdint>

uint32_t PlatTimeMs();       // milliseconds, wrapping at 2^32
uint64_t PlatTimeMs64();     // the same clock, never wrapping
void PlatSleepMs(uint32_t ms);
int64_t PlatCalendarTime();  // seconds since 1970
struct PlatDateTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, millisecond;
};
void PlatLocalDateTime(PlatDateTime* out);

// The special-days banner of the logo screen: one calendar line when today is
// a holiday, the first day of a zodiac sign or an anniversary, and, while the
// marker file "b_day.dat" lies in the program's folder, a line for each
// built-in birthday that falls on today.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/surface.h"

// Draws today's lines at the bottom left of the view; returns their number (0 to 4).
int32_t DrawSpecialDays(const SurfaceView& view);

// The calendar line for a date ("【 HTN ... 】"), false when the day is not special.
bool FormatSpecialDay(int32_t year, int32_t month, int32_t day, char* out, size_t size);

// The birthday records built into the program.
struct BirthdayRecord {
    char name[32];
    int8_t month;
    int8_t day;
    uint8_t zero[4];
};
static_assert(sizeof(BirthdayRecord) == 38);
constexpr int32_t kBirthdayCount = 3;
extern const BirthdayRecord kBirthdays[kBirthdayCount];

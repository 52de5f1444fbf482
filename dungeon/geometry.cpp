// Angle and direction helpers and the sine and cosine tables.
#include "dungeon/geometry.h"

#include <cmath>

#include "dungeon/play_globals.h"
#include "engine/input.h"
#include "engine/main_window.h"

// Turns positions into angles, angles into moves or one of eight directions, and world positions
// into window positions and back. There are two ways to move: AngleTableIndex supplies the index
// for PolarOffset and MoveByAngleTable in steps of 0.01 radian, while MoveByAngle computes sine
// and cosine directly. The table route needs BuildTrigTables first, since the tables hold zeros
// until then and nothing would move. The window conversions share the field scroll.
float gSinTable[kTrigTableSize];
float gCosTable[kTrigTableSize];
const int32_t gDirDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t gDirDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

namespace {
constexpr float kDirectionAngles[8] = {
    kPiF, kPiF * 0.75f, kPiF * 0.5f, kPiF * 0.25f, 0.0f, kPiF * 1.75f, kPiF * 1.5f, kPiF * 1.25f,
};
}  // namespace

void BuildTrigTables() {
    gScrollX = 0;
    gScrollY = 0;
    // 630 steps of 0.01 reach 6.29, just past a full turn, so index 628 for 2pi is still inside.
    for (int32_t i = 0; i < kTrigTableSize; ++i) {
        gSinTable[i] = float(std::sin(i / 100.0));
        gCosTable[i] = float(std::cos(i / 100.0));
    }
}

uint16_t AngleTableIndex(float a) {
    if (!std::isfinite(a)) return 0;
    NormalizeAngle(&a);
    int32_t i = int32_t(a * 100.0f);
    if (i < 0) i = 0;
    if (i >= kTrigTableSize) i = kTrigTableSize - 1;
    return uint16_t(i);
}

float AngleBetween(float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    if (dx == 0.0f) return dy < 0.0f ? kPiF : 0.0f;
    if (dy == 0.0f) return dx > 0.0f ? kPiF * 0.5f : kPiF * 1.5f;
    // dx goes first so that angle 0 points down: an offset of (1, -1) gives 3pi/4, up-right.
    double t = std::atan2(double(dx), double(dy));
    if (t < 0.0) t += 2.0 * M_PI;
    return float(t);
}

void NormalizeAngle(float* a) {
    if (!std::isfinite(*a)) {
        *a = 0.0f;
        return;
    }
    // Far from zero, subtracting 2pi may leave a float unchanged and the loops would not end. fmod
    // keeps the sign, so negative angles still need the first loop.
    if (std::fabs(*a) > 1000.0f) *a = std::fmod(*a, kTwoPi);  // one step instead of hundreds
    while (*a < 0.0f) *a += kTwoPi;
    while (*a > kTwoPi) *a -= kTwoPi;
}

int32_t AngleToDirection(float a) {
    // Each sector starts at its direction's own angle. The 0.001 beyond pi/4 absorbs rounding, so
    // DirectionToAngle's results map back: pi/2 gives 2.3572, just past 0.75pi (2.3562), hence 2.
    const float v = a + 0.7863982f;
    if (v < kPiF * 0.5f) return 4;
    if (v < kPiF * 0.75f) return 3;
    if (v < kPiF) return 2;
    if (v < kPiF * 1.25f) return 1;
    if (v < kPiF * 1.5f) return 0;
    if (v < kPiF * 1.75f) return 7;
    if (v < kTwoPi) return 6;
    return 5;
}

float DirectionToAngle(int32_t d) { return kDirectionAngles[d & 7]; }

void PolarOffset(int32_t index, float* dx, float* dy, float length) {
    // An index outside the table falls back to entry 0, a full-length move straight down.
    const uint16_t i = uint16_t(index) < kTrigTableSize ? uint16_t(index) : 0;
    *dx = gSinTable[i] * length;
    *dy = gCosTable[i] * length;
}

void MoveByAngleTable(float* x, float* y, int32_t index, float length) {
    float dx, dy;
    PolarOffset(index, &dx, &dy, length);
    *x += dx;
    *y += dy;
}

void MoveByAngle(float* x, float* y, float a, float length) {
    *x = float(double(*x) + std::sin(double(a)) * double(length));
    *y = float(double(*y) + std::cos(double(a)) * double(length));
}

bool WithinRadius(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r) {
    // 64 bits, because a difference of 50,000 squared already overflows 32.
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    return dx * dx + dy * dy <= int64_t(r) * r;
}

void WorldToScreen(float x, float y, int32_t* sx, int32_t* sy) {
    *sx = int32_t(x) - gScrollX + 32;
    *sy = int32_t(y) - gScrollY + 60;
}

void WorldToScreenF(float x, float y, float* sx, float* sy) {
    *sx = x - float(gScrollX) + 32.0f;
    *sy = y - float(gScrollY) + 60.0f;
}

void MouseToWorld(int32_t* wx, int32_t* wy) {
    *wx = gMouseX - 32 + gScrollX;
    *wy = gMouseY - 60 + gScrollY;
}

int StickAngle(uint32_t xAxis, uint32_t yAxis, float* a) {
    // A high byte of 127 is the rest position; a full 65535 gives 128. At rest, *a is left
    // untouched.
    const int32_t dx = int32_t(xAxis >> 8) - 127, dy = int32_t(yAxis >> 8) - 127;
    if ((dx == 0 && dy == 0) || gMainWindow.joyWord == 0) return 0;
    *a = AngleBetween(0.0f, 0.0f, float(dx), float(dy));
    return 1;
}

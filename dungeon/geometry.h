// Angles, the eight directions and the conversions between world, screen and
// pointer positions. Angles are radians in [0, 2pi): moving d along angle a
// changes x by d sin a and y by d cos a, so 0 points down (+y) and pi/2 right.
// Directions: 0 up, 1 up-right, 2 right, 3 down-right, 4 down, 5 down-left,
// 6 left, 7 up-left.
#pragma once

#include <cstdint>

enum : int32_t { kTrigTableSize = 630 };
extern float gSinTable[kTrigTableSize];  // sin(i / 100)
extern float gCosTable[kTrigTableSize];  // cos(i / 100)
extern const int32_t gDirDx[8];
extern const int32_t gDirDy[8];

constexpr float kTwoPi = 6.2831855f;
constexpr float kPiF = 3.14159265f;

// Field scroll (0, 0) and both tables; once at start-up.
void BuildTrigTables();

// Table index of an angle: the angle normalised into [0, 2pi] first, then the
// whole part of a x 100 (0..628).
uint16_t AngleTableIndex(float a);

float AngleBetween(float x0, float y0, float x1, float y1);
void NormalizeAngle(float* a);
int32_t AngleToDirection(float a);
float DirectionToAngle(int32_t d);
void PolarOffset(int32_t index, float* dx, float* dy, float length);
void MoveByAngleTable(float* x, float* y, int32_t index, float length);
void MoveByAngle(float* x, float* y, float a, float length);
bool WithinRadius(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r);
void WorldToScreen(float x, float y, int32_t* sx, int32_t* sy);
void WorldToScreenF(float x, float y, float* sx, float* sy);
void MouseToWorld(int32_t* wx, int32_t* wy);
// 1 with the stick's angle when it is pushed and the joystick word is non-zero.
int StickAngle(uint32_t xAxis, uint32_t yAxis, float* a);

// Input words.
#include "engine/base/input_state.h"

// Defines the shared input state; everything starts at zero, so nothing is held at first.
uint16_t gHeldKeys = 0;
uint16_t gHeldDirs = 0;
uint16_t gRepeatKeys = 0;
uint16_t gRepeatDirs = 0;
uint16_t gLastDir = 0;
int32_t gMouseX = 0;
int32_t gMouseY = 0;
int32_t gPrevMouseX = 0;
int32_t gPrevMouseY = 0;
uint8_t gMouseMoved = 0;
uint8_t gMouseSwapped = 0;

// Touch taps and the tap ripples drawn under the pointer.
#pragma once

#include <cstdint>

struct PlatEvent;

// Written when a tap arrives, cleared by the game.
extern int32_t gTouchTap;
extern int32_t gTouchTap2;
extern int32_t gTouchX;
extern int32_t gTouchY;

struct TapEffect {
    uint16_t x;  // read back as signed 16-bit values
    uint16_t y;
    uint8_t life;  // 0 free, 5 at start
    uint8_t unused;
};
extern TapEffect gTapEffects[32];

// Taps come from the platform's touch events; nothing needs loading here.
void InitTouch();
// Called first for every message of the main window; a tap fills the touch state.
int TranslateTouch(const PlatEvent& ev);
void ResetTouchState();
void ClearTapEffects();
void AddTapEffect(int32_t x, int32_t y);

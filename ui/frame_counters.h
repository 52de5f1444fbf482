// Per-frame counters shared by the whole game: the triangle counters and blink
// alpha behind every pulsing highlight, and the auto-repeat gate that the input
// update consults for held keys and directions.
#pragma once

#include <cstdint>

#include "engine/base/ui_state.h"

// gBlinkCounters is in engine/base/ui_state.h.

extern int8_t gRepeatCountdown;  // frames left before held input repeats
extern uint16_t gRepeatButtons;  // mouse-button bits (0xC000) when the countdown started
extern uint16_t gRepeatCombo;    // the held combination the countdown belongs to

// Once per frame, after the input update: the counters and the repeat countdown.
void UpdateBlinkCounters();
// The auto-repeat gate: 0 pass, 1 hold back. A new combination passes at once,
// then is held back until the countdown runs low, then passes every frame.
int CheckAutoRepeat(uint16_t combination, uint16_t buttons);

// Per-frame counters shared by the whole game: the triangle counters and blink
// alpha behind every pulsing highlight, and the auto-repeat gate that the input
// update consults for held keys and directions.
#pragma once

#include <cstdint>

// Recomputed from gFrameCounter by UpdateBlinkCounters every frame.
struct BlinkCounters {
    int32_t c32;  // 0 .. 15 and back over 32 frames
    int32_t c16;  // 0 .. 7 and back over 16 frames
    int32_t c12;  // 0 .. 5 and back over 12 frames
    float alpha;  // 0.085 .. 0.425
};
extern BlinkCounters gBlinkCounters;

extern int8_t gRepeatCountdown;  // frames left before held input repeats
extern uint16_t gRepeatButtons;  // mouse-button bits (0xC000) when the countdown started
extern uint16_t gRepeatCombo;    // the held combination the countdown belongs to

// Once per frame, after the input update: the counters and the repeat countdown.
void UpdateBlinkCounters();
// The auto-repeat gate: 0 pass, 1 hold back. A new combination passes at once,
// then is held back until the countdown runs low, then passes every frame.
int CheckAutoRepeat(uint16_t combination, uint16_t buttons);

// UI toolkit state the engine core touches.
#pragma once

#include <cstdint>

struct UiButton;
using ButtonHoverFn = void (*)(UiButton* button, int32_t index);
extern ButtonHoverFn gButtonHoverHook;  // called when the hovered index changes
extern int32_t gHoveredButton;          // button under the pointer, -1 none
// The auto-repeat gate of the input: 0 pass, 1 hold back.
int CheckAutoRepeat(uint16_t combination, uint16_t buttons);

// Per-frame triangle counters and the blink alpha of pulsing highlights.
struct BlinkCounters {
    int32_t c32;  // 0 .. 15 and back
    int32_t c16;  // 0 .. 7 and back
    int32_t c12;  // 0 .. 5 and back, over 12 frames
    float alpha;  // 0.085 .. 0.425
};
extern BlinkCounters gBlinkCounters;

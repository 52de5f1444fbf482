// UI toolkit state that code below the toolkit reads or sets: the button under
// the pointer, the blink counters behind every pulsing highlight (the pointer
// bobs with them) and the button-hover hook that the start-up fills in.
#pragma once

#include <cstdint>

struct UiButton;
using ButtonHoverFn = void (*)(UiButton* button, int32_t index);

extern ButtonHoverFn gButtonHoverHook;  // called when the hovered index changes
extern int32_t gHoveredButton;          // what the in-game screens' button update gave this frame, -1 none

// Recomputed from gFrameCounter by UpdateBlinkCounters every frame.
struct BlinkCounters {
    int32_t c32;  // 0 .. 15 and back over 32 frames
    int32_t c16;  // 0 .. 7 and back over 16 frames
    int32_t c12;  // 0 .. 5 and back over 12 frames
    float alpha;  // 0.085 .. 0.425
};
extern BlinkCounters gBlinkCounters;

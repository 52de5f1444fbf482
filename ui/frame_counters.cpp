// Blink counters and the auto-repeat gate.
#include "ui/frame_counters.h"

#include "engine/input.h"
#include "engine/main_loop.h"

// Turns the global frame counter into pulse values and holds back repeated input with a countdown.
// CheckAutoRepeat starts the countdown and UpdateBlinkCounters lowers it, so the repeat rate
// depends on calling the latter once per frame.
int8_t gRepeatCountdown = 0;
uint16_t gRepeatButtons = 0;
uint16_t gRepeatCombo = 0;

// 0, 1, .., half - 1, half - 1, .., 0 over 2 * half frames.
static int32_t Triangle(uint32_t f, uint32_t half) {
    uint32_t v = f % (2 * half);
    return int32_t(v >= half ? 2 * half - 1 - v : v);
}

void UpdateBlinkCounters() {
    const uint32_t f = gFrameCounter;
    gBlinkCounters.c32 = Triangle(f, 16);
    gBlinkCounters.c16 = Triangle(f, 8);
    gBlinkCounters.c12 = Triangle(f, 6);
    const float t = float(f % 32) / 2.0f;
    const float tt = t < 8.0f ? t : 16.0f - t;
    gBlinkCounters.alpha = (tt + 2.0f) * 0.0425f;

    bool reachedZero = false;
    if (gRepeatCountdown > 0) {
        --gRepeatCountdown;
        reachedZero = gRepeatCountdown == 0;
    }
    if ((gHeldKeys & 0xC000) != gRepeatButtons) {
        // A mouse button was pressed or released during the countdown.
        gRepeatCountdown = 0;
        gRepeatButtons = 0;
        gRepeatCombo = 0;
    } else if (reachedZero) {
        // Reaching zero means the gate was not asked again in time, so the same combination counts
        // as new next time.
        gRepeatCombo = 0;
    }
}

int CheckAutoRepeat(uint16_t combination, uint16_t buttons) {
    if (combination != gRepeatCombo) {
        gRepeatCombo = combination;
        gRepeatCountdown = 8;
        gRepeatButtons = buttons;
        return 0;
    }
    // A countdown of 8 holds six frames back, at 7 down to 2. The call at 1 passes and sets 2, so
    // the following frame finds 1 and passes too.
    if (gRepeatCountdown >= 2) return 1;
    gRepeatCountdown = 2;
    return 0;
}

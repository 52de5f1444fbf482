// Touch state and tap ripples.
#include "engine/base/touch.h"

#include "platform/window.h"

// Keeps the last tap until the input step consumes it, and a fixed pool of short-lived ripples.
int32_t gTouchTap = 0;
int32_t gTouchTap2 = 0;
int32_t gTouchX = 0;
int32_t gTouchY = 0;
TapEffect gTapEffects[32];

void InitTouch() { ResetTouchState(); }

int TranslateTouch(const PlatEvent& ev) {
    if (ev.msg != PlatMsg::Tap) return 0;
    gTouchTap = 1;
    gTouchX = ev.a;
    gTouchY = ev.b;
    return 1;
}

void ResetTouchState() {
    gTouchTap = 0;
    gTouchTap2 = 0;
    gTouchX = 0;
    gTouchY = 0;
}

void ClearTapEffects() {
    for (TapEffect& t : gTapEffects) t.life = 0;
}

void AddTapEffect(int32_t x, int32_t y) {
    // With all 32 slots taken, slot 0 is overwritten.
    int slot = 0;
    for (int i = 0; i < 32; ++i) {
        if (gTapEffects[i].life == 0) {
            slot = i;
            break;
        }
    }
    // Near the edge this wraps: x 10 gives 65516, which reads back as -20.
    gTapEffects[slot].x = uint16_t(x - 30);
    gTapEffects[slot].y = uint16_t(y - 30);
    gTapEffects[slot].life = 5;
}

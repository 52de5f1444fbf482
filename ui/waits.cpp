// Waits for clicks and key releases.
#include "ui/waits.h"

#include "engine/base/geometry.h"
#include "engine/base/system.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "ui/frame_counters.h"

// Holds the game until the player clicks or lets go of keys, showing a kept picture meanwhile. The
// click wait gives the frame loop a callback that tracks press and release as a phase; the key
// wait runs its own loop.
CVH* gModalBackground = nullptr;
uint8_t gClickWaitPhase = 0;

int32_t WaitClickFrame(int32_t) {
    // A finished wait leaves 2 behind, so the next one starts over here.
    if (gClickWaitPhase == 2) gClickWaitPhase = 0;
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    ClearTapEffects();
    if (gModalBackground) gModalBackground->BlitToView(gScreenView);
    // Both tests read the same held keys, so a press and its release take at least two frames.
    if (gClickWaitPhase == 0 && (gHeldKeys & kClickKeys)) gClickWaitPhase = 1;
    if (gClickWaitPhase == 1 && !(gHeldKeys & kClickKeys)) {
        gClickWaitPhase = 2;
        return 1;
    }
    DrawMouseCursor();
    RunGlobalHotKeys();
    return 0;
}

int32_t WaitForClick(int32_t hide) {
    ResetInput();
    const uint32_t keptEditor = gEditorFlags & kEditorBattle;
    gEditorFlags &= ~kEditorBattle;
    const uint32_t keptScreen = gScreenFlags & 0x38u;
    // Clears the saved bits plus bit 0, which then follows hide alone: 0x29 with hide 0 becomes 0,
    // and later only 0x28 returns.
    gScreenFlags &= ~0x39u;
    if (hide) gScreenFlags |= 1u;
    gModalBackground = &gScreenCopy;
    gCursorMode = 2;
    if (RunFrameLoop(33, WaitClickFrame, 0) == -1) return -1;
    gCursorMode = 0;
    gScreenFlags |= keptScreen;
    gEditorFlags |= keptEditor;
    ResetInput();
    UpdateInput();
    return 0;
}

int32_t WaitWhileKeysHeld(uint16_t mask) {
    if (!(gHeldKeys & mask)) return 0;
    for (;;) {
        if (gModalBackground) {
            gModalBackground->BlitToView(gScreenView);
            DrawMouseCursor();
        }
        if (ShowFrame(1) == -1) return -1;
        while (!FrameDue()) {
            SleepMs(1);
            if (PumpMessages() == -1) return -1;
        }
        UpdateInput();
        if (!(gHeldKeys & mask)) return 0;
    }
}

int32_t WaitForKeyRelease(uint16_t mask) {
    // Copied before waiting, because the wait draws the pointer into gScreenView.
    gScreenCopy.CopyFrom(gScreenView);
    gModalBackground = &gScreenCopy;
    if (WaitWhileKeysHeld(mask) == -1) return -1;
    ResetInput();
    return 0;
}

int32_t PickSelectPanel() {
    static const struct {
        RectXYWH rect;
        // The panels start at x 126 and 668, each 180 wide, so x 400 lies between them and gives
        // -1.
        int32_t value;
    } kPanels[2] = {{{126, 92, 180, 200}, 0}, {{668, 92, 180, 200}, 1}};
    for (const auto& p : kPanels)
        if (PointInRect(gMouseX, gMouseY, p.rect)) return p.value;
    return -1;
}

// Frame pacing, the frame step of the main loop and the modal frame loops.
#include "engine/main_loop.h"

#include "engine/base/system.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_window.h"
#include "engine/startup.h"
#include "graphics/cursor.h"
#include "graphics/graphics_core.h"
#include "graphics/sprite_font.h"
#include "platform/clock.h"
#include "platform/window.h"

// Paces the game against a fixed-period deadline and runs either one step of the main scene or a
// modal loop around a callback. RunFrame does clock, input, scene, cursor and display in that
// order and returns at once when no frame is due. The modal loops instead show what the callback
// drew and then block in EndFrame until the next deadline. Both share the deadline and
// gFramePeriod, which a modal loop changes only for its own duration. A -1 from the scene or the
// message pump travels up through every caller.
uint16_t gFramePeriod = 5000;
uint32_t gTickCounter = 0;
uint32_t gFrameCounter = 0;
uint32_t gFps = 0;

int (*gGlobalHotKeysHook)() = nullptr;

static SceneFn gSceneCallback = nullptr;
static bool gFrameClockStarted = false;
static int64_t gNextFrameTime = 0;
static uint32_t gFpsCalls = 0;
static uint32_t gFpsTime = 0;

// The frame clock counts in units of 10 us from a 64-bit millisecond clock,
// so it keeps running when the 32-bit millisecond time wraps.
static int64_t ClockNow() { return int64_t(PlatTimeMs64()) * 100; }

SceneFn SetSceneCallback(SceneFn fn) {
    SceneFn old = gSceneCallback;
    gSceneCallback = fn;
    return old;
}

int32_t CallSceneCallback() { return gSceneCallback ? gSceneCallback(0) : 0; }

void ResetFrameClock() {
    gFrameClockStarted = false;
    gNextFrameTime = 0;
}

void ResetMainLoopState() {
    gFramePeriod = 5000;
    gTickCounter = 0;
    gFrameCounter = 0;
    gFps = 0;
    gSceneCallback = nullptr;
    ResetFrameClock();
    gFpsCalls = 0;
    gFpsTime = 0;
    gGlobalHotKeysHook = nullptr;
}

int RunGlobalHotKeys() { return gGlobalHotKeysHook ? gGlobalHotKeysHook() : 0; }

int FrameDue() {
    if (!gFrameClockStarted) {
        gFrameClockStarted = true;
        // The first call sets the deadline to the present, so it normally reports no frame yet.
        gNextFrameTime = ClockNow();
    }
    int64_t now = ClockNow();
    if (gNextFrameTime >= now) return 0;
    gNextFrameTime += gFramePeriod;
    ++gTickCounter;
    // Missed periods are counted as ticks but give a single frame. With deadline 10000, period
    // 5000 and time 21000, the deadline moves to 25000, three ticks are added and 1 is returned.
    // The period must be above 0 for this loop to end.
    while (gNextFrameTime < now) {
        gNextFrameTime += gFramePeriod;
        ++gTickCounter;
    }
    return 1;
}

int RunFrame() {
    // Shift runs frames without waiting. FrameDue is still called, so the deadline and the tick
    // count keep up with the clock.
    if (gHeldKeys & kKeyShift) {
        FrameDue();
    } else if (!FrameDue()) {
        SleepMs(1);
        return 0;
    }
    ++gFrameCounter;
    UpdateInput();
    if (CallSceneCallback() == -1) return -1;
    DrawMouseCursor();
    ShowFrame(0);
    return 0;
}

int DispatchGameState() {
    switch (gGameState) {
        case 1:
            if (RunFrame() == -1) return -1;
            RunGlobalHotKeys();
            return 0;
        case 2:
            return 0;
        default:
            return -1;
    }
}

int ShowFrame(int pump) {
    CWindMain& w = gMainWindow;
    // Returns before the pump as well; in the modal loops EndFrame then takes the messages while
    // the window is minimized.
    if (w.state & CWindMain::kStateMinimized) return 0;
    if (w.sysKeys & kKeyShift) {
        CountFps();
        int32_t end = DrawNumber(gScreenView, 4, 520, int32_t(gFps), 0, 0, 0, 0, 1.0f);
        DrawSpriteText(gScreenView, ViewClip(gScreenView), end + 7, 522, "Fps", 1, 0, 0);
    }
    w.Present(1);
    if (pump && PumpMessages() == -1) return -1;
    return 0;
}

void CountFps() {
    // Measures over five calls. The stored time is one more than the clock: after a count at 1000,
    // a count at 1250 divides 5000 by 249 and gives 20.
    if (++gFpsCalls < 5) return;
    gFpsCalls = 0;
    uint32_t t = GetTimeMs();
    if (t == gFpsTime)
        gFps = 5000;
    else
        gFps = 5000u / (t - gFpsTime);
    gFpsTime = t + 1;
}

static bool Inactive() {
    const CWindMain& w = gMainWindow;
    return (w.state & CWindMain::kStateMinimized) || !(w.state & CWindMain::kStateActive);
}

int EndFrame() {
    if (!(gHeldKeys & kKeyShift)) {
        while (!FrameDue()) {
            SleepMs(1);
            if (PumpMessages() == -1) return -1;
        }
    }
    // The game stands still while the window is inactive or minimized, sleeping in PlatWaitEvent
    // until an event arrives.
    while (Inactive()) {
        PlatWaitEvent();
        if (PumpMessages() == -1) return -1;
        SleepMs(1);
        if (PumpMessages() == -1) return -1;
        SleepMs(1);
        if (PumpMessages() == -1) return -1;
    }
    return 0;
}

namespace {
// Puts the frame period back however a modal loop ends.
struct PeriodGuard {
    uint16_t kept;
    // Milliseconds become units of 10 us, so 33 gives 3300. The 16-bit period holds at most 655
    // ms.
    explicit PeriodGuard(int32_t periodMs) : kept(gFramePeriod) { gFramePeriod = uint16_t(periodMs * 100); }
    ~PeriodGuard() { gFramePeriod = kept; }
};
}  // namespace

int32_t RunFrameLoop(int32_t periodMs, FrameCallback callback, int32_t keepInput) {
    PeriodGuard guard(periodMs);
    // Keeps the press that opened the loop from acting inside it.
    if (!keepInput) ResetInput();
    int32_t frameIndex = 0;
    // The callback draws frame 0 before anything is shown, and a nonzero result ends the loop
    // without showing that frame. The loop never calls UpdateInput, so a callback that needs fresh
    // input words must do it.
    int32_t r = callback(frameIndex);
    if (r != 0) return r;
    for (;;) {
        if (ShowFrame(1) == -1) return -1;
        if (EndFrame() == -1) return -1;
        ++frameIndex;
        r = callback(frameIndex);
        if (r != 0) return r;
    }
}

int32_t RunFrames(FrameCallback callback, int32_t count) {
    if (count < 1) return 0;
    PeriodGuard guard(33);
    ResetInput();
    for (int32_t i = 0; i < count; ++i) {
        int32_t r = callback(i);
        if (r != 0) return r;
        if (ShowFrame(1) == -1) return -1;
        // A right press cuts the sequence short with the same 0 as a full run.
        if (gMainWindow.flags & CWind::kFlagRightHeld) return 0;
        if (EndFrame() == -1) return -1;
    }
    return 0;
}

int WaitMs(uint32_t ms) {
    // An Enter or tap from before the call must not end the wait. The mouse flags are kept, so a
    // button already down ends it after the first pump.
    gMainWindow.sysKeys = 0;
    ResetTouchState();
    uint32_t now = GetTimeMs();
    uint32_t end = now + ms;
    if (end <= now) return 0;  // wrapped, or no time at all
    for (;;) {
        SleepMs(1);
        if (PumpMessages() == -1) return -1;
        const CWindMain& w = gMainWindow;
        if (w.flags & (CWind::kFlagLeftHeld | CWind::kFlagRightHeld)) return 0;
        if (w.sysKeys & kKeyEnter) return 0;
        if (gTouchTap || gTouchTap2) return 0;
        if (GetTimeMs() >= end) return 0;
    }
}

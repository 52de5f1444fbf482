// The message pump, the clocks and the system queries.
#include "engine/base/system.h"

#include "engine/base/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/window.h"

#ifndef MORVANE_WEBSITE_URL
// Forwards time, screen, keyboard, file and window requests to the platform layer and drains the
// event queue into one settable hook. Frame and wait loops call PumpMessages repeatedly and stop
// on -1. The quit event is only looked at, so each enclosing loop finds it in turn and unwinds.
#define MORVANE_WEBSITE_URL "https://morvane2.example/"
#endif

const char* gWebsiteUrl = MORVANE_WEBSITE_URL;
void (*gWindowProcHook)(const PlatEvent& ev) = nullptr;

int PumpMessages() {
    PlatEvent ev;
    for (;;) {
        if (!PlatPeekEvent(&ev, false)) return 0;
        if (ev.msg == PlatMsg::Quit) return -1;  // stays queued for the enclosing loops
        // Taken out before the hook runs, so a hook that pumps again is not handed the same event.
        PlatPeekEvent(&ev, true);
        if (gWindowProcHook) gWindowProcHook(ev);
    }
}

uint32_t GetTimeMs() { return PlatTimeMs(); }

void SleepMs(uint32_t ms) { PlatSleepMs(ms); }

void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* dayOfWeek, uint16_t* day, uint16_t* hour,
                      uint16_t* minute, uint16_t* second, uint16_t* millisecond) {
    PlatDateTime t;
    PlatLocalDateTime(&t);
    *year = t.year;
    *month = t.month;
    *dayOfWeek = t.dayOfWeek;
    *day = t.day;
    *hour = t.hour;
    *minute = t.minute;
    *second = t.second;
    *millisecond = t.millisecond;
}

uint32_t GetFreeDiskMb() {
    // Whole units of 2^20 bytes: 5368709120 bytes give 5120. A count beyond 32 bits is capped
    // rather than wrapped.
    uint64_t mb = PlatFreeDiskBytes() >> 20;
    return mb > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(mb);
}

int32_t DisplayBitsPerPixel() { return PlatDisplayBitsPerPixel(); }
int32_t ScreenWidth() { return PlatScreenWidth(); }
int32_t ScreenHeight() { return PlatScreenHeight(); }
int32_t AsyncKeyState(int vk) { return PlatAsyncKeyState(vk); }

void FlushAsyncKeys() {
    for (int vk = 0; vk < 256; ++vk) PlatAsyncKeyState(vk);
}

void OpenWebsite() { PlatOpenUrl(gWebsiteUrl); }
int MakeDirectory(const char* path) { return PlatMakeDirectory(path); }
// The path has to be written right before the call, since other users of the shared buffer
// overwrite it.
int DeleteTextBufferFile() { return PlatDeleteFile(gTextBuffer) ? 0 : -1; }

void SetWindowDisabled(bool disabled) {
    if (PlatHasWindow()) PlatSetWindowEnabled(!disabled);
}
void BringWindowToTop() {
    if (PlatHasWindow()) PlatRaiseWindow();
}
void RepaintWindow() {
    if (PlatHasWindow()) PlatInvalidateWindow();
}
void HideSystemCursor() { PlatShowSystemCursor(false); }

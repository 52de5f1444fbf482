// The message pump, the clocks and the system queries.
#pragma once

#include <cstdint>

struct PlatEvent;

// The main window's message procedure, to which PumpMessages hands every
// message it takes; the main window object sets it when it is created
// (engine/startup.h). Without one, messages are taken and dropped.
extern void (*gWindowProcHook)(const PlatEvent& ev);

// Dispatches queued window messages; -1 when the quit message is pending (it stays queued).
int PumpMessages();

uint32_t GetTimeMs();
void SleepMs(uint32_t ms);
void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* dayOfWeek, uint16_t* day, uint16_t* hour,
                      uint16_t* minute, uint16_t* second, uint16_t* millisecond);
uint32_t GetFreeDiskMb();
int32_t DisplayBitsPerPixel();
int32_t ScreenWidth();
int32_t ScreenHeight();
int32_t AsyncKeyState(int vk);
void FlushAsyncKeys();
void OpenWebsite();
extern const char* gWebsiteUrl;  // a setting of the build
int MakeDirectory(const char* path);
// Deletes the file whose path is in gTextBuffer: 0 / -1.
int DeleteTextBufferFile();

// Window helpers (nothing for no window).
void SetWindowDisabled(bool disabled);
void BringWindowToTop();
void RepaintWindow();
void HideSystemCursor();

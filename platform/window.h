// The display, the main window, its presentation and its message queue, and
// the desktop's handler of web addresses.
#pragma once

#include <cstdint>

// Display and main window.
int PlatScreenWidth();
int PlatScreenHeight();
int PlatDisplayBitsPerPixel();
int PlatCaptionHeight();  // height of a window caption in pixels

// A display mode the system offers; false past the last one.
bool PlatEnumDisplayMode(int index, int* width, int* height, int* bitsPerPixel);

enum : uint32_t {
    kPlatWindowCaption = 0x1,   // caption, system menu, minimize box
    kPlatWindowTopmost = 0x2,
    kPlatWindowFullscreen = 0x4,  // desktop full screen
};
// Creates the main window at (x, y) with the given outer size. Returns false
// on failure. Only one window exists.
bool PlatCreateWindow(const char* title, int x, int y, int width, int height, uint32_t style);
void PlatDestroyWindow();
bool PlatHasWindow();
// Moves and sizes the window (outer rectangle) and changes its style.
void PlatSetWindowRect(int x, int y, int width, int height);
void PlatSetWindowStyle(uint32_t style);
void PlatGetWindowRect(int* x, int* y, int* width, int* height);
void PlatGetClientSize(int* width, int* height);
void PlatSetWindowEnabled(bool enabled);
void PlatRaiseWindow();
void PlatInvalidateWindow();  // queues a Paint message
// Shows an RGB555 picture (srcWidth × srcHeight, pitch in bytes) in the client
// area at (dx, dy) stretched to dw × dh; the rest of the client is black.
void PlatPresent(const uint16_t* pixels, int srcWidth, int srcHeight, int pitchBytes,
                 int dx, int dy, int dw, int dh);
// The system's own mouse cursor over the window.
void PlatShowSystemCursor(bool show);

// Window messages, as the backend delivers them to the game's window procedure.
enum class PlatMsg : int {
    None = 0,
    Quit,           // a = exit code; never dispatched, recognised by the loops
    Close,          // the user or the game asked the window to close
    Destroy,        // the window is gone
    Paint,          // the client area needs repainting
    ActivateApp,    // a = 1 activated, 0 deactivated
    Activate,       // a = 0 deactivated, 1 activated; b = 1 when minimized
    Size,           // a = 1 minimized, 0 restored; b, c = client width, height
    SysCommandMinimize,
    DisplayChange,  // a = bits per pixel, b, c = screen width, height
    KeyDown,        // a = virtual key
    KeyUp,          // a = virtual key
    SysKeyDown,     // a = virtual key (keys pressed with Alt, and F10)
    SysKeyUp,       // a = virtual key
    MouseMove,      // a, b = client x, y; c = buttons held (bit 0 left, bit 1 right)
    LButtonDown,    // a, b = client x, y
    LButtonUp,
    RButtonDown,
    RButtonUp,
    MouseWheel,     // a = wheel delta, 120 per notch away from the user
    NcButtonDown,   // a button pressed on the window frame
    MouseActivate,  // a click into the inactive window
    JoyMove,        // a = x, b = y (0 .. 65535)
    JoyButtonDown,  // a = the changed buttons (bit 0 = button 1)
    JoyButtonUp,
    DeviceChange,
    Tap,            // a touch tap: a, b = client x, y
    Command,        // a = command id (posted by the game)
};

struct PlatEvent {
    PlatMsg msg = PlatMsg::None;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

// Looks at the next event. With remove set it is taken from the queue.
// Returns false when the queue is empty (after gathering what the system has).
bool PlatPeekEvent(PlatEvent* ev, bool remove);
// Blocks until an event is queued.
void PlatWaitEvent();
// Appends an event of the game's own (quit, close, commands) to the queue.
void PlatPostEvent(const PlatEvent& ev);

// Opens a web address with the desktop's handler (never through a shell).
void PlatOpenUrl(const char* url);

// The seam between the game and the system. The game calls only what is
// declared here (and in the other platform/*.h headers); one source set per
// backend implements it: platform/sdl (SDL2, GTK 3, POSIX, iconv) for the
// real program and platform/headless for tests and benchmarks.
//
// Conventions:
// - Texts passed in and out are Shift-JIS (code page 932) bytes, as the game
//   keeps them; the backend converts to UTF-8 where the system needs it.
// - Paths are Shift-JIS too; '\\' and '/' both separate components (the game
//   builds paths with '\\'); the backend turns them into the system's form.
// - Key codes are the classic virtual key numbers below.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Virtual key codes (the numbers the input code of the game is written for).
enum : int {
    kVkLButton = 0x01,
    kVkRButton = 0x02,
    kVkMButton = 0x04,
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,  // Alt
    kVkPause = 0x13,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPrior = 0x21,  // Page Up
    kVkNext = 0x22,   // Page Down
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    // '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A.
    kVkNumpad0 = 0x60,  // .. kVkNumpad9 = 0x69
    kVkMultiply = 0x6A,
    kVkAdd = 0x6B,
    kVkSubtract = 0x6D,
    kVkDecimal = 0x6E,
    kVkDivide = 0x6F,
    kVkF1 = 0x70,  // .. kVkF12 = 0x7B
    kVkF4 = 0x73,
    kVkF10 = 0x79,
    kVkF12 = 0x7B,
    kVkLShift = 0xA0,
    kVkRShift = 0xA1,
    kVkLControl = 0xA2,
    kVkRControl = 0xA3,
};

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// Clocks. All time of the game is read here.
uint32_t PlatTimeMs();       // milliseconds, wrapping at 2^32
uint64_t PlatTimeMs64();     // the same clock, never wrapping
void PlatSleepMs(uint32_t ms);
int64_t PlatCalendarTime();  // seconds since 1970
struct PlatDateTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, millisecond;
};
void PlatLocalDateTime(PlatDateTime* out);

// ---------------------------------------------------------------------------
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
// Pointer position in client coordinates, and its capture.
void PlatGetCursorClientPos(int* x, int* y);
void PlatShowSystemCursor(bool show);
void PlatCaptureMouse(bool capture);
void PlatDisableIme();
// The asynchronous state of a key or mouse button (physical buttons):
// non-zero while held.
int PlatAsyncKeyState(int vk);
// The mouse-button swap setting. Returns the previous swapped state.
bool PlatSwapMouseButtons(bool swapped);

// ---------------------------------------------------------------------------
// Joystick. Index 0 or 1; positions 0 .. 65535, buttons bit 0 = button 1.
int PlatJoystickCount();
bool PlatJoystickPlugged(int index);
bool PlatJoystickCapture(int index);  // reports changes as Joy* events
void PlatJoystickRelease();
bool PlatJoystickRead(int index, int32_t* x, int32_t* y, uint32_t* buttons);

// ---------------------------------------------------------------------------
// System message boxes. Button kinds and answers as the classic message box.
enum : uint32_t {
    kPlatBoxOk = 0,
    kPlatBoxOkCancel = 1,
    kPlatBoxYesNoCancel = 3,
    kPlatBoxYesNo = 4,
    kPlatBoxIconError = 0x10,
    kPlatBoxIconQuestion = 0x20,
    kPlatBoxIconWarning = 0x30,
    kPlatBoxIconInfo = 0x40,
};
enum : int { kPlatIdOk = 1, kPlatIdCancel = 2, kPlatIdYes = 6, kPlatIdNo = 7 };
// text and caption are Shift-JIS; owned says whether the main window owns it.
int PlatMessageBox(const char* text, const char* caption, uint32_t type, bool owned);

// ---------------------------------------------------------------------------
// Files and folders. Paths are Shift-JIS in the game's form.
enum class PlatOpen { Read, Write };
enum class PlatOpenResult { Ok, Missing, Busy, Failed };
struct PlatFile;  // opaque
PlatOpenResult PlatFileOpen(const char* path, PlatOpen mode, PlatFile** out);
void PlatFileClose(PlatFile* f);
// Reads up to count bytes; returns the number read, -1 on error.
int64_t PlatFileRead(PlatFile* f, void* buffer, size_t count);
// Writes all count bytes; returns the number written, -1 on error.
int64_t PlatFileWrite(PlatFile* f, const void* buffer, size_t count);
int64_t PlatFileSeek(PlatFile* f, int64_t position);  // from the start; -1 on error
int64_t PlatFileSize(PlatFile* f);
// Flushes to disk (used before renaming a finished file over an old one).
bool PlatFileSync(PlatFile* f);
bool PlatRenameFile(const char* from, const char* to);
bool PlatDeleteFile(const char* path);
// 0 created, -1 failed (also when it exists).
int PlatMakeDirectory(const char* path);
// Names of the files in a folder (with trailing '\\') whose name ends in the
// given suffix, compared case-insensitively. Calls fn for each, in name order;
// fn returns false to stop.
void PlatListFiles(const char* folder, const char* suffix, bool (*fn)(const char* name, void* user),
                   void* user);

// Free bytes of the file system that holds the program.
uint64_t PlatFreeDiskBytes();
// The program's full file name (Shift-JIS, '/' separators).
// Returns its length, or -1 when it does not fit.
int PlatProgramPath(char* out, size_t size);
// Longest path the system accepts, in bytes.
size_t PlatMaxPath();

// The single-instance guard. Acquire returns 1 acquired, 0 held by another
// process, -1 error (then the game goes on as if acquired).
int PlatInstanceLockAcquire(const char* name);
void PlatInstanceLockRelease();

// ---------------------------------------------------------------------------
// Text conversion between Shift-JIS (code page 932) and UTF-8. Converts the
// whole terminated text; returns the length written without the terminator, or
// -1 when it does not fit (out is then an empty text when size > 0).
int PlatCp932ToUtf8(const char* in, char* out, size_t size);
int PlatUtf8ToCp932(const char* in, char* out, size_t size);

// ---------------------------------------------------------------------------
// Opens a web address with the desktop's handler (never through a shell).
void PlatOpenUrl(const char* url);

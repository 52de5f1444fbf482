// Control of the headless backend, for tests and benchmarks. The game sees an
// ordinary platform; the test sets the machine up, scripts the input of each
// frame, and reads back what was presented and which boxes were shown.
//
// The clock is virtual: it advances only when the game sleeps or waits for an
// event, so runs repeat exactly and take no real time.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

struct BoxRecord {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
    uint32_t type = 0;
    bool owned = false;
    int answer = 0;
};

struct Machine {
    int screenWidth = 1920;
    int screenHeight = 1080;
    int bitsPerPixel = 32;
    int captionHeight = 24;
    uint64_t freeDiskBytes = uint64_t(10) << 30;
    std::string programPath;    // Shift-JIS; empty = the real program's path
    bool instanceHeld = false;  // another copy holds the single-instance lock
    bool mouseSwapped = false;
    std::vector<std::array<int, 3>> displayModes;  // width, height, bits per pixel
    int joysticks = 0;
};

// Back to a fresh machine: empty queue, no window, clock at startMs, nothing
// recorded, audio device closed and present (headless_audio.h).
void Reset(const Machine& machine = Machine(), uint64_t startMs = 1000);
Machine& CurrentMachine();

// Clock.
uint64_t NowMs();
void AdvanceMs(uint64_t ms);

// Input. Events queued now are seen by the next pump.
void Post(const PlatEvent& ev);
void KeyDown(int vk);  // queues the event and sets the asynchronous state
void KeyUp(int vk);
void MouseMove(int x, int y);  // client coordinates
void LeftDown(int x, int y);
void LeftUp(int x, int y);
void RightDown(int x, int y);
void RightUp(int x, int y);
void Tap(int x, int y);
void CloseWindow();  // the user closes the window
void SetAsyncKey(int vk, bool held);
void SetJoystick(int index, bool plugged, int32_t x, int32_t y, uint32_t buttons);

// Called after every present with the number of frames presented so far
// (1 after the first). Scripts use it to give the input of each frame.
void OnPresent(std::function<void(int presented)> fn);
// Called whenever the game sleeps (after the clock advanced).
void OnSleep(std::function<void()> fn);

// Presented frames.
int PresentCount();
const std::vector<uint16_t>& LastFrame();  // srcWidth × srcHeight RGB555, tightly packed
int LastFrameWidth();
int LastFrameHeight();
struct PresentRect { int dx, dy, dw, dh; };
PresentRect LastPresentRect();

// Message boxes: each shown box is recorded; answers are taken from the queue
// (a button id such as kPlatIdNo), else the first button's id.
void QueueBoxAnswer(int id);
const std::vector<BoxRecord>& Boxes();

// Dialogs (platform/dialogs.h): each dialog shown runs the next queued answer,
// which works it as a player would through the driver; a dialog its answer
// leaves open is closed by its close box. With no answer queued the dialog
// cannot be shown (as without a display): PlatRunDialog gives -1.
class DialogDriver {
public:
    virtual ~DialogDriver() = default;
    virtual int Layout() const = 0;
    virtual bool Open() const = 0;  // not ended yet
    virtual std::string Caption() const = 0;  // UTF-8
    virtual std::string Text(int control) const = 0;  // UTF-8
    virtual void SetText(int control, const std::string& utf8) = 0;  // as typed by the player
    virtual bool Enabled(int control) const = 0;
    virtual void Press(int control) = 0;  // a disabled button does nothing
    virtual void Cancel() = 0;            // the close box or Esc
    virtual std::vector<std::string> Rows(int control) const = 0;  // a list's rows, UTF-8, as shown
    virtual void Select(int control, int row) = 0;       // by position as shown, -1 none
    virtual void DoubleClick(int control, int row) = 0;
};
void QueueDialogAnswer(std::function<void(DialogDriver&)> answer);

struct DialogRecord {
    int layout = 0;
    bool shown = false;   // false: no answer was queued
    std::string caption;  // UTF-8, as last set
    int result = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the outer rectangle as last placed
    std::string fontFace;                     // UTF-8
    int fontHeight = 0;
    struct Control {
        int id;
        std::string text;  // UTF-8
        bool enabled;
        int x, y, width, height;
        int tabStops;  // dialog units, 0 none set
    };
    std::vector<Control> controls;  // as the dialog ended
    const Control* Find(int id) const {
        for (const Control& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};
// Every dialog shown, in the order they ended.
const std::vector<DialogRecord>& Dialogs();

// Addresses the game asked the system to open, each as one argument.
const std::vector<std::string>& OpenedUrls();

// The window as the game left it.
struct WindowState {
    bool exists = false;
    std::string title;  // UTF-8
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t style = 0;
    bool enabled = true;
    bool imeDisabled = false;
    bool cursorShown = true;
    int createCount = 0;
};
const WindowState& Window();
// Whether the game holds the single-instance lock, and the joystick it
// captured (-1 none).
bool InstanceLockHeld();
int JoystickCaptured();

std::string ToUtf8(const char* cp932);
std::string ToCp932(const char* utf8);

}  // namespace headless

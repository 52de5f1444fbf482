// Headless backend: no window, scripted input, virtual clock, recorded output.
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/posix/posix.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

namespace headless {
namespace {

// Serves the platform calls from one in-memory State, which S() hands to both sides: the headless
// functions script and inspect it, the Plat functions read and change it for the game. Input
// travels from Post through the queue to PlatPeekEvent, while key and cursor state changes at once
// beside it. PlatPresent and PlatSleepMs run the script's callbacks before they return, and that
// is where the next input can be queued. Reset drops the callbacks, queued input and records with
// the rest, so a script is set up after it.
struct State {
    Machine machine;
    uint64_t nowMs = 1000;
    std::deque<PlatEvent> queue;
    // Keys held right now, kept apart from the queue: a key can read as held here before the game
    // has taken its KeyDown event.
    std::map<int, bool> async;
    int cursorX = 0, cursorY = 0;
    bool captured = false;
    std::function<void(int)> onPresent;
    std::function<void()> onSleep;
    int presents = 0;
    std::vector<uint16_t> frame;
    int frameW = 0, frameH = 0;
    PresentRect rect{0, 0, 0, 0};
    std::deque<int> answers;
    std::vector<BoxRecord> boxes;
    std::vector<std::string> openedUrls;  // as handed to the system's opener
    WindowState window;
    bool lockHeld = false;
    struct Joy {
        bool plugged = false;
        int32_t x = 32767, y = 32767;
        uint32_t buttons = 0;
    } joy[2];
    int joyCaptured = -1;
};

State& S() {
    static State s;
    return s;
}

// Turns an outer window size into a client size by style. A captioned window loses 6 pixels of
// width and the caption height plus 6 of height: 646 × 510 with a 24-pixel caption gives 640 ×
// 480. Fullscreen is tested first, so it wins over a caption and ignores w and h.
void ClientOf(int w, int h, uint32_t style, int* cw, int* ch) {
    if (style & kPlatWindowFullscreen) {
        *cw = S().machine.screenWidth;
        *ch = S().machine.screenHeight;
    } else if (style & kPlatWindowCaption) {
        *cw = w - 6;
        *ch = h - (S().machine.captionHeight + 6);
    } else {
        *cw = w;
        *ch = h;
    }
}

}  // namespace

void Reset(const Machine& machine, uint64_t startMs) {
    auto& s = S();
    s = State();
    s.machine = machine;
    s.nowMs = startMs;
    // The array has two sticks, so a larger joysticks count plugs in both and no more.
    for (int i = 0; i < 2; ++i) s.joy[i].plugged = i < machine.joysticks;
    ResetAudio();
    ResetDialogs();
}

Machine& CurrentMachine() { return S().machine; }
uint64_t NowMs() { return S().nowMs; }
// Moves the clock without running the OnSleep callback, so that callback can call it without
// recursing.
void AdvanceMs(uint64_t ms) { S().nowMs += ms; }

void Post(const PlatEvent& ev) { S().queue.push_back(ev); }
void SetAsyncKey(int vk, bool held) { S().async[vk] = held; }

void KeyDown(int vk) {
    SetAsyncKey(vk, true);
    Post({PlatMsg::KeyDown, vk, 0, 0});
}
void KeyUp(int vk) {
    SetAsyncKey(vk, false);
    Post({PlatMsg::KeyUp, vk, 0, 0});
}
static int HeldButtons() {
    // Bit 0 is left and bit 1 right, so both held gives 3. Looking up a key never set adds it as
    // false, which PlatAsyncKeyState reads the same as absent.
    return (S().async[kVkLButton] ? 1 : 0) | (S().async[kVkRButton] ? 2 : 0);
}
void MouseMove(int x, int y) {
    S().cursorX = x;
    S().cursorY = y;
    // The buttons are taken when the event is queued, so a move made between LeftDown and LeftUp
    // carries 1 even if the game reads it after the release.
    Post({PlatMsg::MouseMove, x, y, HeldButtons()});
}
void LeftDown(int x, int y) {
    S().cursorX = x;
    S().cursorY = y;
    SetAsyncKey(kVkLButton, true);
    Post({PlatMsg::LButtonDown, x, y, 0});
}
void LeftUp(int x, int y) {
    S().cursorX = x;
    S().cursorY = y;
    SetAsyncKey(kVkLButton, false);
    Post({PlatMsg::LButtonUp, x, y, 0});
}
void RightDown(int x, int y) {
    S().cursorX = x;
    S().cursorY = y;
    SetAsyncKey(kVkRButton, true);
    Post({PlatMsg::RButtonDown, x, y, 0});
}
void RightUp(int x, int y) {
    S().cursorX = x;
    S().cursorY = y;
    SetAsyncKey(kVkRButton, false);
    Post({PlatMsg::RButtonUp, x, y, 0});
}
// Leaves the cursor position and the button state as they were; only the event carries the point.
void Tap(int x, int y) { Post({PlatMsg::Tap, x, y, 0}); }
void CloseWindow() { Post({PlatMsg::Close, 0, 0, 0}); }

void SetJoystick(int index, bool plugged, int32_t x, int32_t y, uint32_t buttons) {
    if (index < 0 || index > 1) return;
    S().joy[index] = {plugged, x, y, buttons};
}

void OnPresent(std::function<void(int)> fn) { S().onPresent = std::move(fn); }
void OnSleep(std::function<void()> fn) { S().onSleep = std::move(fn); }

int PresentCount() { return S().presents; }
const std::vector<uint16_t>& LastFrame() { return S().frame; }
int LastFrameWidth() { return S().frameW; }
int LastFrameHeight() { return S().frameH; }
PresentRect LastPresentRect() { return S().rect; }

void QueueBoxAnswer(int id) { S().answers.push_back(id); }
const std::vector<BoxRecord>& Boxes() { return S().boxes; }
const std::vector<std::string>& OpenedUrls() { return S().openedUrls; }
const WindowState& Window() { return S().window; }
bool InstanceLockHeld() { return S().lockHeld; }
int JoystickCaptured() { return S().joyCaptured; }

std::string ToUtf8(const char* cp932) {
    // One Shift-JIS byte becomes at most three UTF-8 bytes (a half-width katakana does), so two
    // bytes need up to 6 and the terminator.
    std::vector<char> b(strlen(cp932) * 3 + 1);
    if (PlatCp932ToUtf8(cp932, b.data(), b.size()) < 0) return "<unconvertible>";
    return b.data();
}
std::string ToCp932(const char* utf8) {
    std::vector<char> b(strlen(utf8) * 2 + 1);
    if (PlatUtf8ToCp932(utf8, b.data(), b.size()) < 0) return "";
    return b.data();
}

}  // namespace headless

using headless::S;

bool PlatPeekEvent(PlatEvent* ev, bool remove) {
    auto& q = S().queue;
    if (q.empty()) return false;
    *ev = q.front();
    if (remove) q.pop_front();
    return true;
}

void PlatWaitEvent() {
    // Nothing will ever arrive on its own: let a millisecond pass so that a
    // script driven by the clock can act, as a real wait would.
    if (S().queue.empty()) PlatSleepMs(1);
}

void PlatPostEvent(const PlatEvent& ev) { S().queue.push_back(ev); }

// Keeps the low 32 bits, so it wraps to 0 after about 49.7 days of virtual time, while
// PlatTimeMs64 goes on.
uint32_t PlatTimeMs() { return uint32_t(S().nowMs); }
uint64_t PlatTimeMs64() { return S().nowMs; }
void PlatSleepMs(uint32_t ms) {
    // The clock moves before the callback runs, so the callback sees the time after the sleep. It
    // runs for a sleep of 0 too.
    S().nowMs += ms;
    if (S().onSleep) S().onSleep();
}
// Whole seconds of the virtual clock on a fixed base: 2500 ms adds 2, and PlatLocalDateTime passes
// the other 500 as milliseconds.
int64_t PlatCalendarTime() { return int64_t(1700000000 + S().nowMs / 1000); }
void PlatLocalDateTime(PlatDateTime* out) {
    // The calendar time of the virtual clock, read as UTC so runs repeat anywhere.
    PosixSplitTime(PlatCalendarTime(), uint16_t(S().nowMs % 1000), false, out);
}

int PlatScreenWidth() { return S().machine.screenWidth; }
int PlatScreenHeight() { return S().machine.screenHeight; }
int PlatDisplayBitsPerPixel() { return S().machine.bitsPerPixel; }
int PlatCaptionHeight() { return S().machine.captionHeight; }

bool PlatEnumDisplayMode(int index, int* width, int* height, int* bpp) {
    auto& m = S().machine.displayModes;
    if (index < 0 || size_t(index) >= m.size()) return false;
    *width = m[index][0];
    *height = m[index][1];
    *bpp = m[index][2];
    return true;
}

bool PlatCreateWindow(const char* title, int x, int y, int width, int height, uint32_t style) {
    auto& w = S().window;
    w.exists = true;
    w.title = headless::ToUtf8(title);
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    w.style = style;
    w.enabled = true;
    w.createCount++;
    S().queue.push_back({PlatMsg::ActivateApp, 1, 0, 0});
    S().queue.push_back({PlatMsg::Activate, 1, 0, 0});
    S().queue.push_back({PlatMsg::Paint, 0, 0, 0});
    return true;
}

void PlatDestroyWindow() {
    if (!S().window.exists) return;
    S().window.exists = false;
    S().queue.push_back({PlatMsg::Destroy, 0, 0, 0});
}

bool PlatHasWindow() { return S().window.exists; }
void PlatSetWindowRect(int x, int y, int width, int height) {
    auto& w = S().window;
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
}
void PlatSetWindowStyle(uint32_t style) { S().window.style = style; }
void PlatGetWindowRect(int* x, int* y, int* width, int* height) {
    auto& w = S().window;
    *x = w.x;
    *y = w.y;
    *width = w.width;
    *height = w.height;
}
void PlatGetClientSize(int* width, int* height) {
    auto& w = S().window;
    headless::ClientOf(w.width, w.height, w.style, width, height);
}
void PlatSetWindowEnabled(bool enabled) { S().window.enabled = enabled; }
void PlatRaiseWindow() {}
void PlatInvalidateWindow() {
    if (S().window.exists) S().queue.push_back({PlatMsg::Paint, 0, 0, 0});
}

void PlatPresent(const uint16_t* pixels, int srcWidth, int srcHeight, int pitchBytes, int dx, int dy, int dw,
                 int dh) {
    auto& s = S();
    s.frame.resize(size_t(srcWidth) * size_t(srcHeight));
    // Rows are copied one at a time because the source pitch may exceed the row's pixels: at width
    // 640 each row takes 1280 bytes, and a pitch of 1536 skips 256 of padding. The stored frame
    // has no gaps.
    for (int y = 0; y < srcHeight; ++y)
        memcpy(&s.frame[size_t(y) * srcWidth], reinterpret_cast<const char*>(pixels) + size_t(y) * pitchBytes,
               size_t(srcWidth) * 2);
    s.frameW = srcWidth;
    s.frameH = srcHeight;
    s.rect = {dx, dy, dw, dh};
    s.presents++;
    // Last, so the callback finds this frame, its rectangle and the new count already in place.
    if (s.onPresent) s.onPresent(s.presents);
}

void PlatGetCursorClientPos(int* x, int* y) {
    *x = S().cursorX;
    *y = S().cursorY;
}
void PlatShowSystemCursor(bool show) { S().window.cursorShown = show; }
void PlatCaptureMouse(bool capture) { S().captured = capture; }
void PlatDisableIme() { S().window.imeDisabled = true; }
int PlatAsyncKeyState(int vk) {
    auto it = S().async.find(vk);
    return (it != S().async.end() && it->second) ? 0x8000 : 0;
}
bool PlatSwapMouseButtons(bool swapped) {
    bool was = S().machine.mouseSwapped;
    S().machine.mouseSwapped = swapped;
    return was;
}

int PlatJoystickCount() { return S().machine.joysticks; }
// The range test guards the two-element array for PlatJoystickCapture and PlatJoystickRead as
// well, which both ask here first.
bool PlatJoystickPlugged(int index) { return index >= 0 && index < 2 && S().joy[index].plugged; }
bool PlatJoystickCapture(int index) {
    if (!PlatJoystickPlugged(index)) return false;
    S().joyCaptured = index;
    return true;
}
void PlatJoystickRelease() { S().joyCaptured = -1; }
bool PlatJoystickRead(int index, int32_t* x, int32_t* y, uint32_t* buttons) {
    if (!PlatJoystickPlugged(index)) return false;
    *x = S().joy[index].x;
    *y = S().joy[index].y;
    *buttons = S().joy[index].buttons;
    return true;
}

int PlatMessageBox(const char* text, const char* caption, uint32_t type, bool owned) {
    auto& s = S();
    int answer;
    // Queued answers are used in order, one per box, with no check that the box has such a button.
    if (!s.answers.empty()) {
        answer = s.answers.front();
        s.answers.pop_front();
    } else {
        uint32_t kind = type & 0xF;
        answer = (kind == kPlatBoxYesNo || kind == kPlatBoxYesNoCancel) ? kPlatIdYes : kPlatIdOk;
    }
    s.boxes.push_back({headless::ToUtf8(caption ? caption : ""), headless::ToUtf8(text ? text : ""), type, owned,
                       answer});
    return answer;
}

uint64_t PlatFreeDiskBytes() { return S().machine.freeDiskBytes; }

int PlatProgramPath(char* out, size_t size) {
    const std::string& p = S().machine.programPath;
    if (p.empty()) return PosixProgramPath(out, size);
    // The terminator needs room too: a 10-byte path takes size 11. Too small a buffer gives -1
    // with nothing written, never a shortened path.
    if (p.size() + 1 > size) return -1;
    memcpy(out, p.c_str(), p.size() + 1);
    return int(p.size());
}

int PlatInstanceLockAcquire(const char*) {
    // Only the machine's setting refuses the lock; the name is ignored and a repeated call
    // succeeds again.
    if (S().machine.instanceHeld) return 0;
    S().lockHeld = true;
    return 1;
}
void PlatInstanceLockRelease() { S().lockHeld = false; }

void PlatOpenUrl(const char* url) {
    if (url && *url) S().openedUrls.push_back(url);
}

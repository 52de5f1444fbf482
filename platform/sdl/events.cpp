// The event queue of the SDL backend and the translation of SDL events into
// the window messages the game's window procedure is written for.
#include "platform/sdl/sdl_backend.h"

#include <cstdlib>
#include <deque>

namespace sdlb {
namespace {

// Built on first use, so an event posted during static initialisation still finds a constructed
// queue. No lock guards it: posting, gathering and reading have to stay on one thread.
std::deque<PlatEvent>& Queue() {
    static std::deque<PlatEvent> q;
    return q;
}

// A touch that ends soon after it began, close to where it began, is a tap.
constexpr uint32_t kTapMaxMs = 400;
// Checked on each axis separately and inclusive, so a finger that moved 16 pixels across and 16
// down still counts as a tap.
constexpr int kTapMaxTravel = 16;  // client pixels

// The other fields mean something only while down is set; a released slot keeps its old values
// until the next touch overwrites them.
struct Finger {
    bool down = false;
    SDL_FingerID id = 0;
    uint32_t startMs = 0;
    int x = 0, y = 0;
};
// One slot per finger on the screen. With all ten taken, a further touch is dropped, and its
// release then matches no slot.
Finger gFingers[10];

// SDL gives touch positions as fractions of the window, so they are scaled by the client size:
// 0.25 across a width of 640 becomes 160.
void FingerToClient(float fx, float fy, int* x, int* y) {
    int cw, ch;
    ClientSize(&cw, &ch);
    *x = int(fx * float(cw));
    *y = int(fy * float(ch));
}

void OnFingerDown(const SDL_TouchFingerEvent& t) {
    for (Finger& f : gFingers) {
        if (f.down) continue;
        f.down = true;
        f.id = t.fingerId;
        f.startMs = t.timestamp;
        FingerToClient(t.x, t.y, &f.x, &f.y);
        return;
    }
}

// The slot is freed before the tap is judged, so a long press or a drag gives it back too. A tap
// is reported where the finger landed, not where it lifted. The unsigned subtraction of the times
// stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
void OnFingerUp(const SDL_TouchFingerEvent& t) {
    for (Finger& f : gFingers) {
        if (!f.down || f.id != t.fingerId) continue;
        f.down = false;
        int x, y;
        FingerToClient(t.x, t.y, &x, &y);
        if (t.timestamp - f.startMs <= kTapMaxMs && std::abs(x - f.x) <= kTapMaxTravel &&
            std::abs(y - f.y) <= kTapMaxTravel)
            Enqueue({PlatMsg::Tap, f.x, f.y, 0});
        return;
    }
}

// The pointer of the main window's mouse events. They come for a warp of the
// pointer too, which X11's global pointer state misses (it is refreshed only
// by raw device input), so over the window they are the ones to believe.
struct Pointer {
    bool over = false;
    int x = 0, y = 0;
};
Pointer gPointer;

void NotePointer(int x, int y) {
    gPointer.over = true;
    gPointer.x = x;
    gPointer.y = y;
}

// False when there is no main window, so callers need no check of their own before comparing ids.
bool OurWindow(uint32_t windowId) {
    SDL_Window* w = Window();
    return w && SDL_GetWindowID(w) == windowId;
}

void TranslateWindowEvent(const SDL_WindowEvent& w) {
    if (!OurWindow(w.windowID)) return;
    int cw, ch;
    switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        Enqueue({PlatMsg::Paint, 0, 0, 0});
        break;
    // The application is activated before its window, and on losing focus the window is
    // deactivated before the application; keep both orders.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Enqueue({PlatMsg::ActivateApp, 1, 0, 0});
        Enqueue({PlatMsg::Activate, 1, WindowMinimized() ? 1 : 0, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Enqueue({PlatMsg::Activate, 0, WindowMinimized() ? 1 : 0, 0});
        Enqueue({PlatMsg::ActivateApp, 0, 0, 0});
        break;
    // The stored minimized flag filters repeats: a second event of this kind queues nothing. The
    // flag changes before the messages are queued, so it already holds when they are read.
    case SDL_WINDOWEVENT_MINIMIZED:
        if (WindowMinimized()) break;
        SetWindowMinimized(true);
        ClientSize(&cw, &ch);
        Enqueue({PlatMsg::Activate, 0, 1, 0});
        Enqueue({PlatMsg::Size, 1, cw, ch});
        break;
    // SDL also sends this when a maximized window returns to its normal size; the flag is clear
    // then, and the event is ignored. Size comes before Activate here, the reverse of minimizing.
    case SDL_WINDOWEVENT_RESTORED:
        if (!WindowMinimized()) break;
        SetWindowMinimized(false);
        ClientSize(&cw, &ch);
        Enqueue({PlatMsg::Size, 0, cw, ch});
        Enqueue({PlatMsg::Activate, 1, 0, 0});
        break;
    case SDL_WINDOWEVENT_LEAVE:
        gPointer.over = false;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Enqueue({PlatMsg::Close, 0, 0, 0});
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        Enqueue({PlatMsg::DisplayChange, PlatDisplayBitsPerPixel(), PlatScreenWidth(), PlatScreenHeight()});
        break;
    default:
        break;
    }
}

// Left is 1 and right is 2, so both held give 3; other buttons leave no trace.
int HeldButtonBits(uint32_t state) {
    return ((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0);
}

// The order of the stages matters. Window, display and renderer events come first, so they get
// through even while the window is disabled; only the last switch is subject to that check.
void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // Only a signal (SIGINT, SIGTERM) gets here: the close button is a
        // window event. Ask the game to close as if the user had.
        if (Window()) Enqueue({PlatMsg::Close, 0, 0, 0});
        return;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        return;
    case SDL_DISPLAYEVENT:
        Enqueue({PlatMsg::DisplayChange, PlatDisplayBitsPerPixel(), PlatScreenWidth(), PlatScreenHeight()});
        return;
    // The reset is handled at once, while events are being gathered, and the repaint is queued
    // after it, so painting finds the device already dealt with.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        RenderDeviceReset();
        if (Window()) Enqueue({PlatMsg::Paint, 0, 0, 0});
        return;
    default:
        break;
    }
    // Joystick events are offered before the check for an enabled window, so that check does not
    // hold them back here.
    if (TranslateJoystickEvent(e)) return;

    // Where the pointer is, even while the window takes no input.
    if (e.type == SDL_MOUSEMOTION && OurWindow(e.motion.windowID)) NotePointer(e.motion.x, e.motion.y);
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && OurWindow(e.button.windowID))
        NotePointer(e.button.x, e.button.y);

    // Input of the main window; a disabled window takes none.
    if (!Window() || !WindowEnabled()) return;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (!OurWindow(e.key.windowID)) return;
        int vk = VirtualKeyOf(e.key.keysym.sym);
        if (vk == 0) return;
        bool down = e.type == SDL_KEYDOWN;
        // With Alt held, the A key arrives as SysKeyDown carrying 'A'; without it, as KeyDown with
        // the same code.
        PlatMsg m = IsSystemKey(vk, e.key.keysym.mod) ? (down ? PlatMsg::SysKeyDown : PlatMsg::SysKeyUp)
                                                       : (down ? PlatMsg::KeyDown : PlatMsg::KeyUp);
        Enqueue({m, vk, 0, 0});
        return;
    }
    case SDL_MOUSEMOTION:
        if (!OurWindow(e.motion.windowID)) return;
        Enqueue({PlatMsg::MouseMove, e.motion.x, e.motion.y, HeldButtonBits(e.motion.state)});
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!OurWindow(e.button.windowID)) return;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT)
            Enqueue({down ? PlatMsg::LButtonDown : PlatMsg::LButtonUp, e.button.x, e.button.y, 0});
        else if (e.button.button == SDL_BUTTON_RIGHT)
            Enqueue({down ? PlatMsg::RButtonDown : PlatMsg::RButtonUp, e.button.x, e.button.y, 0});
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (!OurWindow(e.wheel.windowID)) return;
        int notches = e.wheel.y;
        // A flipped wheel reports the opposite sign, which is undone here: -2 becomes 2 and yields
        // two messages of 120. Horizontal scrolling is not looked at.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // One message per notch, as a wheel reports them.
        for (int i = 0; i < std::abs(notches); ++i) Enqueue({PlatMsg::MouseWheel, notches > 0 ? 120 : -120, 0, 0});
        return;
    }
    case SDL_FINGERDOWN:
        OnFingerDown(e.tfinger);
        return;
    case SDL_FINGERUP:
        OnFingerUp(e.tfinger);
        return;
    default:
        return;
    }
}

bool EventsRunning() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

}  // namespace

// The outputs are written only when the result is true.
bool PointerOverWindow(int* x, int* y) {
    if (!gPointer.over || !Window()) return false;
    *x = gPointer.x;
    *y = gPointer.y;
    return true;
}

void ForgetPointer() { gPointer = Pointer{}; }

void Enqueue(const PlatEvent& ev) { Queue().push_back(ev); }

// Merges only with the newest entry, so order against other messages is kept: A, A leaves the
// second A, while A, B, A keeps all three.
void EnqueueLatest(const PlatEvent& ev) {
    auto& q = Queue();
    if (!q.empty() && q.back().msg == ev.msg) q.back() = ev;
    else q.push_back(ev);
}

// Moves everything SDL holds into the queue without blocking; one SDL event may become none, one
// or several messages.
void GatherEvents() {
    if (!EventsRunning()) return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
}

// The ranges rely on SDL numbering these keys consecutively: keypad 5 gives kVkNumpad0 + 5. Keypad
// 0 follows 9 in SDL's order, so it needs its own case. Left and right modifiers share one code,
// and 0 means the key has no translation.
int VirtualKeyOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + int(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + int(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return kVkF1 + int(sym - SDLK_F1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return kVkNumpad0 + 1 + int(sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_KP_0: return kVkNumpad0;
    case SDLK_KP_MULTIPLY: return kVkMultiply;
    case SDLK_KP_PLUS: return kVkAdd;
    case SDLK_KP_MINUS: return kVkSubtract;
    case SDLK_KP_PERIOD: return kVkDecimal;
    case SDLK_KP_DIVIDE: return kVkDivide;
    case SDLK_KP_ENTER: return kVkReturn;
    case SDLK_BACKSPACE: return kVkBack;
    case SDLK_TAB: return kVkTab;
    case SDLK_RETURN: return kVkReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kVkShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return kVkControl;
    case SDLK_LALT:
    case SDLK_RALT: return kVkMenu;
    case SDLK_PAUSE: return kVkPause;
    case SDLK_ESCAPE: return kVkEscape;
    case SDLK_SPACE: return kVkSpace;
    case SDLK_PAGEUP: return kVkPrior;
    case SDLK_PAGEDOWN: return kVkNext;
    case SDLK_END: return kVkEnd;
    case SDLK_HOME: return kVkHome;
    case SDLK_LEFT: return kVkLeft;
    case SDLK_UP: return kVkUp;
    case SDLK_RIGHT: return kVkRight;
    case SDLK_DOWN: return kVkDown;
    case SDLK_INSERT: return kVkInsert;
    case SDLK_DELETE: return kVkDelete;
    default: return 0;
    }
}

bool IsSystemKey(int vk, uint16_t mod) { return vk == kVkMenu || vk == kVkF10 || (mod & KMOD_ALT) != 0; }

}  // namespace sdlb

// With remove false the event stays at the front, and the next call returns it again. When the
// queue is empty, ev is left untouched.
bool PlatPeekEvent(PlatEvent* ev, bool remove) {
    sdlb::GatherEvents();
    auto& q = sdlb::Queue();
    if (q.empty()) return false;
    *ev = q.front();
    if (remove) q.pop_front();
    return true;
}

void PlatWaitEvent() {
    sdlb::GatherEvents();
    auto& q = sdlb::Queue();
    if (!q.empty()) return;
    if (!sdlb::EventsRunning()) {
        // Nothing can arrive without SDL's events; let the caller look again.
        SDL_Delay(1);
        return;
    }
    // An event that translates to nothing, or a timeout, does not end the wait; only a queued
    // message does.
    while (q.empty()) {
        SDL_Event e;
        // The wait has already taken this event off SDL's queue, so it must be translated before
        // the rest are gathered, or it would be lost or out of order.
        if (SDL_WaitEventTimeout(&e, 100)) {
            sdlb::Translate(e);
            sdlb::GatherEvents();
        }
    }
}

// Posted events line up behind those already gathered; SDL's own queue is not read here.
void PlatPostEvent(const PlatEvent& ev) { sdlb::Enqueue(ev); }

// SDL events as the window messages the game's window procedure reads.
#include "support.h"

namespace {

using Events = std::vector<PlatEvent>;

// Hands SDL events to SDL's queue and checks the exact list of messages the platform layer makes
// of them. A typical test builds an event for the fixture's window, passes it in with Feed and
// takes the result out with Drain, so a missing, extra or reordered message fails the comparison.
// The queue and the window's state (minimized, disabled, last pointer position) last for a whole
// test, so the cases of a loop drain before the next one starts, and the later steps of a test
// build on the earlier ones.
SDL_Event Key(uint32_t type, uint32_t window, SDL_Keycode sym, uint16_t mod) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    // Any type other than SDL_KEYDOWN counts as released.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // Derived from sym so that both fields name the same key, whichever of them the translation
    // reads.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

// The event's data1 and data2 stay 0, so a size expected in a message cannot have come from the
// event.
SDL_Event WindowEvent(uint32_t window, uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

// One row: sym and mod go into the SDL events, vk and system say what must come out. system picks
// the SysKey pair of messages instead of the plain Key pair.
struct KeyCase {
    SDL_Keycode sym;
    uint16_t mod;
    int vk;
    bool system;
};

class KeyTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Both events are fed before the first drain, so their order is checked too. SDLK_F4 with
// KMOD_LALT must give SysKeyDown and SysKeyUp with kVkF4; with KMOD_LSHIFT the same key gives
// KeyDown and KeyUp.
TEST_P(KeyTest, DownAndUpCarryTheVirtualKey) {
    const KeyCase& c = GetParam();
    Feed(Key(SDL_KEYDOWN, Id(), c.sym, c.mod));
    Feed(Key(SDL_KEYUP, Id(), c.sym, c.mod));
    PlatMsg down = c.system ? PlatMsg::SysKeyDown : PlatMsg::KeyDown;
    PlatMsg up = c.system ? PlatMsg::SysKeyUp : PlatMsg::KeyUp;
    EXPECT_EQ(Drain(), (Events{{down, c.vk, 0, 0}, {up, c.vk, 0, 0}}));
}

// A letter's code is the upper-case character with or without Shift: SDLK_a with no modifier gives
// 'A'. The SDLK_RALT row has no modifier bit set, so there the key itself has to make the message
// a system one.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        // Letters and digits of the main block.
        KeyCase{SDLK_a, 0, 'A', false}, KeyCase{SDLK_z, KMOD_LSHIFT, 'Z', false}, KeyCase{SDLK_0, 0, '0', false},
        KeyCase{SDLK_9, 0, '9', false},
        // Function keys; F10 is a system key of its own.
        KeyCase{SDLK_F1, 0, kVkF1, false}, KeyCase{SDLK_F12, 0, kVkF12, false}, KeyCase{SDLK_F10, 0, kVkF10, true},
        // The keypad digits, and the navigation keys as their own codes.
        KeyCase{SDLK_KP_0, 0, kVkNumpad0, false}, KeyCase{SDLK_KP_1, 0, kVkNumpad0 + 1, false},
        KeyCase{SDLK_KP_5, 0, kVkNumpad0 + 5, false}, KeyCase{SDLK_KP_9, 0, kVkNumpad0 + 9, false},
        KeyCase{SDLK_INSERT, 0, kVkInsert, false}, KeyCase{SDLK_END, 0, kVkEnd, false},
        KeyCase{SDLK_DOWN, 0, kVkDown, false}, KeyCase{SDLK_PAGEDOWN, 0, kVkNext, false},
        KeyCase{SDLK_LEFT, 0, kVkLeft, false}, KeyCase{SDLK_RIGHT, 0, kVkRight, false},
        KeyCase{SDLK_HOME, 0, kVkHome, false}, KeyCase{SDLK_UP, 0, kVkUp, false},
        KeyCase{SDLK_PAGEUP, 0, kVkPrior, false}, KeyCase{SDLK_DELETE, 0, kVkDelete, false},
        // Both Shift and both Ctrl keys are the one Shift and Ctrl code.
        KeyCase{SDLK_LSHIFT, KMOD_LSHIFT, kVkShift, false}, KeyCase{SDLK_RSHIFT, KMOD_RSHIFT, kVkShift, false},
        KeyCase{SDLK_LCTRL, KMOD_LCTRL, kVkControl, false}, KeyCase{SDLK_RCTRL, KMOD_RCTRL, kVkControl, false},
        KeyCase{SDLK_ESCAPE, 0, kVkEscape, false}, KeyCase{SDLK_RETURN, 0, kVkReturn, false},
        KeyCase{SDLK_KP_ENTER, 0, kVkReturn, false}, KeyCase{SDLK_SPACE, 0, kVkSpace, false},
        KeyCase{SDLK_TAB, 0, kVkTab, false}, KeyCase{SDLK_BACKSPACE, 0, kVkBack, false},
        // Alt itself, and every key while Alt is held, are system keys.
        KeyCase{SDLK_LALT, KMOD_LALT, kVkMenu, true}, KeyCase{SDLK_RALT, 0, kVkMenu, true},
        KeyCase{SDLK_F4, KMOD_LALT, kVkF4, true}, KeyCase{SDLK_a, KMOD_RALT, 'A', true},
        KeyCase{SDLK_RETURN, KMOD_LALT, kVkReturn, true},
        // Ctrl or Shift do not make a system key.
        KeyCase{SDLK_a, KMOD_LCTRL, 'A', false}, KeyCase{SDLK_F4, KMOD_LSHIFT, kVkF4, false}));

TEST_F(WindowTest, KeysWithoutACodeAreNotDelivered) {
    for (SDL_Keycode sym : {SDLK_F13, SDLK_CAPSLOCK, SDLK_SEMICOLON, SDLK_MENU}) {
        Feed(Key(SDL_KEYDOWN, Id(), sym, 0));
        EXPECT_EQ(Drain(), Events{}) << "key " << sym;
    }
}

// Left counts 1 and right 2, so both together give 3. The middle button adds nothing, which leaves
// its row at 0.
TEST_F(WindowTest, MouseMovesCarryTheHeldButtons) {
    struct {
        uint32_t state;
        int bits;
    } cases[] = {{0, 0},
                 {SDL_BUTTON_LMASK, 1},
                 {SDL_BUTTON_RMASK, 2},
                 {SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 3},
                 {SDL_BUTTON_MMASK, 0}};
    for (auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = Id();
        // The last column of the 960 wide client area; it must arrive unscaled.
        e.motion.x = 959;
        e.motion.y = 12;
        e.motion.state = c.state;
        Feed(e);
        EXPECT_EQ(Drain(), (Events{{PlatMsg::MouseMove, 959, 12, c.bits}})) << "state " << c.state;
    }
}

// The pointer over the window is where the window's mouse events put it, at
// once: moved from the Back button to Start Battle (as a warp under X11 moves
// it, which the global pointer state misses until a button goes down), it
// shows there in the next frame, before the click. Once it leaves the window
// the system pointer counts again.
TEST_F(WindowTest, ThePointerOverTheWindowIsWhereItsMouseEventsPutIt) {
    auto motion = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = Id();
        e.motion.x = x;
        e.motion.y = y;
        return e;
    };
    // Includes the first and the last pixel of the 960 x 540 client area, so both ends of the
    // range must come back unclamped.
    const struct {
        int x, y;
    } moves[] = {{880, 480}, {508, 37}, {0, 0}, {959, 539}};
    for (auto& m : moves) {
        Feed(motion(m.x, m.y));
        // The position is asked for after the motion has left the queue, so the backend has to
        // remember it.
        Drain();
        // -1 matches none of the moves, so an output that is never written fails.
        int x = -1, y = -1;
        PlatGetCursorClientPos(&x, &y);
        EXPECT_EQ(x, m.x) << "moved to " << m.x << ", " << m.y;
        EXPECT_EQ(y, m.y) << "moved to " << m.x << ", " << m.y;
    }

    // The last motion left the pointer at (959, 539), so (508, 37) can only come from the button
    // event itself.
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = Id();
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 508;
    button.button.y = 37;
    Feed(button);
    Drain();
    int x = -1, y = -1;
    PlatGetCursorClientPos(&x, &y);
    EXPECT_EQ(x, 508);
    EXPECT_EQ(y, 37);

    // After the leave event the answer is the global pointer less the window's position: a pointer
    // at (700, 300) over a window at (100, 50) would read (600, 250).
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.windowID = Id();
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    Feed(leave);
    Drain();
    int gx, gy, wx, wy;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(sdlb::Window(), &wx, &wy);
    PlatGetCursorClientPos(&x, &y);
    EXPECT_EQ(x, gx - wx);
    EXPECT_EQ(y, gy - wy);
}

// The last value is 0 even for a press; the held-button bits travel with MouseMove. An empty list
// means that nothing at all may be queued for that button.
TEST_F(WindowTest, LeftAndRightButtonsAreDeliveredTheMiddleIsNot) {
    struct {
        uint32_t type;
        uint8_t button;
        Events want;
    } cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {{PlatMsg::LButtonDown, 30, 40, 0}}},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {{PlatMsg::LButtonUp, 30, 40, 0}}},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {{PlatMsg::RButtonDown, 30, 40, 0}}},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, {{PlatMsg::RButtonUp, 30, 40, 0}}},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, {}},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, {}},
    };
    for (auto& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.button.windowID = Id();
        e.button.button = c.button;
        e.button.x = 30;
        e.button.y = 40;
        Feed(e);
        EXPECT_EQ(Drain(), c.want) << "button " << int(c.button) << " type " << c.type;
    }
}

// Several notches in one SDL event are split up: y = 3 gives three messages of 120, not one of
// 360. A flipped direction negates y first, so -2 becomes two notches away from the user.
TEST_F(WindowTest, WheelGivesOneMessageOf120PerNotchPositiveAwayFromTheUser) {
    const PlatEvent away{PlatMsg::MouseWheel, 120, 0, 0}, toward{PlatMsg::MouseWheel, -120, 0, 0};
    struct {
        int y;
        uint32_t direction;
        Events want;
    } cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, {away}},
        {-1, SDL_MOUSEWHEEL_NORMAL, {toward}},
        {3, SDL_MOUSEWHEEL_NORMAL, {away, away, away}},
        {1, SDL_MOUSEWHEEL_FLIPPED, {toward}},
        {-2, SDL_MOUSEWHEEL_FLIPPED, {away, away}},
        {0, SDL_MOUSEWHEEL_NORMAL, {}},  // a sideways wheel
    };
    for (auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = Id();
        e.wheel.y = c.y;
        // The row with y = 0 gets a sideways step, so it is a real wheel movement and not an empty
        // event.
        e.wheel.x = c.y == 0 ? 1 : 0;
        e.wheel.direction = c.direction;
        Feed(e);
        EXPECT_EQ(Drain(), c.want) << "y " << c.y << " direction " << c.direction;
    }
}

// The order within a pair counts: losing the focus sends Activate before ActivateApp, gaining it
// sends them the other way round. The first value is 1 for gaining and 0 for losing.
TEST_F(WindowTest, WindowEventsBecomeWindowMessages) {
    struct {
        uint8_t what;
        Events want;
    } cases[] = {
        {SDL_WINDOWEVENT_CLOSE, {{PlatMsg::Close, 0, 0, 0}}},
        {SDL_WINDOWEVENT_EXPOSED, {{PlatMsg::Paint, 0, 0, 0}}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {{PlatMsg::Activate, 0, 0, 0}, {PlatMsg::ActivateApp, 0, 0, 0}}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {{PlatMsg::ActivateApp, 1, 0, 0}, {PlatMsg::Activate, 1, 0, 0}}},
        {SDL_WINDOWEVENT_MOVED, {}},
        {SDL_WINDOWEVENT_ENTER, {}},
    };
    for (auto& c : cases) {
        Feed(WindowEvent(Id(), c.what));
        EXPECT_EQ(Drain(), c.want) << "window event " << int(c.what);
    }
}

TEST_F(WindowTest, MinimizeKeepsTheMinimizedFlagUntilRestored) {
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_MINIMIZED));
    // Activate carries active, then minimized; Size carries 1 for minimized and 0 for restored.
    // The size stays 960 x 540 even while minimized.
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Activate, 0, 1, 0}, {PlatMsg::Size, 1, 960, 540}}));
    // Losing the focus afterwards must not report the window as restored.
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Activate, 0, 1, 0}, {PlatMsg::ActivateApp, 0, 0, 0}}));
    // Restoring clears the flag, so the second value of Activate is 0 again from here on. Size now
    // comes before Activate, the reverse of the minimize.
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Size, 0, 960, 540}, {PlatMsg::Activate, 1, 0, 0}}));
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_FOCUS_GAINED));
    // The focus event reports the activation again, although the restore already did.
    EXPECT_EQ(Drain(), (Events{{PlatMsg::ActivateApp, 1, 0, 0}, {PlatMsg::Activate, 1, 0, 0}}));
    // A restore without a minimize before (the end of a maximize) says nothing.
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(Drain(), Events{});
}

// The window id decides, and it must do so for window events and key events alike.
TEST_F(WindowTest, EventsOfOtherWindowsAreIgnored) {
    Feed(WindowEvent(Id() + 1, SDL_WINDOWEVENT_CLOSE));
    Feed(Key(SDL_KEYDOWN, Id() + 1, SDLK_a, 0));
    EXPECT_EQ(Drain(), Events{});
}

// SDL_QUIT names no window, yet it must pass the window check. It arrives as Close, the same as
// the window's own close event, and not as PlatMsg::Quit.
TEST_F(WindowTest, QuitFromASignalAsksTheGameToClose) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Feed(e);
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Close, 0, 0, 0}}));
}

TEST_F(WindowTest, ADisabledWindowTakesNoInputButStillCloses) {
    PlatSetWindowEnabled(false);
    Feed(Key(SDL_KEYDOWN, Id(), SDLK_SPACE, 0));
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.windowID = Id();
    m.button.button = SDL_BUTTON_LEFT;
    Feed(m);
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Close, 0, 0, 0}}));
    PlatSetWindowEnabled(true);
    Feed(Key(SDL_KEYDOWN, Id(), SDLK_SPACE, 0));
    // A single KeyDown shows that the key and the click from the disabled time were dropped, not
    // held back until now.
    EXPECT_EQ(Drain(), (Events{{PlatMsg::KeyDown, kVkSpace, 0, 0}}));
}

TEST_F(WindowTest, OneQueueInTheOrderEventsAreTakenInAndPeekingLeavesTheEvent) {
    PlatEvent ev;
    Feed(Key(SDL_KEYDOWN, Id(), SDLK_a, 0));
    // Peeking without removal also takes the KeyDown in, which fixes its place ahead of the
    // Command posted next.
    ASSERT_TRUE(PlatPeekEvent(&ev, false));
    EXPECT_EQ(ev, (PlatEvent{PlatMsg::KeyDown, 'A', 0, 0}));
    PlatPostEvent({PlatMsg::Command, 7, 0, 0});
    Feed(Key(SDL_KEYUP, Id(), SDLK_a, 0));
    // The KeyDown is still in front, but this peek must take in the KeyUp behind it as well. If it
    // stopped at the waiting event, the KeyUp could come out after the Quit posted below.
    ASSERT_TRUE(PlatPeekEvent(&ev, false));
    EXPECT_EQ(ev, (PlatEvent{PlatMsg::KeyDown, 'A', 0, 0}));
    PlatPostEvent({PlatMsg::Quit, 3, 0, 0});
    EXPECT_EQ(Drain(), (Events{{PlatMsg::KeyDown, 'A', 0, 0},
                               {PlatMsg::Command, 7, 0, 0},
                               {PlatMsg::KeyUp, 'A', 0, 0},
                               {PlatMsg::Quit, 3, 0, 0}}));
}

// Waiting removes nothing: the Command is still there after both waits. A wait that misses a
// queued event shows up as a hang, not as a failed check.
TEST_F(WindowTest, WaitReturnsOnceSomethingIsQueued) {
    PlatPostEvent({PlatMsg::Command, 1, 0, 0});
    PlatWaitEvent();
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_EXPOSED));
    PlatWaitEvent();
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Command, 1, 0, 0}, {PlatMsg::Paint, 0, 0, 0}}));
    // An SDL event that means nothing to the game is not queued.
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_MOVED));
    Feed(WindowEvent(Id(), SDL_WINDOWEVENT_CLOSE));
    PlatWaitEvent();
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Close, 0, 0, 0}}));
}

// Touch: a short touch that stays in place is a tap at its client position.
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y, uint32_t ms) {
    SDL_Event e{};
    e.type = type;
    // How long a touch lasts is the difference between two of these stamps, so no test has to
    // sleep.
    e.tfinger.timestamp = ms;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // Touch positions are fractions of the window: 0.5 of 960 x 540 is client position (480, 270).
    e.tfinger.x = x;
    e.tfinger.y = y;
    // Touches carry window id 0 and must still count, unlike key or window events with a foreign
    // id.
    e.tfinger.windowID = 0;
    return e;
}

// The time limit is exact: 400 ms is still a tap, 401 ms is not. For travel the rows only show
// that 10 pixels on both axes pass and 40 on one axis do not.
TEST_F(WindowTest, AQuickTouchInPlaceIsATap) {
    struct {
        float upX, upY;
        uint32_t heldMs;
        bool tap;
    } cases[] = {
        {0.5f, 0.5f, 100, true},
        {0.5f + 10.0f / 960, 0.5f - 10.0f / 540, 400, true},  // a little travel
        {0.5f, 0.5f, 401, false},                             // held too long
        {0.5f + 40.0f / 960, 0.5f, 50, false},                // a swipe
        {0.5f, 0.5f + 40.0f / 540, 50, false},
    };
    uint32_t t = 10000;
    for (auto& c : cases) {
        Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, t));
        Feed(Finger(SDL_FINGERUP, 5, c.upX, c.upY, t + c.heldMs));
        Events want;
        // The tap is reported where the finger went down: the second row lifts at (490, 260) and
        // still gives (480, 270).
        if (c.tap) want.push_back({PlatMsg::Tap, 480, 270, 0});
        EXPECT_EQ(Drain(), want) << "held " << c.heldMs << " at " << c.upX << ", " << c.upY;
        t += 1000;
    }
}

// Start time and place are kept per finger. With one shared start, finger 1's lift at 1700 would
// be timed from finger 2's touch at 1500 and look short. Finger 2 was down for 100 ms at 0.75 of
// each side, which is (720, 405).
TEST_F(WindowTest, TapsOfTwoFingersAreTheirOwn) {
    Feed(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f, 1000));
    Feed(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f, 1500));
    Feed(Finger(SDL_FINGERUP, 2, 0.75f, 0.75f, 1600));
    Feed(Finger(SDL_FINGERUP, 1, 0.25f, 0.25f, 1700));  // finger 1 was held 700 ms
    EXPECT_EQ(Drain(), (Events{{PlatMsg::Tap, 720, 405, 0}}));
}

}  // namespace

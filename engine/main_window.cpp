// The main window, its message handling and the display modes.
#include "engine/main_window.h"

#include "engine/base/boxes.h"
#include "engine/base/global_order.h"
#include "engine/base/system.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "platform/input.h"
#include "platform/window.h"
#include "sound/sound.h"

// Owns the single game window and turns its events into raw input words and state bits.
// PumpMessages hands each event through gWindowProcHook to DispatchWindowMessage and on to
// CWindMain::WindowProc, which records keys, clicks and activation; UpdateInput reads those
// records once per frame and drops the click latches. CWind supplies the basic mouse and command
// behaviour that CWindMain builds on. InitMainWindowObject has to set the hook before events can
// arrive here. Closing runs in stages: a Close event destroys the window, and the Destroy event
// posts Quit, which ends the loops.
CWindMain gMainWindow;
uint8_t gFullscreen = 0;

static bool gDepthWarningShown = false;
static bool gImeDisabled = false;

// The window frame around the client area: 3 pixels each side, the caption on top.
static int FrameWidth() { return 6; }
static int FrameHeight() { return PlatCaptionHeight() + 6; }

// ---------------------------------------------------------------------------
// CWind

CWind::~CWind() = default;

static uint32_t PlatStyleOf(uint32_t creationFlags) {
    // Only bits 0x8 and 0x4 matter here; 0x2 is handled by CreateWithClass as kFlagPopup.
    uint32_t style = 0;
    if (creationFlags & 0x8) style |= kPlatWindowCaption;
    if (creationFlags & 0x4) style |= kPlatWindowTopmost;
    return style;
}

int CWind::Create(void* parentWnd, uint32_t parameter, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t cflags,
                  const char* title) {
    return CreateWithClass(" DEF WINDOW", parentWnd, parameter, x, y, w, h, cflags, title);
}

int CWind::CreateWithClass(const char*, void* parentWnd, uint32_t parameter, int32_t x, int32_t y, int32_t w,
                           int32_t h, uint32_t cflags, const char* title) {
    // Must come first, because Destroy also wipes parent, param and flags, which are filled in
    // below. The class name is ignored.
    Destroy();
    parent = parentWnd;
    param = parameter;
    if (cflags & 0x2) flags |= kFlagPopup;
    if (!PlatCreateWindow(title, x, y, w, h, PlatStyleOf(cflags))) return -1;
    window = 1;
    return 0;
}

void CWind::Destroy() {
    if (window) {
        // Tested before flags is cleared below, otherwise the mouse would stay captured. The
        // window field is left as it is; the main window's Destroy event sets it to 0.
        if (flags & kFlagClipped) PlatCaptureMouse(false);
        PlatDestroyWindow();
    }
    parent = nullptr;
    param = 0;
    flags = 0;
}

int CWind::WindowProc(const PlatEvent&) { return 0; }
void CWind::OnActivateApp() { ClearMouseState(); }
void CWind::OnPaint(int32_t, int32_t, int32_t, int32_t) {}
void CWind::OnMouseMove(int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
    // Comes after the position is stored, since it may present the window at once.
    TrackHover();
}
void CWind::OnLButtonDown(int32_t x, int32_t y) {
    // Command 3 raises the window before the press is recorded.
    OnCommand(3);
    flags |= kFlagLeftHeld;
    leftPressX = x;
    leftPressY = y;
}
void CWind::OnLButtonUp(int32_t, int32_t) {
    flags &= ~kFlagLeftHeld;
    flags |= kFlagLeftReleased;
}
void CWind::OnRButtonDown(int32_t x, int32_t y) {
    OnCommand(3);
    flags |= kFlagRightHeld;
    rightPressX = x;
    rightPressY = y;
}
void CWind::OnRButtonUp(int32_t, int32_t) {
    flags &= ~kFlagRightHeld;
    flags |= kFlagRightReleased;
}
int CWind::OnNcHitTest() { return DefNcHitTest(); }
int CWind::OnSetCursor() { return DefSetCursor(); }
void CWind::OnKeyDown(int) {}
void CWind::OnKeyUp(int) {}
void CWind::OnCommand(int id) {
    switch (id) {
        case 0: Destroy(); break;
        case 1: Present(1); break;
        case 2: RepaintWindow(); break;
        case 3: BringWindowToTop(); break;
        default: break;
    }
}
int CWind::OnCtlColorEdit() { return 0; }
void CWind::OnTimer() {}
void CWind::OnMouseWheel(int32_t) {}
void CWind::Present(int) {}
void CWind::ClearMouseState() {
    // Unlike ClearInput, this drops kFlagClipped too, but leaves the keys and the click latches.
    flags &= ~(kFlagClipped | kFlagLeftHeld | kFlagRightHeld | kFlagLeftReleased | kFlagRightReleased);
}
void CWind::TrackHover() {
    if (!(flags & kFlagHover)) return;
    flags |= kFlagPointerIn;
    Present(1);
}
int CWind::DefNcHitTest() { return 0; }
int CWind::DefSetCursor() { return 0; }

// ---------------------------------------------------------------------------
// CWindMain

CWindMain::CWindMain() = default;
CWindMain::~CWindMain() = default;

void InitMainWindowObject() {
    CWindMain& w = gMainWindow;
    w.screenWidth = uint32_t(PlatScreenWidth());
    w.screenHeight = uint32_t(PlatScreenHeight());
    w.ClearInput();
    // From here on pumped events reach gMainWindow.
    gWindowProcHook = DispatchWindowMessage;
}

void ResetMainWindowState() {
    RebuildObject(gMainWindow);
    gFullscreen = 0;
    // Clearing these two lets the depth warning and DisableIme act once more.
    gDepthWarningShown = false;
    gImeDisabled = false;
}

void ReleaseMainWindowObject() {
    CWindMain& w = gMainWindow;
    // The hook goes first, so events caused by the teardown no longer reach WindowProc. That is
    // why the window field is set to 0 by hand at the end.
    gWindowProcHook = nullptr;
    if (w.joyPresent) PlatJoystickRelease();
    w.joyPresent = 0;
    w.frame.Free();
    if (w.window) w.CWind::Destroy();
    w.window = 0;
}

int CWindMain::CreateMain(const WindowClass& cls, const char* title, int32_t x, int32_t y, int32_t w, int32_t h,
                          int forcePopup) {
    (void)cls;
    CWind::Destroy();
    uint32_t style;
    int32_t wx = x, wy = y, ww = w, wh = h;
    // A screen 960 wide has no room for the picture plus a frame, so the window goes without one.
    if (PlatScreenWidth() == 960 || forcePopup) {
        style = kPlatWindowTopmost;  // popup, topmost, clip-children
    } else {
        style = kPlatWindowCaption;  // caption, system menu, minimize box
        // Grows the window so the client area keeps the asked size, and shifts it to make up for
        // the frame. With a 30-pixel caption, 960 x 540 at 480, 270 becomes 966 x 576 at 477, 252.
        int32_t c = FrameHeight();
        ww = w + FrameWidth();
        wh = h + c;
        wx = x - 3;
        wy = y - c / 2;
    }
    if (!PlatCreateWindow(title, wx, wy, ww, wh, style)) return -1;
    window = 1;
    HideSystemCursor();

    joyPresent = 0;
    joyId = 0;
    joyWord = 0;
    int devices = PlatJoystickCount();
    // The window already exists, so a missing joystick still counts as success.
    if (devices <= 0) return 0;
    bool absent0 = !PlatJoystickPlugged(0);
    // Device 1 is tried only when device 0 is unplugged and the count is exactly 2.
    if (absent0 && !(devices == 2 && PlatJoystickPlugged(1))) return 0;
    joyPresent = 1;
    joyId = absent0 ? 1 : 0;
    PlatJoystickCapture(joyId);
    return 0;
}

void CWindMain::RequestClose() {
    state |= kStateClosing;
    // Only posts the event; the sound stop and the destruction happen when WindowProc handles it.
    // Without a window just the closing bit is set.
    if (window) PlatPostEvent({PlatMsg::Close, 0, 0, 0});
}

void CWindMain::ClearInput() {
    // joyPrevButtons is left out on purpose of the clearing: a joystick button still down
    // afterwards does not count as a new press.
    flags &= ~(kFlagLeftHeld | kFlagRightHeld | kFlagLeftReleased | kFlagRightReleased);
    state &= ~(kStateLeftLatched | kStateRightLatched);
    fkeys = 0;
    sysKeys = 0;
    dirKeys = 0;
    lastDirKey = 0;
    ResetTouchState();
    wheel = 0;
    joyWord = 0;
    joyHeld = 0;
}

uint32_t CWindMain::PollJoystick() {
    // After a failed read the joystick stays silent until CheckJoystick reads it successfully,
    // which a DeviceChange event triggers.
    if (!joyPresent || (state & kStateJoyError)) return 0;
    int32_t x, y;
    uint32_t buttons;
    if (!PlatJoystickRead(joyId, &x, &y, &buttons)) {
        state |= kStateJoyError;
        return 0;
    }
    uint32_t held = buttons & 0xFFF;
    joyHeld = held;
    // Keeps only buttons that went down since the last poll: previous 0x4 and now 0xC give 0x8.
    // The directions added below are repeated in every poll while the stick is out.
    uint32_t word = held & ~joyPrevButtons;
    joyPrevButtons = held;
    // The stick rests near 32767, and 9000 to each side of it is a dead zone.
    if (x > 41767) word |= 0x8000;
    if (x < 23767) word |= 0x4000;
    if (y > 41767) word |= 0x2000;
    if (y < 23767) word |= 0x1000;
    joyX = x;
    joyY = y;
    return word;
}

int CWindMain::CheckJoystick() {
    if (!joyPresent) return 0;
    int32_t x, y;
    uint32_t buttons;
    if (PlatJoystickRead(joyId, &x, &y, &buttons)) {
        state &= ~kStateJoyError;
        return 1;
    }
    state |= kStateJoyError;
    return 0;
}

void CWindMain::OnPaint(int32_t, int32_t, int32_t, int32_t) {
    // Same centring as in Present: a 1920 x 1080 screen puts the picture at 480, 270.
    if (gFullscreen && screenWidth > 960)
        frame.PaintAt(960, 540, int32_t(screenWidth - 960) / 2, int32_t(screenHeight - 540) / 2);
    else
        frame.Paint(960, 540);
}

void CWindMain::Present(int) {
    if (!window) return;
    if (gFullscreen && screenWidth > 960)
        frame.PresentAt(int32_t(screenWidth - 960) / 2, int32_t(screenHeight - 540) / 2);
    else
        frame.Present();
}

void CWindMain::OnKeyDown(int vk) {
    // Assigned even when it is 0, so a key that is no direction also ends the last direction. Each
    // key lands in one word: directions are tried first, then system keys, then function keys.
    lastDirKey = DirectionKeyBit(vk);
    if (lastDirKey) {
        dirKeys |= lastDirKey;
    } else if (uint16_t s = SystemKeyBit(vk)) {
        sysKeys |= s;
    } else {
        fkeys |= FunctionKeyBit(vk);
    }
}

void CWindMain::OnKeyUp(int vk) {
    // The release of any key ends the last direction, while dirKeys loses only the bit of the
    // released key.
    lastDirKey = 0;
    dirKeys &= uint16_t(~DirectionKeyBit(vk));
    sysKeys &= uint16_t(~SystemKeyBit(vk));
    fkeys &= uint16_t(~FunctionKeyBit(vk));
}

void CWindMain::OnMouseWheel(int32_t delta) {
    // One wheel notch is 120; other deltas leave the count alone.
    if (delta == 120) wheel += 1;
    else if (delta == -120) wheel -= 1;
}

int CWindMain::WindowProc(const PlatEvent& ev) {
    TranslateTouch(ev);
    switch (ev.msg) {
        case PlatMsg::Destroy:
            window = 0;
            gMainWnd = 0;
            // PumpMessages answers this event with -1, which ends the running loops.
            PlatPostEvent({PlatMsg::Quit, 0, 0, 0});
            return 0;
        case PlatMsg::Size:
            // Only sets the bit; the activation events clear it.
            if (ev.a == 1) state |= kStateMinimized;
            return 0;
        case PlatMsg::Activate:
            if (ev.b) state |= kStateMinimized;
            else state &= ~kStateMinimized;
            // Catches a resolution changed while another program was in front.
            if (ev.a != 0 && uint32_t(PlatScreenWidth()) != screenWidth) RefitToDisplay();
            return 0;
        case PlatMsg::Paint:
            OnPaint(0, 0, 960, 540);
            return 0;
        case PlatMsg::Close:
            // Input is blocked and the sound stopped before the window goes away.
            PlatSetWindowEnabled(false);
            StopSlot(0);
            StopBgm();
            CWind::Destroy();
            return 0;
        case PlatMsg::ActivateApp:
            ClearMouseState();
            // Runs on both gaining and losing focus, because releases that happen while another
            // program is in front do not arrive here and keys would seem stuck.
            ClearInput();
            if (ev.a == 0) {
                state &= ~kStateActive;
                PlatCaptureMouse(false);
            } else {
                state |= kStateActive;
                // Activation clears the minimized bit as well, otherwise ShowFrame would go on
                // skipping frames and EndFrame would keep waiting.
                state &= ~kStateMinimized;
                if (PlatDisplayBitsPerPixel() != 8) RepaintWindow();
            }
            return 0;
        case PlatMsg::MouseActivate:
            // A click into the inactive window with a button held neither activates it nor passes on.
            return (flags & (kFlagLeftHeld | kFlagRightHeld)) ? 1 : 0;
        case PlatMsg::DisplayChange:
            RefitToDisplay();
            displayDepth = uint32_t(ev.a);
            if (ev.a == 8 && !gDepthWarningShown) {
                // Set before the box opens, so another display change during the box cannot open a
                // second one.
                gDepthWarningShown = true;
                ErrorBox("%s",
                         "This game cannot be run in 256 colors mode.\nこのゲームは、画面が256色モードでは動作しません。");
                ClearInput();
            }
            return 0;
        case PlatMsg::Command:
            // Command 0 takes the orderly way through a Close event instead of the direct Destroy
            // in OnCommand.
            if (ev.a == 0) RequestClose();
            else if (ev.a != 1000) OnCommand(ev.a);
            return 0;
        case PlatMsg::SysCommandMinimize:
            state |= kStateMinimized;
            return 0;
        case PlatMsg::DeviceChange:
            CheckJoystick();
            return 0;
        case PlatMsg::KeyDown:
            OnKeyDown(ev.a);
            return 0;
        case PlatMsg::KeyUp:
            OnKeyUp(ev.a);
            return 0;
        case PlatMsg::SysKeyDown:
            // Has to precede the F10 line, whose bit it would otherwise wipe.
            ClearInput();
            // Windows reports F10 as a system key, so OnKeyDown does not see it. Bit 9 is what
            // FunctionKeyBit gives for F10.
            if (ev.a == kVkF10) fkeys |= 1u << 9;
            return 0;  // Alt+F4 is swallowed: only the window's close closes the game
        case PlatMsg::SysKeyUp:
            if (ev.a == kVkF10) fkeys &= uint16_t(~(1u << 9));
            return 0;
        case PlatMsg::MouseMove: {
            // A button let go outside the window sends no release here. The first move that
            // reports it as up (bit 1 left, bit 2 right) makes up for that.
            if ((flags & kFlagLeftHeld) && !(ev.c & 1)) OnLButtonUp(ev.a, ev.b);
            if ((flags & kFlagRightHeld) && !(ev.c & 2)) OnRButtonUp(ev.a, ev.b);
            // Only x is kept from going negative; y passes as it is.
            OnMouseMove(ev.a < 0 ? 0 : ev.a, ev.b);
            return 0;
        }
        case PlatMsg::LButtonDown:
            // The first click of a frame keeps its position until UpdateInput takes it. A second
            // one in the same frame changes only leftPressX and leftPressY.
            if (!(state & kStateLeftLatched)) {
                state |= kStateLeftLatched;
                leftClickX = ev.a;
                leftClickY = ev.b;
            }
            OnLButtonDown(ev.a, ev.b);
            return 0;
        case PlatMsg::LButtonUp:
            OnLButtonUp(ev.a, ev.b);
            return 0;
        case PlatMsg::RButtonDown:
            if (!(state & kStateRightLatched)) {
                state |= kStateRightLatched;
                rightClickX = ev.a;
                rightClickY = ev.b;
            }
            OnRButtonDown(ev.a, ev.b);
            return 0;
        case PlatMsg::RButtonUp:
            OnRButtonUp(ev.a, ev.b);
            return 0;
        case PlatMsg::MouseWheel:
            OnMouseWheel(ev.a);
            return 0;
        case PlatMsg::NcButtonDown:
            // A press on the window's frame or caption drops whatever was held in the picture.
            ClearInput();
            return 0;
        case PlatMsg::JoyMove:
            // Replaces the four direction bits and keeps the buttons. UpdateInput overwrites the
            // whole word with its own poll in the next frame.
            joyWord &= ~0xF000u;
            if (ev.a > 49151) joyWord |= 0x8000;
            if (ev.a < 16383) joyWord |= 0x4000;
            if (ev.b > 49151) joyWord |= 0x2000;
            if (ev.b < 16383) joyWord |= 0x1000;
            return 0;
        case PlatMsg::JoyButtonDown:
            joyWord |= uint32_t(ev.a) & 0xFFF;
            return 0;
        case PlatMsg::JoyButtonUp:
            joyWord &= ~(uint32_t(ev.a) & 0xFFF);
            return 0;
        default:
            return 0;
    }
}

void DispatchWindowMessage(const PlatEvent& ev) { gMainWindow.WindowProc(ev); }

// ---------------------------------------------------------------------------
// Display modes

bool IsWideAspect(int32_t width, int32_t height) {
    if (height <= 0) return false;
    // Width as a percentage of height, rounded down: 960 x 540 gives 177 and 1280 x 800 gives 160,
    // both wide, while 1024 x 768 gives 133 and is not.
    int32_t r = width * 100 / height;
    return r >= 157 && r <= 197;
}

void RefitToDisplay() {
    // Updates only the stored size, from which painting, presenting and UpdateInput derive the
    // centring offset.
    gMainWindow.screenWidth = uint32_t(PlatScreenWidth());
    gMainWindow.screenHeight = uint32_t(PlatScreenHeight());
}

int ResizeClientArea(int32_t width, int32_t height) {
    if (!gMainWindow.window) return 0;
    int32_t cw, ch;
    PlatGetClientSize(&cw, &ch);
    if (cw == width && ch == height) return 0;
    int32_t x, y, w, h;
    PlatGetWindowRect(&x, &y, &w, &h);
    // The difference between window and client size is the frame, which the new size keeps. Going
    // from client 960 x 540 in a 966 x 576 window to 1280 x 720 gives 1286 x 756.
    int32_t nw = width + (w - cw), nh = height + (h - ch);
    // Keeps the centre of the window in place, except that the top left corner may not leave the
    // screen.
    int32_t nx = x + w / 2 - nw / 2, ny = y + h / 2 - nh / 2;
    if (nx < 0) nx = 0;
    if (ny < 0) ny = 0;
    PlatSetWindowRect(nx, ny, nw, nh);
    return 0;
}

// Full screen is the desktop's own mode with the picture centred unscaled:
// the display itself is never switched to another resolution.
void SetDisplayMode(bool window, uint8_t fullscreen) {
    if (fullscreen == gFullscreen) return;
    // Without a window the mode is only recorded below.
    bool hasWindow = window && gMainWindow.window;
    if (fullscreen) {
        if (hasWindow) {
            // The picture is not scaled in full screen, and UpdateInput divides the pointer by
            // this value.
            gMainWindow.frame.scale = 1.0f;
            PlatSetWindowStyle(kPlatWindowFullscreen | kPlatWindowTopmost);
        }
    } else if (hasWindow) {
        PlatSetWindowStyle(kPlatWindowCaption);
        int32_t ww = 960 + FrameWidth(), wh = 540 + FrameHeight();
        PlatSetWindowRect((PlatScreenWidth() - 960) / 2, (PlatScreenHeight() - 540) / 2, ww, wh);
    }
    gFullscreen = fullscreen;
    RefitToDisplay();
}

int DisableIme() {
    // Returns 1 only from the call that does the work, 0 from later ones.
    if (gImeDisabled) return 0;
    gImeDisabled = true;
    PlatDisableIme();
    return 1;
}

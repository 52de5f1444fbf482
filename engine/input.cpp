// Input: raw words of the main window turned into the per-frame input state.
#include "engine/input.h"

#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "platform/input.h"

// Builds one consistent input state per frame from what the window messages have gathered in
// gMainWindow. UpdateInput copies the raw key words, settles the pointer position from cursor,
// latched click or tap, maps it to the 960 x 540 picture and then adds the joystick. The finished
// held words go through the auto-repeat gate, which decides whether the repeat words get them this
// frame. The key-bit functions serve the window's key handlers, which fill those raw words.
int (*gAutoRepeatHook)(uint16_t combination, uint16_t buttons) = nullptr;

static int AutoRepeat(uint16_t combination, uint16_t buttons) {
    return gAutoRepeatHook ? gAutoRepeatHook(combination, buttons) : 0;
}

uint16_t DirectionKeyBit(int vk) {
    switch (vk) {
        case kVkInsert: return kDir0;
        case kVkEnd: return kDir1;
        case kVkDown: return kDir2;
        case kVkNext: return kDir3;
        case kVkLeft: return kDir4;
        case kVkRight: return kDir6;
        case kVkHome: return kDir7;
        case kVkUp: return kDir8;
        case kVkPrior: return kDir9;
        default: break;
    }
    // Numpad digit n gives bit n, so numpad 5, which has no case above, gives 0x20.
    if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return uint16_t(1u << (vk - kVkNumpad0));
    return 0;
}

uint16_t SystemKeyBit(int vk) {
    switch (vk) {
        case kVkTab: return kKeyTab;
        case kVkReturn: return kKeyEnter;
        case kVkShift: return kKeyShift;
        case kVkControl: return kKeyCtrl;
        case kVkEscape: return kKeyEsc;
        case kVkSpace: return kKeySpace;
        default: return 0;
    }
}

uint16_t FunctionKeyBit(int vk) {
    if (vk >= kVkF1 && vk <= kVkF12) return uint16_t(1u << (vk - kVkF1));
    return 0;
}

int32_t AsyncKeyWhenActive(int vk) {
    if (!(gMainWindow.state & CWindMain::kStateActive)) return 0;
    return PlatAsyncKeyState(vk);
}

void UpdateInput() {
    CWindMain& w = gMainWindow;
    gHeldKeys = w.sysKeys;
    gHeldDirs = w.dirKeys;
    gLastDir = w.lastDirKey;

    int32_t x = 0, y = 0;
    PlatGetCursorClientPos(&x, &y);

    if (w.flags & CWind::kFlagLeftHeld) gHeldKeys |= kKeyLeft;
    if (w.flags & CWind::kFlagRightHeld) gHeldKeys |= kKeyRight;

    // A button released outside the window, or any button while the window is
    // inactive, never stays held. The asynchronous state reports physical
    // buttons, so a swapped mouse reads the other one.
    int leftVk = gMouseSwapped ? kVkRButton : kVkLButton;
    int rightVk = gMouseSwapped ? kVkLButton : kVkRButton;
    if (AsyncKeyWhenActive(leftVk) == 0) gHeldKeys &= uint16_t(~kKeyLeft);
    if (AsyncKeyWhenActive(rightVk) == 0) gHeldKeys &= uint16_t(~kKeyRight);

    // A click pressed and released between two frames would be lost to the check above. The latch
    // brings it back for one frame, at the place of the click. If both are latched, the left one
    // wins.
    if (w.state & CWindMain::kStateLeftLatched) {
        x = w.leftClickX;
        y = w.leftClickY;
        gHeldKeys |= kKeyLeft;
    } else if (w.state & CWindMain::kStateRightLatched) {
        x = w.rightClickX;
        y = w.rightClickY;
        gHeldKeys |= kKeyRight;
    }

    // A tap overrides cursor and clicks and is used up here, so it counts as a left press for one
    // frame.
    if (gTouchTap || gTouchTap2) {
        x = gTouchX;
        y = gTouchY;
        gHeldKeys |= kKeyLeft;
        gTouchTap = 0;
        gTouchTap2 = 0;
    }

    if (gFullscreen && w.screenWidth > 960) {
        // Undoes the centring done by CWindMain::Present; both must use the same offset. On a 1920
        // x 1080 screen it is 480, 270.
        x -= int32_t(w.screenWidth - 960) / 2;
        y -= int32_t(w.screenHeight - 540) / 2;
    }

    w.state &= ~(CWindMain::kStateLeftLatched | CWindMain::kStateRightLatched);

    float s = w.frame.scale;
    if (s == 0.0f) s = 1.0f;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // The clamp comes before the division, so the result stays inside the picture: at scale 1.5
    // maxX is 1439, and 1439 / 1.5 gives 959.
    int32_t maxX = int32_t(960.0f * s) - 1, maxY = int32_t(540.0f * s) - 1;
    if (x > maxX) x = maxX;
    if (y > maxY) y = maxY;
    gMouseX = int32_t(float(x) / s);
    gMouseY = int32_t(float(y) / s);

    // The returned word has buttons only in the poll where they go down, while joyHeld has them as
    // long as they are held. PollJoystick refreshes joyHeld, so it must run before the tests
    // below.
    uint32_t joy = w.PollJoystick();
    w.joyWord = joy;
    if (joy & 0x1000) gHeldDirs |= kDir8;
    if (joy & 0x2000) gHeldDirs |= kDir2;
    if (joy & 0x8000) gHeldDirs |= kDir6;
    if (joy & 0x4000) gHeldDirs |= kDir4;
    if (joy & (1u << 2)) gHeldKeys |= kKeySpace | kKeyEnter;
    if (joy & (1u << 3)) gHeldKeys |= kKeyEsc;
    if (w.joyHeld & (1u << 6)) gHeldKeys |= kKeyCtrl;
    if (w.joyHeld & (1u << 7)) gHeldKeys |= kKeyShift;

    gRepeatKeys = 0;
    gRepeatDirs = 0;
    if (gHeldKeys == 0 && gHeldDirs == 0) {
        // The gate is called with nothing held too, so it learns of the release.
        AutoRepeat(0, 0);
    } else if (AutoRepeat(uint16_t((gHeldKeys & kKeyLeft) | gHeldDirs), uint16_t(gHeldKeys & 0xC000)) == 0) {
        gRepeatKeys = gHeldKeys;
        gRepeatDirs = gHeldDirs;
    }

    if (gHeldKeys & kKeyLeft) AddTapEffect(gMouseX, gMouseY);

    // gMouseMoved stays 1 while the pointer rests, until a direction passes the gate with the
    // pointer still.
    if (gMouseX != gPrevMouseX || gMouseY != gPrevMouseY) {
        gMouseMoved = 1;
        gPrevMouseX = gMouseX;
        gPrevMouseY = gMouseY;
    } else if (gRepeatDirs) {
        gMouseMoved = 0;
    }
}

void ResetInput() {
    gMainWindow.ClearInput();
    gLastDir = 0;
    gHeldDirs = 0;
    gHeldKeys = 0;
    gRepeatDirs = 0;
    gRepeatKeys = 0;
    gHoveredButton = -1;
    gRangeStartCell = -1;
}

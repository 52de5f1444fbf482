// Input: virtual key codes, the pointer, the keyboard's asynchronous state,
// the mouse-button setting, the input method and the joystick. Events arrive
// through the window's message queue (platform/window.h).
#pragma once

#include <cstdint>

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

// Pointer position in client coordinates, and its capture.
void PlatGetCursorClientPos(int* x, int* y);
void PlatCaptureMouse(bool capture);
void PlatDisableIme();
// The asynchronous state of a key or mouse button (physical buttons):
// non-zero while held.
int PlatAsyncKeyState(int vk);
// The mouse-button swap setting. Returns the previous swapped state.
bool PlatSwapMouseButtons(bool swapped);

// Joystick. Index 0 or 1; positions 0 .. 65535, buttons bit 0 = button 1.
int PlatJoystickCount();
bool PlatJoystickPlugged(int index);
bool PlatJoystickCapture(int index);  // reports changes as Joy* events
void PlatJoystickRelease();
bool PlatJoystickRead(int index, int32_t* x, int32_t* y, uint32_t* buttons);

// Input words: keys, directions, pointer, updated once per frame by
// UpdateInput (engine/input.h) and read everywhere, the pointer included.
#pragma once

#include <cstdint>

// KeyBits
enum : uint16_t {
    kKeyShift = 0x0001,
    kKeySpace = 0x0002,
    kKeyEnter = 0x0004,
    kKeyEsc = 0x0008,
    kKeyTab = 0x0010,
    kKeyCtrl = 0x0020,
    kKeyLeft = 0x4000,   // left mouse button, also a tap
    kKeyRight = 0x8000,  // right mouse button
};

// DirBits: 1 << the keypad digit the key stands for.
enum : uint16_t {
    kDir0 = 0x0001,
    kDir1 = 0x0002,
    kDir2 = 0x0004,  // down
    kDir3 = 0x0008,
    kDir4 = 0x0010,  // left
    kDir5 = 0x0020,
    kDir6 = 0x0040,  // right
    kDir7 = 0x0080,
    kDir8 = 0x0100,  // up
    kDir9 = 0x0200,
};

extern uint16_t gHeldKeys;
extern uint16_t gHeldDirs;
extern uint16_t gRepeatKeys;
extern uint16_t gRepeatDirs;
extern uint16_t gLastDir;
extern int32_t gMouseX;
extern int32_t gMouseY;
extern int32_t gPrevMouseX;
extern int32_t gPrevMouseY;
extern uint8_t gMouseMoved;
extern uint8_t gMouseSwapped;

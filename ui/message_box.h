// The in-screen message box: a wrapped text with OK, OK/CANCEL or YES/NO,
// drawn into the game's own frame and worked with the mouse, the keyboard and
// the right button.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "ui/button.h"

class CMenuGrid;

enum : int32_t {
    kBoxOk = 0,
    kBoxOkCancel = 1,
    kBoxYesNo = 2,
};

// Backgrounds: 0 none, 1 dim, 2 blur, 3 dim and blur.
struct MessageBoxState {
    UiButton buttons[2];
    int32_t mode;
    int32_t firstSound;   // negative: no sound
    int32_t secondSound;
    uint8_t armed;        // 0 until the input that opened the box is released
    int32_t x, y, w, h;   // the box
    CMenuGrid* grid;      // 2 columns x 1 row, local to the call
};
extern MessageBoxState gMessageBoxState;

// 0 first button, 1 second button or cancel (Esc, or the right button except
// in YES/NO), -1 quit. text may be null.
int32_t ShowMessageBox(int32_t yOffset, const char* text, int32_t mode, int32_t background, int32_t firstSound,
                       int32_t secondSound);
void SetupMessageBoxButtons(int32_t twoButtons);
// keyboardChoice 0 none, 1 first, 2 second -> 0, 1 or 2 (the button chosen + 1).
int32_t HandleMessageBoxButtons(const SurfaceView& surface, int32_t keyboardChoice);
int32_t MessageBoxFrame(int32_t frame);
// FrameCallback: the whole frame buffer through fade table 6 (keeps 7/8).
int32_t DimScreenFrame(int32_t frame);

// The choice menu: a vertical menu of up to 16 large text items drawn into the
// game's own frame, worked with the mouse, the keyboard and the right button.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "graphics/surface.h"
#include "ui/button.h"

class CMenuGrid;

enum : int32_t {
    kMenuItemMax = 16,
    kMenuInnerWidth = 428,
};
// The cancel sound that makes a menu impossible to cancel.
constexpr int16_t kMenuNoCancel = -2;

struct ChoiceMenuState {
    UiButton items[kMenuItemMax];
    int16_t confirmSound;  // negative: no sound
    int16_t cancelSound;   // negative: no sound; kMenuNoCancel: the menu cannot be cancelled
    int32_t count;
    RectXYWH box;          // (x, y, 438, count x 58), for the click-outside test
    CMenuGrid* grid;       // 1 column x 16 rows, local to the call
    int32_t innerWidth;
};
extern ChoiceMenuState gChoiceMenuState;
extern int32_t gMenuInputDelay;  // frames at the start during which input is ignored

// 1..count for the chosen item, 0 cancelled, -1 quit; 0 at once without a
// screen copy. Bit i of disabledMask disables item i. A count above 16 is cut to 16.
int32_t ShowChoiceMenu(int32_t xOffset, int32_t yOffset, const char* const* texts, int32_t count, int32_t dim,
                       int16_t confirmSound, int16_t cancelSound, uint32_t disabledMask, int32_t inputDelay);
void EnableMenuItems(int32_t n);
// keyboardChoice 0 none or 1..16 -> 0, or the item chosen + 2.
int32_t HandleMenuButtons(const SurfaceView& surface, int32_t keyboardChoice);
void LayoutChoiceMenu(const SurfaceView& view, int32_t xOffset, int32_t yOffset, const char* const* texts,
                      int32_t count, uint32_t disabledMask);
int32_t ChoiceMenuFrame(int32_t frame);

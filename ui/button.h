// Buttons: rectangles with a state and a highlight callback, updated once a
// frame over an array (hover, press, click), and their highlight callbacks.
#pragma once

#include <cstdint>

#include "engine/base/ui_state.h"
#include "graphics/surface.h"

struct UiButton;
// Draws the highlight of the button's state (nothing for states 0 and 1).
using ButtonDrawFn = void (*)(const SurfaceView& surface, UiButton* button, int32_t frame);

enum : uint8_t {
    kButtonDisabled = 0,
    kButtonNormal = 1,
    kButtonHovered = 2,
    kButtonPressed = 3,  // left button held over it
    kButtonClicked = 4,  // released over it after a press
};

struct UiButton {
    int32_t x, y, w, h;
    ButtonDrawFn draw;
    uint8_t state;
    uint16_t index;  // free for the owner
};

// State of the button list last updated (one list is active at a time).
extern int32_t gButtonFocus;             // hovered or pressed button, -1 none
extern int32_t gButtonHover;             // index last reported to the hover hook, -1 none
extern uint8_t gButtonPress;             // 0 nothing, 3 a press goes on, 4 a click waits to be taken
// gButtonHoverHook and gHoveredButton are in engine/base/ui_state.h.

// The per-frame update; leftHeld is gHeldKeys & 0x4000. Returns the hovered or
// pressed button's index, or -1. The loop stops at that button, so the buttons
// after it are neither tested nor drawn in that frame. A focus left over from
// a longer array counts as no focus.
int32_t UpdateButtons(const SurfaceView& surface, UiButton* buttons, int32_t count, int32_t leftHeld);
// Puts the focused record (unless disabled) back to normal and drops the focus, hover and press.
void ClearButtonFocus(UiButton* buttons);
// Writes state into records first to last inclusive.
void SetButtonsEnabled(UiButton* buttons, int32_t first, int32_t last, uint8_t state);
// The hover hook of the first update of a box or menu: no sound.
void IgnoreButtonHover(UiButton* button, int32_t index);

// Highlight callbacks (called with the frame counter).
void DrawSetButton(const SurfaceView& surface, UiButton* button, int32_t frame);
void DrawMenuItem(const SurfaceView& surface, UiButton* button, int32_t frame);
void DrawMessageBoxButton(const SurfaceView& surface, UiButton* button, int32_t frame);
void DrawHotAreaButton(const SurfaceView& surface, UiButton* button, int32_t frame);
void DrawHotAreaFrame(const SurfaceView& surface, UiButton* button, int32_t frame);
// Cell 6 of the message-box sheet tiled over the button with alpha, scrolling
// right by 2 pixels a frame.
void DrawButtonGlow(const SurfaceView& surface, const UiButton& button, int32_t frame, float alpha);
// Alpha of a pulsing glow: (t' + 2) * step with t = (f mod 32) / 2 and t' the triangle of t.
float PulseAlpha(uint32_t f, float step);

// The clip rectangle (x, y, w, h) cut to the view.
ClipRect ClipToView(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h);

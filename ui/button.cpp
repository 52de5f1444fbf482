// The button update and the highlight callbacks.
#include "ui/button.h"

#include "engine/base/geometry.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "ui/frame_counters.h"

// These three globals carry a button's hover, press and click from one frame to the next.
// UpdateButtons looks for the button under the pointer, starting from the focus, and TakePointer
// moves that button's state on and records it here. A finished click then stays in place until the
// focus is cleared, so the owner of the array has to take it and call ClearButtonFocus. The draw
// callbacks further down only read the state that the update left. As the focus is a bare index,
// it means something only together with the array it was set for.
int32_t gButtonFocus = -1;
int32_t gButtonHover = -1;
uint8_t gButtonPress = 0;

static bool Contains(const UiButton& b) { return PointInRect(gMouseX, gMouseY, RectXYWH{b.x, b.y, b.w, b.h}); }

// A button without a callback is still updated and can be clicked; it just has no highlight.
static void DrawButton(const SurfaceView& surface, UiButton* b) {
    if (b->draw) b->draw(surface, b, int32_t(gFrameCounter));
}

// The pointer is over an enabled button: it takes the focus, and the state
// follows the left button.
static void TakePointer(UiButton* b, int32_t i, int32_t leftHeld) {
    // The hook runs when the index changes, so a resting pointer reports once and not in every
    // frame. It runs before gButtonHover is written and can still see the previous index there.
    if (gButtonHover != i) {
        if (gButtonHoverHook) gButtonHoverHook(b, i);
        gButtonHover = i;
    }
    gButtonFocus = i;
    if (leftHeld) {
        b->state = kButtonPressed;
        // Held gives state and press 3. The first frame with the button up finds the state still
        // at 3 and turns both into 4, the click. A button that was not pressed before becomes
        // hovered instead.
        gButtonPress = 3;
    } else if (b->state >= kButtonPressed) {
        b->state = kButtonClicked;
        gButtonPress = 4;
    } else {
        b->state = kButtonHovered;
    }
}

int32_t UpdateButtons(const SurfaceView& surface, UiButton* buttons, int32_t count, int32_t leftHeld) {
    if (!buttons || count < 1) return -1;
    const bool focusHere = gButtonFocus >= 0 && gButtonFocus < count;
    // A waiting click freezes the list: the pointer is not tested, and the same index is returned
    // in each frame until the press value is reset.
    if (gButtonPress == 4 && focusHere) {
        DrawButton(surface, &buttons[gButtonFocus]);
        return gButtonFocus;
    }
    int32_t result = -1;
    const int32_t start = focusHere ? gButtonFocus : 0;
    // The main loop starts at the focus, so the buttons before it need this pass of their own. It
    // is left out while the left button is held, so that a press dragged across an earlier button
    // stays with the one it began on.
    if (start > 0 && !leftHeld) {
        for (int32_t i = 0; i < start; ++i) {
            UiButton* b = &buttons[i];
            if (b->state != kButtonDisabled && Contains(*b)) {
                TakePointer(b, i, leftHeld);
                DrawButton(surface, b);
                return i;
            }
        }
    }
    // With focus 3 and the pointer gone, button 3 returns to normal and clears the globals, then
    // the search goes on from button 4.
    for (int32_t i = start; i < count; ++i) {
        UiButton* b = &buttons[i];
        if (b->state != kButtonDisabled) {
            if (Contains(*b)) {
                result = i;
                TakePointer(b, i, leftHeld);
            } else {
                b->state = kButtonNormal;
                if (gButtonPress == 3 && leftHeld) {
                    // The index is returned although the state is back to normal, so a caller must
                    // look at the state or gButtonPress to tell this from a hover.
                    result = i;  // the press lives on while the button is held off it
                } else {
                    gButtonPress = 0;
                    gButtonHover = -1;
                    gButtonFocus = -1;
                }
            }
        }
        // Drawn after its state is settled, so the highlight belongs to this frame. Disabled
        // buttons reach their callback too.
        DrawButton(surface, b);
        if (result != -1) return result;
    }
    return -1;
}

// The focus must be an index into this very array, as the array's length is not known here. With
// no focus, the hover and press values are left as they are.
void ClearButtonFocus(UiButton* buttons) {
    if (!buttons || gButtonFocus == -1) return;
    UiButton& b = buttons[gButtonFocus];
    if (b.state != kButtonDisabled) b.state = kButtonNormal;
    gButtonHover = -1;
    gButtonFocus = -1;
    gButtonPress = 0;
}

// Only the records change; the focus, hover and press stay, so drop the focus first if it may lie
// in the range.
void SetButtonsEnabled(UiButton* buttons, int32_t first, int32_t last, uint8_t state) {
    if (!buttons) return;
    for (int32_t i = first; i <= last; ++i) buttons[i].state = state;
}

void IgnoreButtonHover(UiButton*, int32_t) {}

ClipRect ClipToView(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h) {
    ClipRect c;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    ClipRectToClip(ViewClip(view), &c);
    return c;
}

// A cycle of 32 frames: f = 0 gives 2 * step, f = 16 the peak of 10 * step, f = 31 gives 2.5 *
// step. With a step of 0.0425 the alpha runs from 0.085 to 0.425.
float PulseAlpha(uint32_t f, float step) {
    const float t = float(f % 32) / 2.0f;
    const float tt = t < 8.0f ? t : 16.0f - t;
    return (tt + 2.0f) * step;
}

void DrawButtonGlow(const SurfaceView& surface, const UiButton& b, int32_t frame, float alpha) {
    const int32_t cw = gMesBoxSheet.CellWidth(6);
    const int32_t ch = gMesBoxSheet.CellHeight(6);
    if (cw <= 0 || ch <= 0) return;  // nothing to tile (and no step to tile with)
    const ClipRect clip = ClipToView(surface, b.x, b.y, b.w, b.h);
    // Unsigned arithmetic keeps the remainder within 0 to cw - 1 for any frame value. With cw = 64
    // and frame 40 the shift is 80 mod 64 = 16, and the first tile starts 48 pixels left of the
    // button, so no gap opens at its left edge. The clip rectangle cuts what sticks out.
    const int32_t shift = int32_t((2u * uint32_t(frame)) % uint32_t(cw));
    for (int32_t y = b.y; y < b.y + b.h; y += ch)
        for (int32_t x = b.x + shift - cw; x < b.x + b.w; x += cw) gMesBoxSheet.DrawCellAlpha(surface, clip, x, y, 6, alpha);
}

// Moves all four edges inwards, so the size loses twice the inset: 100 wide with inset 1 becomes
// 98.
static void Outline(const SurfaceView& s, const UiButton& b, int32_t inset, int r, int g, int bl, float alpha) {
    BlendRectOutline(s, b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset, r, g, bl, alpha);
}

void DrawSetButton(const SurfaceView& surface, UiButton* b, int32_t frame) {
    if (b->state < kButtonHovered) return;
    const float alpha = b->state == kButtonHovered ? PulseAlpha(uint32_t(frame), 0.0425f) : 0.34f;
    DrawButtonGlow(surface, *b, frame, alpha);
    Outline(surface, *b, 0, 220, 200, 100, 0.9f);
    Outline(surface, *b, 1, 150, 140, 50, 0.9f);
}

void DrawMenuItem(const SurfaceView& surface, UiButton* b, int32_t frame) {
    if (b->state < kButtonHovered) return;
    // Halving the frame stretches the pulse to 64 frames, while the glow below still scrolls at
    // full speed.
    const float alpha = b->state == kButtonHovered ? PulseAlpha(uint32_t(frame) / 2, 0.055f) : 0.44f;
    DrawButtonGlow(surface, *b, frame, alpha);
    Outline(surface, *b, 0, 200, 210, 138, 0.9f);
    Outline(surface, *b, 1, 180, 200, 100, 0.5f);
}

// A blended rectangle grown by 2 on every side, then a two-line frame.
static void GlowAndFrame(const SurfaceView& s, const UiButton& b, int r, int g, int bl, float alpha,
                         uint16_t frameColour) {
    const ClipRect& clip = ViewClip(s);
    BlendRectClipped(s, clip, b.x - 2, b.y - 2, b.w + 4, b.h + 4, r, g, bl, alpha);
    DrawClippedRectOutline(s, clip, b.x, b.y, b.w, b.h, frameColour);
    DrawClippedRectOutline(s, clip, b.x + 1, b.y + 1, b.w - 2, b.h - 2, frameColour);
}

void DrawMessageBoxButton(const SurfaceView& surface, UiButton* b, int32_t frame) {
    if (b->state < kButtonHovered) return;
    const float alpha = b->state == kButtonHovered ? PulseAlpha(uint32_t(frame), 0.0425f) : 0.34f;
    GlowAndFrame(surface, *b, 136, 248, 0, alpha, 0x5F60);
}

void DrawHotAreaButton(const SurfaceView& surface, UiButton* b, int32_t) {
    if (b->state < kButtonHovered) return;
    // The hover alpha comes from the shared blink counter and not from the frame, so everything
    // that uses the counter blinks in step.
    const float alpha = b->state == kButtonHovered ? gBlinkCounters.alpha : 0.14f;
    GlowAndFrame(surface, *b, 128, 216, 24, alpha, 0x5760);
}

// The frame alone, without a fill; hovered, pressed and clicked look the same.
void DrawHotAreaFrame(const SurfaceView& surface, UiButton* b, int32_t) {
    if (b->state < kButtonHovered) return;
    DrawClippedRectOutline(surface, ViewClip(surface), b->x, b->y, b->w, b->h, 0x5760);
}

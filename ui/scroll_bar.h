// The vertical scroll bar of the table view: a thumb over a list of count
// rows, page rows at a time, dragged or paged with the mouse.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

class CScrollBar {
public:
    // The bar's rectangle (always 16 wide), rows per page and rows: position 0, not dragging.
    void Init(int32_t x, int32_t y, int32_t unused, int32_t h, uint16_t page, int32_t count);
    void SetColors(uint16_t c1, uint16_t c2, uint16_t c3);
    // Moves the first visible row by delta within 0 .. max(0, count - page): 1 when it changed.
    int32_t ScrollBy(int32_t delta);
    int32_t ScrollPages(int32_t n);
    // 0 nothing, 1 thumb held, 2 paged up, 3 paged down.
    int32_t UpdateMouse(int32_t leftHeld);
    // 0 outside, 1 thumb (the drag starts there), 2 above the thumb, 3 below.
    int32_t HitTest(int32_t px, int32_t py);
    // The position for the dragged thumb at pointer y.
    int32_t PositionFromY(int32_t py) const;
    // Thumb top and height (at least 6); an empty list fills the bar.
    void GetThumb(int32_t* ty, int32_t* th) const;
    // The thumb (nothing for an empty list).
    void Draw(const SurfaceView& surface) const;

    int32_t x = 0, y = 0, w = 16, h = 0;
    uint16_t page = 0;
    uint8_t dragging = 0;
    int32_t dragX = 0, dragY = 0;
    int32_t grab = 0;  // pointer y minus the thumb's top when the drag started
    uint16_t colour1 = 0x7FFF;  // top-left bevel
    uint16_t colour2 = 0x4325;  // fill
    uint16_t colour3 = 0;       // outer edge
    int32_t count = 0;
    int32_t position = 0;
};

// Gauges.
#include "ui/gauges.h"

#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "ui/button.h"

// Turns a value and its maximum into a width in pixels, either by filling two adjoining rectangles
// or by narrowing the clip around a sprite cell.
void DrawBarGauge(const SurfaceView& s, const RectXYWH& r, int32_t value, int32_t max, int32_t colour) {
    if (max <= 0) return;
    // The product is 64-bit, so a large value cannot overflow before the division; w = 120 with 45
    // of 60 fills 90 and leaves 30.
    const int32_t filled = int32_t(int64_t(r.w) * value / max);
    if (filled < r.w) FillRectClipped(s, gFieldClip, r.x + filled, r.y, r.w - filled, r.h, 0x0400);
    if (colour >= 0) FillRectClipped(s, gFieldClip, r.x, r.y, filled, r.h, uint16_t(colour));
}

void DrawSpriteGauge(const SurfaceView& s, int32_t value, int32_t max) {
    if (max <= 0) return;
    const int32_t v = value < 0 ? 0 : (value > max ? max : value);
    const int32_t cw = gMainSheet.CellWidth(15), ch = gMainSheet.CellHeight(15);
    int32_t width = int32_t(int64_t(cw) * v / max);
    // A cell 100 wide at 1 of 500 rounds down to 0, so it is raised to one pixel.
    if (width == 0 && v >= 1) width = 1;
    const ClipRect clip = ClipToView(s, 578, 43, width, ch);
    gMainSheet.DrawCell(s, clip, 578, 43, 15);
}

void DrawHudGauge(const SurfaceView& s, int32_t value, int32_t max) { DrawSpriteGauge(s, value, max); }

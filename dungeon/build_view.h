// The build view: the picture of the build phase with its tool preview,
// cursor read-out and toolbar tooltips, the area tool over a dragged
// rectangle, the trap direction picker and the mapping of screen pixels to
// cells. (Setting and removing a cell's trap are terrain edits, grid.h.)
#pragma once

#include <cstdint>

struct SurfaceView;

// A dragged rectangle after clamping: the walk runs from the anchor toward
// the end, stepping by (stepX, stepY), and stops before the end row and the
// end column, so an anchor and end in one row or column cover nothing.
struct ToolRect {
    int32_t anchorX, anchorY;
    int32_t endX, endY;
    int32_t stepX, stepY;
};

ToolRect ClampToolRect(int32_t anchorX, int32_t anchorY, int32_t endX, int32_t endY);
// Calls fn(x, y) for every cell the rectangle covers, in walk order. The one
// walk of both the preview and the edit.
template <class Fn>
void ForEachToolRectCell(const ToolRect& r, Fn&& fn) {
    for (int32_t y = r.anchorY; y != r.endY; y += r.stepY)
        for (int32_t x = r.anchorX; x != r.endX; x += r.stepX)
            if (!fn(x, y)) return;
}

// 0 with the cell under the pixel, -1 when it lies outside the grid.
int32_t ScreenToCell(int32_t px, int32_t py, int32_t* x, int32_t* y);
// The caller has taken SaveUndoSlot(0). 0, or -1 to quit.
int32_t ApplyToolToRect(int32_t anchorX, int32_t anchorY, int32_t endX, int32_t endY, int32_t tool);
// 0 with direction 0, 2, 4 or 6 (-1 when the player cancelled), or -1 to quit.
int32_t PickTrapDirection(int32_t tool, int32_t x, int32_t y, int32_t* direction);
int32_t PickTrapDirectionFrame(int32_t frame);

void DrawBuildMode(const SurfaceView& surface);
void DrawBuildTitleBar(const SurfaceView& surface);
void DrawPaletteTooltip(const SurfaceView& surface, int32_t button);
extern int32_t gTooltipButton;  // the button whose tooltip text is formatted, -1 none
void DrawToolPreview(const SurfaceView& surface, int32_t px, int32_t py, int32_t tool);
void DrawToolRect(const SurfaceView& surface);
void DrawDepthGauge(const SurfaceView& surface);

// Rectangles and geometry: the clip rectangle of every draw, the plain
// rectangle, point tests, clipping and steps toward a point.
#pragma once

#include <cstdint>

// Visible area: x <= px < x + width, y <= py < y + height.
struct ClipRect {
    uintptr_t unused = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct RectXYWH {
    int32_t x, y, w, h;
};

void StepToward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t d, int32_t* outX, int32_t* outY);
float AngleTo(float x0, float y0, float x1, float y1);
bool PointInRect(int32_t x, int32_t y, const RectXYWH& r);
bool PointInFieldClip(int32_t x, int32_t y);
bool PointInClipRect(int32_t x, int32_t y, const ClipRect& c);
int32_t ClipRectTo(const RectXYWH& clip, RectXYWH* rect, int mode);
int32_t ClipRectToClip(const ClipRect& clip, ClipRect* rect);

// Rectangles and geometry.
#include "engine/base/geometry.h"

#include <cmath>
#include <cstdlib>

// Geometry for steps, angles, hit tests and clipping. ClipRectTo does the real clipping and
// ClipRectToClip adapts it to the other rectangle type. The point tests differ at the edges:
// PointInRect leaves out the right and bottom ones, PointInClipRect includes them.
void StepToward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t d, int32_t* outX, int32_t* outY) {
    int32_t dx = x1 - x0, dy = y1 - y0;
    // The longer axis moves by exactly d, even past the target, and the other in proportion: from
    // (0, 0) to (3, 10) with d = 5 gives (1, 5).
    if (std::abs(dx) <= std::abs(dy)) {
        int32_t s = dy >= 0 ? d : -d;
        *outY = y0 + s;
        *outX = dy == 0 ? x0 : x0 + int32_t((int64_t(s) * dx) / dy);
    } else {
        int32_t s = dx >= 0 ? d : -d;
        *outX = x0 + s;
        *outY = y0 + int32_t((int64_t(s) * dy) / dx);
    }
}

float AngleTo(float x0, float y0, float x1, float y1) {
    const float kPi = 3.14159265358979f;
    float dx = x1 - x0, dy = y1 - y0;
    if (dx == 0.0f) return dy < 0.0f ? kPi : 0.0f;
    if (dy == 0.0f) return dx < 0.0f ? kPi / 2.0f : kPi * 1.5f;
    float a = acosf(dx / hypotf(dx, fabsf(dy)));
    if (dy < 0.0f) a = 2.0f * kPi - a;
    // Turns the angle so that 0 points along +y, as in the special cases above: dx = dy = 1 gives
    // pi/4 - pi/2, wrapped to 7pi/4.
    a -= kPi / 2.0f;
    if (a < 0.0f) a += 2.0f * kPi;
    return a;
}

bool PointInRect(int32_t x, int32_t y, const RectXYWH& r) {
    return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h;
}

bool PointInFieldClip(int32_t x, int32_t y) { return PointInRect(x, y, {32, 60, 896, 480}); }

bool PointInClipRect(int32_t x, int32_t y, const ClipRect& c) {
    return c.x <= x && x <= c.x + c.width && c.y <= y && y <= c.y + c.height;
}

int32_t ClipRectTo(const RectXYWH& clip, RectXYWH* r, int mode) {
    int32_t clipRight = clip.x + clip.w, clipBottom = clip.y + clip.h;
    if (mode == 1) {
        // Mode 1 moves the rectangle inside before cutting it. Left and top come last, so one
        // larger than the clip ends at the clip's corner.
        if (r->x + r->w > clipRight) r->x -= (r->x + r->w) - clipRight;
        if (r->y + r->h > clipBottom) r->y -= (r->y + r->h) - clipBottom;
        if (r->x < clip.x) r->x = clip.x;
        if (r->y < clip.y) r->y = clip.y;
        if (r->w > clip.w) r->w = clip.w;
        if (r->h > clip.h) r->h = clip.h;
        return 0;
    }
    int32_t right = r->x + r->w, bottom = r->y + r->h;
    if (right > clip.x && bottom > clip.y && r->x < clipRight && r->y < clipBottom) {
        int32_t width = r->w;
        if (right > clipRight) r->w -= right - clipRight;
        if (bottom > clipBottom) r->h -= bottom - clipBottom;
        int32_t cutLeft = 0, cutTop = 0;
        if (r->x < clip.x) {
            cutLeft = clip.x - r->x;
            r->x = clip.x;
            r->w -= cutLeft;
        }
        if (r->y < clip.y) {
            cutTop = clip.y - r->y;
            r->y = clip.y;
            r->h -= cutTop;
        }
        // Offset of the first visible cell in rows of the uncut width. With clip (0, 0, 100, 100)
        // and r (-5, -3, 20, 10) it is 3 * 20 + 5 = 65.
        return cutTop * width + cutLeft;
    }
    r->x = r->x < clip.x ? clip.x : (r->x < clipRight - 1 ? r->x : clipRight - 1);
    r->y = r->y < clip.y ? clip.y : (r->y < clipBottom - 1 ? r->y : clipBottom - 1);
    r->w = 0;
    r->h = 0;
    return 0;
}

int32_t ClipRectToClip(const ClipRect& clip, ClipRect* rect) {
    RectXYWH c{clip.x, clip.y, clip.width, clip.height};
    RectXYWH r{rect->x, rect->y, rect->width, rect->height};
    // The offset is dropped here; callers get only the cut rectangle.
    ClipRectTo(c, &r, 0);
    rect->x = r.x;
    rect->y = r.y;
    rect->width = r.w;
    rect->height = r.h;
    return 0;
}

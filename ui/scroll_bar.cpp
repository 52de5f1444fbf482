// The scroll bar.
#include "ui/scroll_bar.h"

#include "engine/base/geometry.h"
#include "engine/input.h"
#include "graphics/rect.h"

// Keeps a scroll position within a list and converts between it and the thumb's pixels. Init must
// come first, as it sets the rectangle and counts the other methods divide by and clamp to.
// UpdateMouse is called repeatedly with the button state: a hit on the thumb starts a drag that
// lasts until the button is up, and a hit beside it scrolls by a page.
void CScrollBar::Init(int32_t bx, int32_t by, int32_t, int32_t bh, uint16_t rowsPerPage, int32_t rows) {
    x = bx;
    y = by;
    w = 16;
    h = bh;
    page = rowsPerPage;
    count = rows;
    position = 0;
    dragging = 0;
}

void CScrollBar::SetColors(uint16_t c1, uint16_t c2, uint16_t c3) {
    colour1 = c1;
    colour2 = c2;
    colour3 = c3;
}

int32_t CScrollBar::ScrollBy(int32_t delta) {
    const int32_t old = position;
    int64_t p = int64_t(position) + delta;
    if (p > int64_t(count) - page) p = int64_t(count) - page;
    // The lower limit comes last so that a list shorter than a page ends at 0: 5 rows with a page
    // of 10 give -5 first.
    if (p < 0) p = 0;
    position = int32_t(p);
    return position != old ? 1 : 0;
}

int32_t CScrollBar::ScrollPages(int32_t n) { return ScrollBy(int32_t(page) * n); }

void CScrollBar::GetThumb(int32_t* ty, int32_t* th) const {
    int32_t top = y, length = h;
    if (count > 0) {  // an empty list has no proportions: the thumb fills the bar
        top = y + int32_t(int64_t(h) * position / count);
        // The thumb's share of the bar is page / count: with h 200, count 50, page 10 and position
        // 20 it starts 80 below y and is 40 long.
        if (count > page)
            length = h - int32_t(int64_t(h) * (count - page) / count);
        else
            length = h - int32_t(int64_t(h) * position / count);
    }
    if (length < 6) length = 6;
    *ty = top;
    *th = length;
}

int32_t CScrollBar::HitTest(int32_t px, int32_t py) {
    if (!PointInRect(px, py, RectXYWH{x, y, w, h})) return 0;
    int32_t ty, th;
    GetThumb(&ty, &th);
    if (py < ty) return 2;
    if (py > ty + th) return 3;
    dragX = px;
    dragY = py;
    // Remembers where the thumb was gripped; without it the thumb's top would jump to the pointer.
    grab = py - ty;
    return 1;
}

int32_t CScrollBar::PositionFromY(int32_t py) const {
    if (count == 0 || !dragging || h <= 0) return 0;
    int32_t yc = py;
    if (yc < y) yc = y;
    if (yc > y + h - 1) yc = y + h - 1;
    // Reverses GetThumb, with the 1 making up for its rounding down. With h 100 and count 30,
    // position 10 puts the top at 33; 33 * 30 / 100 would give 9, while 34 gives 10.
    int64_t p = int64_t(yc - grab - y + 1) * count / h;
    if (p > int64_t(count) - page) p = int64_t(count) - page;
    if (p < 0) p = 0;
    return int32_t(p);
}

int32_t CScrollBar::UpdateMouse(int32_t held) {
    if (!held) {
        dragging = 0;
        return 0;
    }
    // Tested before any hit test, so a drag goes on when the pointer leaves the bar.
    if (dragging) {
        position = PositionFromY(gMouseY);
        return 1;
    }
    switch (HitTest(gMouseX, gMouseY)) {
        case 1:
            dragging = 1;
            return 1;
        case 2:
            ScrollPages(-1);
            return 2;
        case 3:
            ScrollPages(1);
            return 3;
        default:
            return 0;
    }
}

void CScrollBar::Draw(const SurfaceView& s) const {
    if (count == 0) return;
    int32_t ty, th;
    GetThumb(&ty, &th);
    const ClipRect& clip = ViewClip(s);
    DrawClippedRectOutline(s, clip, x, ty, w, th, colour3);
    DrawClippedRectOutline(s, clip, x, ty, w - 1, th - 1, colour1);
    if (!dragging) {
        FillRectClipped(s, clip, x + 1, ty + 1, w - 2, th - 2, colour2);
    } else {
        DrawClippedRectOutline(s, clip, x + 1, ty + 1, w - 2, th - 2, colour3);
        DrawClippedRectOutline(s, clip, x + 2, ty + 2, w - 4, th - 4, colour1);
        FillRectClipped(s, clip, x + 2, ty + 2, w - 5, th - 5, colour2);
    }
}

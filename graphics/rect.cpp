// Rectangle operations on 16-bit views.
#include "graphics/rect.h"

#include "engine/base/geometry.h"
#include "graphics/blend_lut.h"

namespace {

// The part of a rectangle an unclipped operation covers: the rows above row 0
// are dropped (the rectangle starts there), and nothing outside the view is
// ever touched. `phase` is the column parity of the first covered column,
// counted from the rectangle's x, for the halftone checkerboard.
struct Span {
    int32_t x0, x1, y0, y1;  // covered columns and rows, half-open
    // Halftone rows are counted from here, so the pattern restarts at the first row left after the
    // cut.
    int32_t top;             // first row of the rectangle after the cut
    int32_t phase;
};

// The pitch serves as the view's width. Rows cut at the top shorten the rectangle itself, so y -3
// with h 10 becomes y 0 with h 7, while columns cut at the left are remembered in phase. False
// means there is nothing to draw, and the span may then be only partly set.
bool Cover(const SurfaceView& v, int32_t x, int32_t y, int32_t w, int32_t h, Span* s) {
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (w <= 0 || h <= 0) return false;
    s->top = y;
    s->x0 = x < 0 ? 0 : x;
    s->x1 = x + w > v.pitch ? v.pitch : x + w;
    s->y0 = y;
    s->y1 = y + h > v.height ? v.height : y + h;
    // With x -3 the first covered column is 0, the rectangle's own column 3, so phase is 1 and the
    // checkerboard stays tied to the rectangle's left edge.
    s->phase = (s->x0 - x) & 1;
    // A rectangle wholly beside or below the view gives an empty range and ends here.
    return s->x0 < s->x1 && s->y0 < s->y1;
}

uint16_t* Row(const SurfaceView& v, int32_t y) { return v.Pixels16() + intptr_t(y) * v.pitch; }

// Alpha is the colour's share, so the pixel keeps the rest in 256ths: 1.0 gives 0, 0.25 gives 192
// and 0.0 gives 256.
int PixelWeight(float alpha) { return int((1.0f - alpha) * 256.0f); }

void PutIfInside(const SurfaceView& v, int32_t px, int32_t py, uint16_t c) {
    if (px >= 0 && px < v.pitch && py >= 0 && py < v.height) Row(v, py)[px] = c;
}

template <class Op>
void ApplyIfInside(const SurfaceView& v, int32_t px, int32_t py, const Op& op) {
    if (px >= 0 && px < v.pitch && py >= 0 && py < v.height) {
        uint16_t* p = Row(v, py) + px;
        *p = op(*p);
    }
}

// The one-pixel frame, visiting the pixels in the order of BlendRectOutline:
// the top row, the bottom row, then the two side pixels of every row between.
template <class Op>
void ForOutline(const SurfaceView& v, int32_t x, int32_t y, int32_t w, int32_t h, const Op& op) {
    // The top edge moves down with the cut: for y -3 it is drawn along row 0 and not dropped.
    if (y < 0) {
        h += y;
        y = 0;
    }
    // Without this, a rectangle of height 0 would still draw rows y and y - 1.
    if (w <= 0 || h <= 0) return;
    for (int32_t i = 0; i < w; ++i) ApplyIfInside(v, x + i, y, op);
    for (int32_t i = 0; i < w; ++i) ApplyIfInside(v, x + i, y + h - 1, op);
    // The corners belong to the top and bottom rows. Leaving them out here makes a blend touch
    // each corner once when the rectangle is at least two pixels wide and high. With y 10 and h 5
    // the side rows are 11 to 13.
    for (int32_t r = y + 1; r < y + h - 1; ++r) {
        ApplyIfInside(v, x, r, op);
        ApplyIfInside(v, x + w - 1, r, op);
    }
}

ClipRect Cut(const ClipRect& clip, int32_t x, int32_t y, int32_t w, int32_t h) {
    ClipRect r;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    ClipRectToClip(clip, &r);
    return r;
}

}  // namespace

void FillRect(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    Span s;
    if (!Cover(view, x, y, w, h, &s)) return;
    for (int32_t r = s.y0; r < s.y1; ++r) {
        uint16_t* p = Row(view, r);
        for (int32_t c = s.x0; c < s.x1; ++c) p[c] = colour;
    }
}

void FillRectClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                     uint16_t colour) {
    ClipRect r = Cut(clip, x, y, w, h);
    // FillRect turns away a cut that left no width or height, so the result needs no test here.
    FillRect(view, r.x, r.y, r.width, r.height, colour);
}

void DrawRectOutline(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    ForOutline(view, x, y, w, h, [colour](uint16_t) { return colour; });
}

void DrawClippedRectOutline(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w,
                            int32_t h, uint16_t colour) {
    ClipRect r = Cut(clip, x, y, w, h);
    DrawRectOutline(view, r.x, r.y, r.width, r.height, colour);
}

// Edges outside the clip are left out and not moved to its border. With x 0, w 100 and a clip from
// 20 to 60, neither side is drawn, while DrawClippedRectOutline would put sides at columns 20 and
// 59.
void DrawRectOutlineClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w,
                            int32_t h, uint16_t colour) {
    const int32_t right = x + w, bottom = y + h;
    const int32_t cr = clip.x + clip.width, cb = clip.y + clip.height;
    if (clip.x <= x && cr >= right && clip.y <= y && cb >= bottom) {
        DrawRectOutline(view, x, y, w, h, colour);
        return;
    }
    // Once this has passed, the rectangle and the clip overlap, so each edge below needs just one
    // comparison: the top row is already known to be above cb and the bottom row not above clip.y.
    if (w <= 0 || h <= 0 || right <= clip.x || bottom <= clip.y || x >= cr || y >= cb) return;
    // The overlap limits how far each edge runs; whether an edge is drawn at all depends on the
    // uncut rectangle.
    const int32_t x0 = clip.x > x ? clip.x : x, x1 = right < cr ? right : cr;
    const int32_t y0 = clip.y > y ? clip.y : y, y1 = bottom < cb ? bottom : cb;
    if (clip.y <= y)
        for (int32_t c = x0; c < x1; ++c) PutIfInside(view, c, y, colour);
    if (cb >= bottom)
        for (int32_t c = x0; c < x1; ++c) PutIfInside(view, c, bottom - 1, colour);
    if (clip.x <= x)
        for (int32_t r = y0; r < y1; ++r) PutIfInside(view, x, r, colour);
    if (cr >= right)
        for (int32_t r = y0; r < y1; ++r) PutIfInside(view, right - 1, r, colour);
}

void BlendRect(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, int r, int g, int b,
               float alpha) {
    Span s;
    if (!Cover(view, x, y, w, h, &s)) return;
    // Built after the cover test, so a rectangle that draws nothing costs no table.
    const BlendLut lut(r, g, b, PixelWeight(alpha));
    for (int32_t row = s.y0; row < s.y1; ++row) {
        uint16_t* p = Row(view, row);
        for (int32_t c = s.x0; c < s.x1; ++c) p[c] = lut(p[c]);
    }
}

void BlendRectClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                      int r, int g, int b, float alpha) {
    ClipRect c = Cut(clip, x, y, w, h);
    BlendRect(view, c.x, c.y, c.width, c.height, r, g, b, alpha);
}

void BlendRectHalftone(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, int r, int g, int b,
                       float alpha) {
    Span s;
    if (!Cover(view, x, y, w, h, &s)) return;
    const BlendLut lut(r, g, b, PixelWeight(alpha));
    for (int32_t row = s.y0; row < s.y1; ++row) {
        uint16_t* p = Row(view, row);
        // With x -3, phase is 1: the first row starts at column 1, the rectangle's column 4, and
        // the next at column 0, its column 3. Even rows thus keep even columns of the rectangle
        // and odd rows odd ones.
        const int32_t start = s.x0 + (((row - s.top) ^ s.phase) & 1);
        for (int32_t c = start; c < s.x1; c += 2) p[c] = lut(p[c]);
    }
}

void BlendRectOutline(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, int r, int g, int b,
                      float alpha) {
    const BlendLut lut(r, g, b, PixelWeight(alpha));
    // ForOutline passes each pixel's present value to the op, so the blend table can be handed
    // over directly.
    ForOutline(view, x, y, w, h, lut);
}

void RecolorRect(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, const RecolorTable& table) {
    Span s;
    if (!Cover(view, x, y, w, h, &s)) return;
    for (int32_t r = s.y0; r < s.y1; ++r) {
        uint16_t* p = Row(view, r);
        // The pixel's 16-bit value is the table index and the result replaces it, so a second pass
        // recolours what the first one left.
        for (int32_t c = s.x0; c < s.x1; ++c) p[c] = table[p[c]];
    }
}

void RecolorRectClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                        const RecolorTable& table) {
    ClipRect c = Cut(clip, x, y, w, h);
    RecolorRect(view, c.x, c.y, c.width, c.height, table);
}

void RecolorRectHalftone(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h,
                         const RecolorTable& table) {
    Span s;
    if (!Cover(view, x, y, w, h, &s)) return;
    for (int32_t r = s.y0; r < s.y1; ++r) {
        uint16_t* p = Row(view, r);
        // Same parity rule as BlendRectHalftone, so for equal rectangles both touch the same
        // pixels.
        const int32_t start = s.x0 + (((r - s.top) ^ s.phase) & 1);
        for (int32_t c = start; c < s.x1; c += 2) p[c] = table[p[c]];
    }
}

// Panels and banners.
#include "ui/panels.h"

#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "ui/button.h"

namespace {

// Draws framed boxes for a 960 x 540 screen in layers of blended fills, outlines, sheet cells and
// a drop shadow, so the order of the calls decides what covers what. A caption box measures its
// text and passes the size to the centred panel, which works out the position and calls the
// general panel. The notice panel and the waiting banner lay their own backgrounds but take their
// ornaments from the same sheet.
void BlendOutline(const SurfaceView& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c, float alpha) {
    BlendRectOutline(s, x, y, w, h, Red8(c), Green8(c), Blue8(c), alpha);
}

// Tiles a cell over the clip rectangle from (x0, y0) on; nothing for a cell
// without pixels, which has no size to step by.
void TileCell(const SurfaceView& s, const ClipRect& clip, int32_t cell, int32_t x0, int32_t x1, int32_t y0,
              int32_t y1) {
    const int32_t cw = gMesBoxSheet.CellWidth(cell), ch = gMesBoxSheet.CellHeight(cell);
    if (cw <= 0 || ch <= 0) return;
    // x1 and y1 only limit where a tile may start; the last tiles can reach past them, and clip
    // cuts them off.
    for (int32_t y = y0; y < y1; y += ch)
        for (int32_t x = x0; x < x1; x += cw) gMesBoxSheet.DrawCell(s, clip, x, y, cell);
}

}  // namespace

void DrawDropShadow(const SurfaceView& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t d) {
    if (x + w + d - 1 > s.pitch || y + h + d - 1 > s.height) return;
    // The four strips meet without overlapping, so no pixel goes through a fade table twice. For w
    // 100, h 50, d 4 at (0, 0) the inner band covers x 100 to 102 and y 50 to 52, and the outer
    // line is column 103 and row 53.
    RecolorRect(s, x + w, y + d, d - 1, h - d, gFadeTables[4]);
    RecolorRect(s, x + d, y + h, w - 1, d - 1, gFadeTables[4]);
    RecolorRect(s, x + w + d - 1, y + d, 1, h - 1, gFadeTables[5]);
    RecolorRect(s, x + d, y + h + d - 1, w, 1, gFadeTables[5]);
}

void DrawPanel(const SurfaceView& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t outline, uint16_t fill,
               int32_t clip) {
    // A negative coordinate turns into a huge unsigned value, so one comparison rejects both
    // sides.
    if (uint32_t(x) >= 960 || uint32_t(y) >= 540) return;
    if (clip) {
        if (x + w > 960) w = 960 - x;
        if (y + h > 540) h = 540 - y;
    }
    const ClipRect& view = ViewClip(s);
    BlendRectClipped(s, view, x, y, w, h, Red8(fill), Green8(fill), Blue8(fill), 0.8f);
    BlendRectHalftone(s, x, y, w, h, Red8(0x0C22), Green8(0x0C22), Blue8(0x0C22), 0.1f);
    BlendOutline(s, x, y, w, h, outline, 0.8f);
    BlendOutline(s, x + 1, y + 1, w - 2, h - 2, outline, 0.8f);
    BlendOutline(s, x + 2, y + 2, w - 4, h - 4, 0x0440, 0.4f);
    DrawClippedRectOutline(s, view, x - 1, y - 1, w + 2, h + 2, 0x0440);
    DrawDropShadow(s, x, y, w, h, 4);
    gMesBoxSheet.DrawCell(s, view, x - 2, y - 2, 7);
    gMesBoxSheet.DrawCell(s, view, x + w - 14, y - 2, 8);
    gMesBoxSheet.DrawCell(s, view, x - 2, y + h - 13, 9);
    gMesBoxSheet.DrawCell(s, view, x + w - 14, y + h - 13, 10);
}

void DrawCenteredPanel(const SurfaceView& s, int32_t xOffset, int32_t yOffset, int32_t w, int32_t h,
                       const char* caption, int32_t, uint16_t outline, uint16_t fill) {
    const int32_t x = xOffset + (960 - w) / 2;
    const int32_t y = yOffset + (540 - h) / 2;
    // Repeats DrawPanel's own test so that no caption appears without its panel. A width of 1000
    // with no offset gives x = -20 and draws nothing.
    if (uint32_t(x) >= 960 || uint32_t(y) >= 540) return;
    DrawPanel(s, x, y, w, h, outline, fill, 1);
    if (caption) gFonts[0].DrawTextBlock(s, ViewClip(s), x + w / 2, y + 7, caption, 1, 21, 0);
}

void DrawCaptionBox(const SurfaceView& s, int32_t xOffset, int32_t yOffset, const char* text, int32_t,
                    uint16_t outline) {
    int32_t lines = 0;
    const int32_t widest = gFonts[0].MeasureTextBlock(text, &lines);
    // The 21 must match the line step DrawCenteredPanel gives the caption. Two lines, 100 pixels
    // at the widest, make a box of 128 x 52.
    DrawCenteredPanel(s, xOffset, yOffset, widest + 28, lines * 21 + 10, text, 0, outline, 0x1041);
}

void DrawNoticePanel(const SurfaceView& s) {
    const ClipRect clip = ClipToView(s, 230, 228, 500, 84);
    TileCell(s, clip, 14, 230, 730, 228, 312);
    const int32_t edge = gMesBoxSheet.CellWidth(15);
    TileCell(s, clip, 15, 230, 231, 228, 312);
    // The x range is one pixel long, so it holds a single column of tiles, placed to end at x =
    // 730.
    TileCell(s, clip, 15, 730 - edge, 731 - edge, 228, 312);
    RecolorRectClipped(s, ViewClip(s), 230, 311, 500, 1, gFadeTables[3]);
    BlendRectClipped(s, ViewClip(s), 230, 228, 500, 1, 176, 144, 200, 0.28f);
    DrawDropShadow(s, 230, 228, 500, 84, 3);
}

void DrawWaitingBanner(const SurfaceView& s, int32_t h, const char* text) {
    const int32_t top = (540 - h) / 2;
    RecolorRect(s, 0, top, 960, h, gFadeTables[2]);
    RecolorRectHalftone(s, 0, top, 960, h, gFadeTables[6]);
    for (int32_t bx = -8; bx < 960; bx += 73) {
        gMesBoxSheet.DrawCell(s, ViewClip(s), bx, top - 2, 11);
        gMesBoxSheet.DrawCell(s, ViewClip(s), bx, top + h - 8, 11);
    }
    if (text) {
        int32_t lines = 0;
        gFonts[0].MeasureTextBlock(text, &lines);
        // Each line moves the text up by 8 pixels: with h 60 and two lines, top is 240 and the
        // text starts at 238 + 30 - 16 = 252.
        gFonts[0].DrawTextBlock(s, ViewClip(s), 480, top - 2 + h / 2 - 8 * lines, text, 1, 19, 0);
    }
}

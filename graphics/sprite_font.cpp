// Sprite fonts, glyph width measuring, numbers and sprite texts.
#include "graphics/sprite_font.h"

#include <cstdio>
#include <cstring>

#include "graphics/v12_format.h"

// Measures how far each glyph of the alphabet sheets reaches, and draws numbers and mixed texts
// from the sheets. The sheets must be loaded before BuildGlyphWidths runs, since it fills
// gAlphaFontWidths from their cells; text drawing then takes its advances from that table, while
// digits use the fixed gNumberAdvances. Measuring and drawing a text both go through
// WalkSpriteText, which reads gSpriteDigitStyle and gSpriteDigitDy at each call. DrawNumber clips
// to gTextClip, whereas sprite texts take their clip as an argument.
CV12HF gKanaFont;
CV12HF gAlphaFonts[kAlphaFontCount];
CV12HF gNumberFont;

// Pixels from one character to the next in each style, signs included; the cells' own widths play
// no part.
const uint8_t gNumberAdvances[kNumberStyleCount] = {9, 8, 11, 9, 8, 9, 6, 10, 10, 9, 11, 11, 12, 26, 8};
// A character's position here plus 52 is its cell, so the order must match the sheets: '.' at
// position 13 is glyph 65.
const char gGlyphPunctuation[17] = "!%&'()=[]?/+-.:\xA5";
uint8_t gAlphaFontWidths[kAlphaFontCount][kAlphaGlyphSlots];
int32_t gSpriteDigitStyle = 0;
int32_t gSpriteDigitDy = 0;
// Keeps the address of gScreenView, not a copy, so a later change of the view's size changes this
// clip too.
const ClipRect* gTextClip = &ViewClip(gScreenView);

namespace {

constexpr int kGlyphJ = 35;  // "j": half its width is the space

inline bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

inline int32_t ValidStyle(int32_t style) { return style >= 0 && style < kNumberStyleCount; }

}  // namespace

bool ColumnHasInk(const SurfaceView& scratch, int32_t column, int32_t rows) {
    const uint8_t* p = static_cast<const uint8_t*>(scratch.pixels) + column;
    for (int32_t r = 0; r < rows; ++r, p += scratch.pitch)
        if (*p != 0xFF) return true;
    return false;
}

uint8_t RightmostInkColumn(const CV12HF& sheet, int32_t cell, const SurfaceView& scratch) {
    V12Cell c;
    if (!sheet.GetCell(cell, &c)) return 255;
    const int32_t width = c.width < scratch.pitch ? c.width : scratch.pitch;
    const int32_t rows = c.height < scratch.height ? c.height : scratch.height;
    memset(scratch.pixels, 0xFF, size_t(scratch.pitch) * size_t(scratch.height));
    sheet.DrawCellToBytes(scratch, 0, 0, cell);
    for (int32_t col = width - 1; col >= 0; --col)
        if (ColumnHasInk(scratch, col, rows)) return uint8_t(col);
    return 255;
}

namespace {

// The value of RightmostInkColumn (the last column holding an index other
// than the scratch copy's 0xFF background, 255 for none) read from the cell's
// runs: no scratch image, and time bounded by the cell's stored bytes, not by
// the size its header claims (cells may share their rows).
uint8_t InkColumnOfRuns(const CV12HF& sheet, int32_t cell) {
    V12Cell c;
    if (!sheet.GetCell(cell, &c)) return 255;
    int32_t last = -1;
    const uint8_t* rec = c.rows;
    for (int32_t r = c.top; r < c.height - c.bottom; ++r) {
        const uint8_t* q = rec + 2;
        const uint8_t* const stop = q + v12::Get16(rec);
        rec = stop;
        if (q == stop) continue;
        // A record with L = 7, skip 3 and a run of 3 covers columns 3 to 5, so last becomes 5 if
        // the run's final byte is not 0xFF.
        int32_t p = v12::Get16(q);
        q += 2;
        while (q < stop) {
            const int32_t n = v12::Get16(q);
            q += 2;
            // Scans back from the run's end and stops at the best column so far, as nothing left
            // of it can raise the result.
            for (int32_t k = n - 1; k >= 0 && p + k > last; --k)
                if (q[k] != 0xFF) {
                    last = p + k;
                    break;
                }
            q += n;
            p += n;
            if (q >= stop) break;
            p += v12::Get16(q);
            q += 2;
        }
    }
    return last < 0 ? 255 : uint8_t(last);
}

}  // namespace

int32_t MeasureCellWidths(const CV12HF& sheet, uint8_t* widths, int32_t capacity) {
    const int32_t cells = sheet.CellCount();
    const int32_t count = cells < capacity ? cells : capacity;
    for (int32_t i = 0; i < count; ++i) widths[i] = InkColumnOfRuns(sheet, i);
    return 0;
}

int BuildGlyphWidths() {
    for (int f = 0; f < kAlphaFontCount; ++f)
        if (MeasureCellWidths(gAlphaFonts[f], gAlphaFontWidths[f], kAlphaGlyphSlots) != 0) return -1;
    const int32_t measured2 = gAlphaFonts[2].CellCount();
    // Only slots measured just above get the extra pixel, so a second call starts from fresh
    // values and the corrections do not add up.
    for (int32_t i = 0; i < measured2 && i < kAlphaGlyphSlots; ++i) ++gAlphaFontWidths[2][i];
    // Slot 65 is the full stop, 52 + 13.
    gAlphaFontWidths[4][65] = uint8_t(gAlphaFontWidths[4][65] + 2);
    return 0;
}

int32_t DrawNumber(const SurfaceView& view, int32_t x, int32_t y, int32_t number, int32_t style, int32_t align,
                   int32_t plus, int32_t soft, float alpha) {
    if (!ValidStyle(style)) return x;
    const int32_t a = gNumberAdvances[style];
    char text[16];
    snprintf(text, sizeof(text), (plus == 1 && number >= 0) ? "+%d" : "%d", number);
    const int32_t n = int32_t(strlen(text));
    // Three digits of style 0 take 27 pixels: centring moves x left by 13, right alignment by 27.
    if (align == 1)
        x -= n * a / 2;
    else if (align == 2)
        x -= n * a;
    const ClipRect& clip = *gTextClip;
    for (int32_t i = 0; i < n; ++i) {
        const char c = text[i];
        // Each style owns 12 cells, ten digits, then plus and minus: a 7 in style 2 is cell 31.
        const int32_t cell = 12 * style + (c == '+' ? 10 : c == '-' ? 11 : c - '0');
        if (alpha != 1.0f)
            gNumberFont.DrawCellAlpha(view, clip, x, y, cell, alpha);
        else if (soft)
            gNumberFont.DrawCellSoft(view, clip, x, y, cell);
        else
            gNumberFont.DrawCell(view, clip, x, y, cell);
        x += a;
    }
    return x;
}

int32_t GlyphIndex(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return 26 + (c - 'a');
    // strchr also finds the terminator, so without this test a zero byte would become glyph 68.
    if (c == 0) return -1;
    const char* hit = strchr(gGlyphPunctuation, char(c));
    return hit ? 52 + int32_t(hit - gGlyphPunctuation) : -1;
}

// One walk over a sprite text: the x of each drawn cell and the advance, with
// or without drawing. Measuring and drawing share it so that they agree.
static int32_t WalkSpriteText(const SurfaceView* view, const ClipRect* clip, int32_t x, int32_t y,
                              const char* text, int32_t font, int32_t soft) {
    const CV12HF& sheet = gAlphaFonts[font];
    const uint8_t* widths = gAlphaFontWidths[font];
    const int32_t style = ValidStyle(gSpriteDigitStyle) ? gSpriteDigitStyle : 0;
    bool digitGap = false;
    // Bytes that are neither glyph, space nor digit are passed over without drawing or advance.
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        const uint8_t c = *p;
        const int32_t g = GlyphIndex(c);
        if (g >= 0) {
            // A glyph after digits gets one extra pixel, once. A space leaves the flag set, so in
            // "7 A" the pixel is added at the A.
            if (digitGap) {
                x += 1;
                digitGap = false;
            }
            // Letters start two pixels further left. With widths[g] = 9, a lone A is drawn at x -
            // 2 and advances 7; "5A" in digit style 0 advances 9 + 1 - 2 + 9 = 17.
            if (g < 52) x -= 2;
            if (view) {
                if (soft)
                    sheet.DrawCellSoft(*view, *clip, x, y - 4, g);
                else
                    sheet.DrawCell(*view, *clip, x, y - 4, g);
            }
            x += widths[g];
        } else if (c == ' ') {
            x += widths[kGlyphJ] / 2;
        } else if (IsDigit(c)) {
            if (view) {
                const int32_t cell = 12 * style + (c - '0');
                if (soft)
                    gNumberFont.DrawCellSoft(*view, *clip, x, y + gSpriteDigitDy, cell);
                else
                    gNumberFont.DrawCell(*view, *clip, x, y + gSpriteDigitDy, cell);
            }
            digitGap = true;
            x += gNumberAdvances[style];
        }
    }
    return x;
}

int32_t MeasureSpriteText(const char* text, int32_t font) {
    if (!text || font < 0 || font >= kAlphaFontCount) return 0;
    return WalkSpriteText(nullptr, nullptr, 0, 0, text, font, 0);
}

int32_t DrawSpriteText(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, const char* text,
                       int32_t font, int32_t align, int32_t soft) {
    if (!text || font < 0 || font >= kAlphaFontCount) return x;
    if (align == 1)
        x -= MeasureSpriteText(text, font) / 2;
    else if (align == 2)
        x -= MeasureSpriteText(text, font);
    return WalkSpriteText(&view, &clip, x, y, text, font, soft);
}

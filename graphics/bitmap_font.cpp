// The bitmap font and the text drawers built on it.
#include "graphics/bitmap_font.h"

#include <cstring>

#include "engine/base/geometry.h"
#include "engine/base/text.h"

// Measures, draws and wraps Shift-JIS text in a proportional bitmap font. The measuring and
// drawing loops strip at most one colour escape before a character, then hand it to DrawGlyph,
// which leaves its width in lastAdvance and returns the count of extra bytes, so the caller steps
// by one plus that result. Measuring takes the same path with gNullView, which keeps measured and
// drawn widths equal. MeasureTextLine also sets nextLine, from which MeasureTextBlock goes on.
// Wrapping, fitting and palette copying use gFonts[0].
CBitmapFont gFonts[2];
TextPalette gTextPalettes[8];
const SurfaceView gNullView;

namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSpace = 0x20;
constexpr uint32_t kCodeFullWidthSpace = 0x4081;  // bytes 0x81 0x40
constexpr uint32_t kCodeMiddleDot = 0x4581;       // "・", bytes 0x81 0x45

inline uint8_t Byte(const char* p, int i = 0) { return static_cast<uint8_t>(p[i]); }

// "、" and "。" may hang past the right edge of a wrapped line.
inline bool IsHangingPunctuation(const char* p) { return Byte(p) == 0x81 && (Byte(p, 1) == 0x41 || Byte(p, 1) == 0x42); }

}  // namespace

// The first byte is the low half of a two-byte code and the second the high half: 0x81 0x45 gives
// 0x4581. A code therefore stays below 65536 and can index the advance table directly. The
// terminator also has length 1, so a loop must test for it before stepping.
TextChar TextCharAt(const char* text) {
    const uint8_t c = Byte(text);
    if (c == 0) return {0, 1};
    if (c == kLf || c == kSpace) return {c, 1};
    if (c == 0x81 && Byte(text, 1) == 0x40) return {kCodeFullWidthSpace, 2};
    if (IsSjisLeadByte(c) && Byte(text, 1) != 0) return {c + 256u * Byte(text, 1), 2};
    return {c, 1};
}

CBitmapFont::CBitmapFont()
    : cellWidth(20),
      cellHeight(20),
      rowsPerColumn(1500),
      baseWidth(8),
      lineHeight(18),
      lastAdvance(0),
      defaultPalette(nullptr),
      nextLine(nullptr),
      paletteTable(nullptr) {
    // Characters have no width until LoadWidthTable has filled the table.
    memset(advance, 0, sizeof(advance));
    defaultPalette = glyphs.palette;
}

int32_t CBitmapFont::LoadWidthTable(const uint8_t* image, uint32_t size) {
    // A rejected image leaves the old table in place; bytes beyond the table size are ignored.
    if (!image || size < kPffTableSize) return -1;
    memcpy(advance, image, kPffTableSize);
    return 0;
}

void CBitmapFont::ResetMetrics() {
    defaultPalette = glyphs.palettes555;
    SetPalette(defaultPalette);
    baseWidth = 8;
    cellWidth = 20;
    cellHeight = 20;
    rowsPerColumn = 1500;
    lineHeight = 18;
    lastAdvance = 0;
    // These three override the loaded table, so a LoadWidthTable after this call would undo them.
    advance[kSpace] = uint8_t(baseWidth);
    advance[kCodeFullWidthSpace] = uint8_t(baseWidth * 2);
    advance[kCodeMiddleDot] = uint8_t(baseWidth);
}

int32_t CBitmapFont::DrawGlyph(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y,
                               const char* text) {
    const TextChar ch = TextCharAt(text);
    const int32_t two = ch.length - 1;
    if (ch.code == kLf) {
        lastAdvance = 0;
        return 0;
    }
    // Set before the early returns below, so blanks, clipped glyphs and pure measuring still
    // report a width.
    lastAdvance = advance[ch.code];
    if (!view.pixels || ch.code == kSpace || ch.code == kCodeFullWidthSpace) return two;

    // Only the glyph's own square of the sheet shows.
    ClipRect box;
    box.x = x;
    box.y = y;
    box.width = cellWidth;
    box.height = cellHeight;
    ClipRectToClip(clip, &box);
    if (box.width <= 0 || box.height <= 0) return two;
    // Codes run down columns of 1500 rows. Code 0x4581 is 17793, so q is 11 and r is 1293. With a
    // one-cell sheet the whole image is shifted left by 11 * 20 and up by 1293 * 20 pixels, which
    // brings that glyph's square to x, y; otherwise cell r holds the row and only the column is
    // shifted.
    const int32_t q = int32_t(ch.code) / rowsPerColumn;
    const int32_t r = int32_t(ch.code) % rowsPerColumn;
    if (glyphs.CellCount() == 1)
        glyphs.DrawCell(view, box, x - cellWidth * q, y - cellHeight * r, 0);
    else
        glyphs.DrawCell(view, box, x - cellWidth * q, y, r);
    return two;
}

// Only one escape is taken per call. In "$1$2" the callers consume "$1" and then treat the second
// "$" as an ordinary glyph.
int32_t CBitmapFont::ParseColorEscape(const char* text, int32_t consumeOnly) {
    if (Byte(text) != '$') return 0;
    const uint8_t next = Byte(text, 1);
    if (next == '-') {
        if (!consumeOnly) SetPalette(defaultPalette);
        return 2;
    }
    if (next >= '0' && next <= '9') {
        const int d = next - '0';
        // The digits 8 and 9, or a font without a palette table, keep the current colour, but the
        // two bytes are still skipped.
        if (!consumeOnly && paletteTable && d < 8) SetPalette(paletteTable[d].entries);
        return 2;
    }
    return 0;
}

int32_t CBitmapFont::MeasureTextLine(const char* text) {
    if (!text) return 0;
    int32_t width = 0;
    const char* p = text;
    for (;;) {
        if (Byte(p) == kLf) {
            nextLine = p + 1;
            return width;
        }
        p += ParseColorEscape(p, 1);
        if (Byte(p) == 0) {
            nextLine = p;
            return width;
        }
        // An escape can stand right before a line feed. Without this second test DrawGlyph would
        // step over the line feed with width 0 and the next line would be added to this one.
        if (Byte(p) == kLf) {
            nextLine = p + 1;
            return width;
        }
        p += 1 + DrawGlyph(gNullView, ViewClip(gNullView), 0, 0, p);
        width += lastAdvance;
    }
}

int32_t CBitmapFont::MeasureTextBlock(const char* text, int32_t* lines) {
    if (!text) return 0;
    int32_t widest = 0;
    int32_t count = 0;
    const char* p = text;
    while (Byte(p) != 0) {
        const int32_t w = MeasureTextLine(p);
        if (w > widest) widest = w;
        ++count;
        // At the end of the text nextLine points at the terminator, which stops the loop. A final
        // line feed therefore adds no line: "A\n" counts 1, "A\n\nB" counts 3.
        p = nextLine;
    }
    if (lines) *lines = count;
    return widest;
}

int32_t CBitmapFont::LineStart(int32_t x, const char* line, int32_t align) {
    // Measuring changes lastAdvance and nextLine, so neither may be relied on across this call.
    if (align == 1) return x - MeasureTextLine(line) / 2;
    if (align == 2) return x - MeasureTextLine(line);
    return x;
}

int32_t CBitmapFont::DrawTextBlock(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y,
                                   const char* text, int32_t align, int32_t lineHeight, int32_t consumeOnly) {
    if (!text) return x;
    if (lineHeight == 0) lineHeight = this->lineHeight;
    const char* p = text;
    int32_t cx = LineStart(x, p, align);
    for (;;) {
        if (Byte(p) == 0) return cx;
        if (Byte(p) != kLf) {
            p += ParseColorEscape(p, consumeOnly);
            if (Byte(p) == 0) return cx;
        }
        if (Byte(p) == kLf) {
            ++p;
            // A line feed at the very end starts no new line; the result is still the end of the
            // line before it.
            if (Byte(p) == 0) return cx;
            y += lineHeight;
            cx = LineStart(x, p, align);
            continue;
        }
        p += 1 + DrawGlyph(view, clip, cx, y, p);
        cx += lastAdvance;
    }
}

// The colour chosen by the last escape remains set after the return. Unlike in DrawTextBlock, a
// lineHeight of 0 is used as it is.
int32_t DrawTextWrapped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t width,
                        const char* text, int32_t lineHeight, int32_t) {
    if (!text) return x;
    CBitmapFont& font = gFonts[0];
    const int32_t right = x + width;
    const char* p = text;
    int32_t cx = x;
    bool retry = false;  // a character moved to a new line: its escape test is done
    for (;;) {
        if (Byte(p) == 0) return cx;
        if (Byte(p) != kLf && !retry) {
            p += font.ParseColorEscape(p, 0);
            if (Byte(p) == 0) return cx;
        }
        retry = false;
        if (Byte(p) == kLf) {
            ++p;
            if (Byte(p) == 0) return cx;
            y += lineHeight;
            cx = x;
            continue;
        }
        // Measured first without pixels, because the width decides which line the character is
        // drawn on. A character that would end exactly at the right edge moves down: with width 20
        // and advances of 10, each line holds one.
        const int32_t length = 1 + font.DrawGlyph(gNullView, ViewClip(gNullView), 0, 0, p);
        const int32_t adv = font.lastAdvance;
        // A character wider than the whole line is placed at the line start anyway.
        if (cx + adv < right || cx == x) {
            font.DrawGlyph(view, clip, cx, y, p);
            p += length;
            cx += adv;
            continue;
        }
        if (IsHangingPunctuation(p)) {
            font.DrawGlyph(view, clip, cx, y, p);
            p += length;
            if (Byte(p) == 0) return cx + adv;
        } else {
            // The character has not been consumed. Parsing again would take a "$2" already
            // accepted as plain text for an escape and swallow it. The next pass has cx == x, so
            // it is sure to draw and move on.
            retry = true;
        }
        y += lineHeight;
        cx = x;
    }
}

int32_t FitTextToWidth(int32_t, int32_t maxWidth) {
    CBitmapFont& font = gFonts[0];
    int32_t n = int32_t(strlen(gTextBuffer));
    while (n > 0 && font.MeasureTextLine(gTextBuffer) > maxWidth) {
        // The last character starts where a forward walk over the text ends.
        int32_t last = 0;
        // Walking back from the end would not work: 0x41 may be the letter A or the second byte of
        // 0x81 0x41.
        for (int32_t i = 0; i < n; i += TextCharAt(gTextBuffer + i).length) last = i;
        n = last;
        gTextBuffer[n] = 0;
    }
    return n;
}

void CopyFontPalette(uint16_t* buffer) {
    if (!buffer) return;
    // A glyph sheet without palettes has no colour to copy: the buffer is cleared instead of
    // reading a whole palette past the end of an empty one.
    const CV12HF& glyphs = gFonts[0].glyphs;
    // A colour set from another table is not the sheet's own palette, so it can be copied even
    // when the sheet has none.
    const bool emptyOwn = glyphs.palette == glyphs.palettes555 && glyphs.PaletteCount() < 1;
    if (glyphs.palette && glyphs.paletteLimit >= 1 && !emptyOwn)
        memcpy(buffer, glyphs.palette, 256 * sizeof(uint16_t));
    else
        memset(buffer, 0, 256 * sizeof(uint16_t));
}

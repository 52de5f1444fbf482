// The proportional bitmap font: an advance table (.pff) and a glyph sheet with
// one 20 x 20 cell per Shift-JIS character code, colour markup, aligned blocks,
// wrapped text and cutting a text to a width.
#pragma once

#include <cstdint>

#include "graphics/sheet.h"
#include "graphics/surface.h"

// A complete replacement for palette 0 of the glyph sheet (one text colour).
struct TextPalette {
    uint16_t entries[256];
};
// The eight colours of the markup "$0" .. "$7"; filled by the user-interface set-up.
extern TextPalette gTextPalettes[8];

// Size of a .pff advance table: one byte per character code.
constexpr uint32_t kPffTableSize = 65536;

// The character at a text position: its code and its length in bytes (1 or 2).
// LF, space and the full-width space are taken first; any other byte that
// starts a two-byte character (IsSjisLeadByte) joins the byte after it, except
// when that byte is the terminator: then the byte stands alone.
struct TextChar {
    uint32_t code;
    int32_t length;
};
TextChar TextCharAt(const char* text);

class CBitmapFont {
public:
    CBitmapFont();
    ~CBitmapFont() = default;
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    // Copies the advance table out of a .pff image; -1 when the image is shorter than the table.
    int32_t LoadWidthTable(const uint8_t* image, uint32_t size);
    // After loading: the default colour and the fixed metrics, and the advances
    // of space (8), full-width space (16) and "・" (8).
    void ResetMetrics();

    // Measures the character at text (lastAdvance) and draws it unless the view
    // has no pixels. Returns 1 when the character has two bytes, else 0.
    int32_t DrawGlyph(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, const char* text);
    // "$0".."$9" and "$-": 2 when text starts with one (the colour changes unless
    // consumeOnly), else 0. "$8" and "$9" select nothing.
    int32_t ParseColorEscape(const char* text, int32_t consumeOnly);
    // Width of the first line of text; nextLine points at where the next line starts.
    int32_t MeasureTextLine(const char* text);
    // Width of the widest line; the number of lines goes to *lines.
    int32_t MeasureTextBlock(const char* text, int32_t* lines);
    // Lines aligned at x (0 left, 1 centred, 2 right); lineHeight 0 is the font's.
    // Returns the x after the last glyph drawn.
    int32_t DrawTextBlock(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, const char* text,
                          int32_t align, int32_t lineHeight, int32_t consumeOnly);

    // The current text colour: the glyph sheet's palette pointer.
    const uint16_t* CurrentPalette() const { return glyphs.palette; }
    // Glyph cells always draw with palette 0 of whatever the colour points at.
    void SetPalette(const uint16_t* palette) { glyphs.SetPalette(palette, 1); }

    uint8_t advance[kPffTableSize];
    CV12HF glyphs;
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t rowsPerColumn;
    int32_t baseWidth;
    int32_t lineHeight;
    int32_t lastAdvance;
    const uint16_t* defaultPalette;
    const char* nextLine;
    TextPalette* paletteTable;

private:
    int32_t LineStart(int32_t x, const char* line, int32_t align);
};

extern CBitmapFont gFonts[2];
// A view without pixels: DrawGlyph with it only measures.
extern const SurfaceView gNullView;

// Font 0, escapes applied, lines broken before the right edge x + width; "、"
// and "。" may hang past it. Returns the x after the last glyph drawn.
int32_t DrawTextWrapped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t width,
                        const char* text, int32_t lineHeight, int32_t unused = 0);
// Cuts gTextBuffer, character by character from the end, until font 0 measures
// it within maxWidth. Returns the new length.
int32_t FitTextToWidth(int32_t unused, int32_t maxWidth);
// Copies font 0's current 256-entry palette into buffer.
void CopyFontPalette(uint16_t* buffer);

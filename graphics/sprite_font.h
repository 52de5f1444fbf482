// Sprite fonts: six alphabet sheets with glyph widths measured from their
// pixels, the number sheet with 15 styles of digits, and the kana sheet.
#pragma once

#include <cstdint>

#include "graphics/sheet.h"
#include "graphics/surface.h"

constexpr int kAlphaFontCount = 6;
constexpr int kAlphaGlyphSlots = 70;   // width table entries per alphabet font (68 used)
constexpr int kNumberStyleCount = 15;  // number styles 0 .. 14, 12 cells each

extern CV12HF gKanaFont;
extern CV12HF gAlphaFonts[kAlphaFontCount];
extern CV12HF gNumberFont;

extern const uint8_t gNumberAdvances[kNumberStyleCount];
extern const char gGlyphPunctuation[17];  // glyphs 52 .. 67
extern uint8_t gAlphaFontWidths[kAlphaFontCount][kAlphaGlyphSlots];
// Number style and y offset of digits inside sprite texts; screens set them.
extern int32_t gSpriteDigitStyle;
extern int32_t gSpriteDigitDy;
// Clip of DrawNumber: the whole screen, or the play field while it draws.
extern const ClipRect* gTextClip;

// Measures the alphabet fonts into gAlphaFontWidths (with the fixed corrections
// of fonts 2 and 4). 0: measuring allocates nothing, so it cannot fail.
int BuildGlyphWidths();
// widths[i] = RightmostInkColumn of cell i, for the cells the table can hold,
// found from the cells' runs without a scratch image. 0.
int32_t MeasureCellWidths(const CV12HF& sheet, uint8_t* widths, int32_t capacity);
// Index of the rightmost column of a cell holding any pixel, 255 for none; the
// view is a scratch byte image at least as large as the cell.
uint8_t RightmostInkColumn(const CV12HF& sheet, int32_t cell, const SurfaceView& scratch);
bool ColumnHasInk(const SurfaceView& scratch, int32_t column, int32_t rows);

// Decimal number in a number style (align 0 left, 1 centred, 2 right; plus
// puts "+" before a non-negative number). Alpha 1.0 draws opaque (soft edges
// with soft), any other alpha blends. Returns the end x.
int32_t DrawNumber(const SurfaceView& view, int32_t x, int32_t y, int32_t number, int32_t style, int32_t align,
                   int32_t plus, int32_t soft, float alpha);
// Alphabet glyph of a byte: A-Z 0..25, a-z 26..51, punctuation 52..67, else -1.
int32_t GlyphIndex(uint8_t c);
// Width of a sprite text as DrawSpriteText advances over it.
int32_t MeasureSpriteText(const char* text, int32_t font);
// ASCII text in an alphabet font, digits from the number font. Returns the x
// after the last character.
int32_t DrawSpriteText(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, const char* text,
                       int32_t font, int32_t align, int32_t soft);

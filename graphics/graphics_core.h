// Graphics operations the engine core calls (colour tables, sprite fonts,
// the mouse pointer, tap ripples). Declared here with their final names.
#pragma once

#include <cstdint>

struct SurfaceView;
struct ClipRect;

// RGB555 recolour table: 32,768 entries.
struct RecolorTable {
    uint16_t map[32768];
};
extern RecolorTable gFadeTables[7];
extern RecolorTable gTintRed;
extern RecolorTable gTintBlue;
void BuildBlendTable(RecolorTable* table, int r, int g, int b, float weight);
void BuildFadeTables();
uint16_t BlendRgb555(uint16_t pixel, int r, int g, int b, int a);

extern uint32_t gScreenFlags;  // bit 0: the game's pointer is not drawn
void DrawMouseCursor();
void DrawTapEffects();

int BuildGlyphWidths();  // 0 / -1
int32_t DrawNumber(const SurfaceView& view, int32_t x, int32_t y, int32_t number, int32_t style, int32_t align,
                   int32_t plus, int32_t soft, float alpha);
int32_t DrawSpriteText(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, const char* text,
                       int32_t font, int32_t align, int32_t soft);

// The play-field clip rectangle (32, 60, 896, 480).
extern ClipRect gFieldClip;

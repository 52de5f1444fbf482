// Graphics operations the engine core calls (colour tables, sprite fonts,
// the mouse pointer, tap ripples). Declared here with their final names.
#pragma once

#include <cstdint>

#include "graphics/color.h"

struct SurfaceView;
struct ClipRect;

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

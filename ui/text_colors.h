// Text drawn with font 0 in the colour tables of the text markup.
#pragma once

#include <cstdint>

struct SurfaceView;

// Draws text at (x, y) into the view (also its clip); table -1 keeps the colour
// in force; align 0 left, 1 centre, 2 right; returns x after the text.
int32_t DrawTextInColor(const SurfaceView& view, int32_t x, int32_t y, const char* text, int32_t table,
                        int32_t align, int32_t lineHeight, int32_t unused, int32_t consumeOnly);

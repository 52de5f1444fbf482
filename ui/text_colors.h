// The user-interface resources (the two work pictures, the depth list of the
// field renderer, the eight text colour tables of the colour markup) and text
// drawn in a chosen colour or with a shadow.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

class CSortList;
extern CSortList gFieldSortList;  // the field renderer's depth list (13,200 records)

// full = 1 also creates the work pictures and the field renderer's sort list
// (once, at start-up). Every call clears the play state and rebuilds the colour
// tables from font 0's current palette. 0, or -1 when an allocation fails.
int32_t SetupUiResources(int32_t full);
// Font 0 with table 0..7 of gTextPalettes (the default colour is put back
// afterwards), or with the colour in force for -1. Returns the x after the text.
int32_t DrawTextInColor(const SurfaceView& surface, int32_t x, int32_t y, const char* text, int32_t table,
                        int32_t align, int32_t lineHeight, int32_t unused, int32_t consumeOnly);
// Left-aligned text over a one-pixel shadow in the flat shadow colour; the
// text's markup colours only the text.
void DrawTextShadowed(const SurfaceView& surface, int32_t x, int32_t y, const char* text, int32_t unused1,
                      int32_t unused2, int32_t lineHeight);

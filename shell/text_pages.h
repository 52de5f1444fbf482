// The paged text viewer: a list of text pages shown one at a time in a dimmed
// panel, one click per page.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// Shows the pages of a list ended by ""; a null list shows nothing. 0, or -1
// when the program must quit.
int32_t ShowTextPages(const char* const* pages);
// One page with its caption; 0 or -1.
int32_t ShowTextPage(const char* text, const char* caption);
// Whether the last page was dismissed with Esc or the right button.
extern bool gTextPageCancelled;

// Every other pixel of the rectangle blended toward an RGB555 colour.
void BlendRectHalftoneRgb555(const SurfaceView& surface, int32_t x, int32_t y, int32_t w, int32_t h,
                             uint16_t colour, float alpha);

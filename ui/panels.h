// The framed translucent panel with its corner ornaments and drop shadow, the
// centred panel and caption box, the fixed notice panel and the full-width
// banner shown while the game waits.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// Nothing when x or y (taken unsigned) lies off the 960 x 540 screen; with
// clip the panel is cut at the screen's right and bottom edges.
void DrawPanel(const SurfaceView& surface, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t outline,
               uint16_t fill, int32_t clip);
// DrawPanel centred on the screen plus the offsets, with an optional caption.
void DrawCenteredPanel(const SurfaceView& surface, int32_t xOffset, int32_t yOffset, int32_t w, int32_t h,
                       const char* caption, int32_t unused, uint16_t outline, uint16_t fill);
// A centred panel sized to its text.
void DrawCaptionBox(const SurfaceView& surface, int32_t xOffset, int32_t yOffset, const char* text, int32_t unused,
                    uint16_t outline);
// The fixed 500 x 84 panel at (230, 228).
void DrawNoticePanel(const SurfaceView& surface);
// Right and bottom shadow of a rectangle; nothing unless it fits in the surface.
void DrawDropShadow(const SurfaceView& surface, int32_t x, int32_t y, int32_t w, int32_t h, int32_t depth);
// A darkened full-width band of the given height, centred vertically, with
// ornaments along both edges and an optional centred text.
void DrawWaitingBanner(const SurfaceView& surface, int32_t height, const char* text);

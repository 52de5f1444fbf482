// Rectangle operations on 16-bit views: fills, outlines, blends toward a
// colour, halftone blends and recolouring through a table.
//
// The unclipped forms drop the rows above row 0 (and never write outside the
// view); the clipped forms first cut the rectangle to the clip rectangle.
// Alpha is the colour's share: 1.0 gives the colour, 0.0 leaves the pixel.
#pragma once

#include <cstdint>

#include "graphics/color.h"
#include "graphics/surface.h"

void FillRect(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
void FillRectClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                     uint16_t colour);

// One-pixel frame of the rectangle.
void DrawRectOutline(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
// The frame of the rectangle after it was cut to the clip (it runs along the clip's edges).
void DrawClippedRectOutline(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w,
                            int32_t h, uint16_t colour);
// The frame of the whole rectangle, each edge drawn only where it lies inside the clip.
void DrawRectOutlineClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w,
                            int32_t h, uint16_t colour);

void BlendRect(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, int r, int g, int b,
               float alpha);
void BlendRectClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                      int r, int g, int b, float alpha);
// Every other pixel: row k of the rectangle covers columns (k & 1), (k & 1) + 2, ...
void BlendRectHalftone(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, int r, int g, int b,
                       float alpha);
// The one-pixel frame blended: top and bottom rows first, then the sides.
void BlendRectOutline(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, int r, int g, int b,
                      float alpha);

void RecolorRect(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, const RecolorTable& table);
void RecolorRectClipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t w, int32_t h,
                        const RecolorTable& table);
void RecolorRectHalftone(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h,
                         const RecolorTable& table);

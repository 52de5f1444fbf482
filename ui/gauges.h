// Gauges: the proportional bar of the play field and the sprite gauge of the
// head-up display.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "graphics/surface.h"

// value / max of rect filled in colour (none for -1), the rest in 0x0400 (green
// 1 of 31 and no red or blue: black to the eye), clipped to the play field.
// Nothing when max <= 0.
void DrawBarGauge(const SurfaceView& surface, const RectXYWH& rect, int32_t value, int32_t max, int32_t colour);
// Cell 15 of the main sheet at (578, 43), cut to value / max of its width; a
// value of at least 1 always shows one pixel. Nothing when max <= 0.
void DrawSpriteGauge(const SurfaceView& surface, int32_t value, int32_t max);
void DrawHudGauge(const SurfaceView& surface, int32_t value, int32_t max);

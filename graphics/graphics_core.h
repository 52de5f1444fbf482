// Graphics state the engine core reads (colour tables, the play-field clip).
// The pointer is in graphics/cursor.h, the sprite fonts in graphics/sprite_font.h.
#pragma once

#include <cstdint>

#include "graphics/color.h"

struct SurfaceView;
struct ClipRect;

// The play-field clip rectangle (32, 60, 896, 480).
extern ClipRect gFieldClip;

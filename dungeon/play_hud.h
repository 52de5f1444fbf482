// The pictures the three in-game modes share: the selection screen and its
// static dungeon panel, the head-up display, the title bar and the build
// toolbar.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"

struct SurfaceView;

// The left and right arrow-flash counters of the selection screen.
extern uint8_t gSelectArrowFlash[2];

void DrawSelectMode(const SurfaceView& surface);
void DrawDungeonPanel(const SurfaceView& view);
void DrawHud(const SurfaceView& surface);
void DrawTitleBar(const SurfaceView& surface);
void DrawBuildToolbar(const SurfaceView& view);
// (40, 448, 880, 80), or (40, 398, 880, 130) in Dungeon Edit & Play.
RectXYWH ToolbarRect();

// What the battle uses of the play screens around it, and the result screen
// and class icons that have not landed yet (their placeholders are in
// dungeon/pending_screens.cpp, each naming the work it waits for).
#pragma once

#include <cstdint>

#include "dungeon/build_mode.h"
#include "dungeon/field_renderer.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_hud.h"

struct SurfaceView;
struct Actor;

#include "dungeon/saved_state.h"

// The result screens and the Human Settings icons.
int32_t ShowVictoryResult();
void DrawCharacterIcon(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind, int32_t direction,
                       int32_t frame);
void DrawClassTooltip(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind);

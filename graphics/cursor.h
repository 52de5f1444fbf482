// The game's own mouse pointer, the tap ripples under it, and the whole-view
// helpers (clear, dim, spotlight) that screens share.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "graphics/surface.h"

// What the game's pointer needs of a battle: one in progress (bit 1 of
// gEditorFlags), running rather than paused (gBattleRunning), and whether the
// queen (actor 1) stands still (speed exactly 0).
struct BattlePointerState {
    bool inBattle;
    bool running;
    bool queenStill;
};
// Dungeon play's GetBattlePointerState, filled in by dungeon play
// (InstallGameHooks); without it no battle runs.
extern BattlePointerState (*gBattlePointerHook)();

extern uint32_t gScreenFlags;  // bit 0: the game's pointer is not drawn
extern uint16_t gCursorMode;   // the pointer's cell in gCursorSheet: 0, 1 or 2

void ClearSurface(const SurfaceView& view);
// Half brightness (fade table 3) over the whole view.
void DimSurface(const SurfaceView& view);
// Recolours the screen around rect through fade table n; rect keeps its brightness.
void DarkenOutsideRect(const SurfaceView& view, const RectXYWH& rect, int32_t n);

// Ripples, then the pointer, into the frame buffer; called right before presenting.
void DrawMouseCursor();
// The pointer alone, for the given battle state.
void DrawPointer(const BattlePointerState& battle);
// Draws and ages the live ripples of gTapEffects.
void DrawTapEffects();

// State of dungeon play that the grid, combat, projectile and trap rules read
// and write: values of the battle, of the build view and of the field view,
// each defined once in play_globals.cpp, and the fields of the save block.
#pragma once

#include <cstdint>

struct Actor;

#include "dungeon/saved_state.h"
#include "engine/play_state.h"

// Play kind bits of gPlayKind.
enum : uint32_t {
    kPlayEditAndPlay = 0x1,
    kPlayDownloaded = 0x2,
    kPlayDaily = 0x4,
};

// Values kept in the save block (gGhost, gDungeonType, gQueenForm,
// gArrivalIndex, gSavedQueen, ...) are its fields, declared in saved_state.h.

// Values of the battle in progress.
extern int32_t gBattleTick;      // ticks since the battle started
extern uint8_t gBattleResult;    // 0 running, 1 queen dead, 2 treasure gone, 3 invaders beaten, 4 time up
extern uint8_t gBattleRunning;   // 1 running, 0 paused
extern uint8_t gExtraQueenForms; // further forms the queen may take in this battle
extern int32_t gMoneyFlash;      // frames left of the Ghost highlight

// The build cursor and the field scroll (world pixel shown at the field's top-left corner).
extern int32_t gCursorX;
extern int32_t gCursorY;
extern int32_t gScrollX;
extern int32_t gScrollY;

enum : int32_t {
    kGhostRewardCap = 60000,  // kill rewards stop here
    kGhostCap = 65535,        // refunds stop at the field's top
};
// Ghost + amount computed in 32 bits and held at cap.
void AddGhost(int32_t amount, int32_t cap);

// Dungeon-play state the engine core touches at start-up and on input resets.
#pragma once

#include <cstdint>

void BuildTrigTables();          // sine and cosine tables, field scroll (0, 0)
extern int32_t gRangeStartCell;  // start cell of the build view's range selection, -1 none

// What the game's pointer needs of a battle: one in progress (bit 1 of
// gEditorFlags), running rather than paused (gBattleRunning), and whether the
// queen (actor 1) stands still (speed exactly 0).
struct BattlePointerState {
    bool inBattle;
    bool running;
    bool queenStill;
};
BattlePointerState GetBattlePointerState();

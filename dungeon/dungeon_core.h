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

// Bits of the build editors and battle.
enum : uint32_t {
    kEditorBattle = 0x2,           // a battle is in progress
    kEditorHumanSettings = 0x10,   // the Human Settings editor is open
};
extern uint32_t gEditorFlags;

// The per-run values of dungeon play, not saved; cleared as a whole.
struct PlayStateBlock {
    uint8_t bytes[484];
};
extern PlayStateBlock gPlayStateBlock;

// 1 when the item may be chosen (item 0 always).
int IsItemUnlocked(int32_t id);

class CSortList;
extern CSortList gFieldSortList;  // the field renderer's depth list (13,200 records)

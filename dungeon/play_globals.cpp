// Definitions of the shared play state.
#include "dungeon/play_globals.h"

#include "dungeon/actors.h"
#include "dungeon/dungeon_core.h"

// Holds the values of the battle and of the view, the clamped Ghost update and a snapshot of the
// battle flags.
int32_t gBattleTick = 0;
uint8_t gBattleResult = 0;
uint8_t gBattleRunning = 0;
uint8_t gExtraQueenForms = 0;
int32_t gMoneyFlash = 0;

int32_t gCursorX = 0;
int32_t gCursorY = 0;
int32_t gScrollX = 0;
int32_t gScrollY = 0;

// Spending more than the balance stops at 0: 50 - 80 stores 0, not the wrapped 65506.
void AddGhost(int32_t amount, int32_t cap) {
    int32_t v = int32_t(gGhost) + amount;
    if (v > cap) v = cap;
    if (v < 0) v = 0;
    gGhost = uint16_t(v);
}

BattlePointerState GetBattlePointerState() {
    return {(gEditorFlags & kEditorBattle) != 0, gBattleRunning != 0, Queen().speed == 0.0f};
}

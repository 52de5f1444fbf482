// Placeholders for dungeon-play operations not built yet; each goes when its real one lands.
#include "dungeon/dungeon_core.h"

#include "dungeon/battle.h"
#include "dungeon/human_block.h"
#include "dungeon/pathfinding.h"
#include "dungeon/pending_play.h"
#include "dungeon/saved_state.h"
#include "dungeon/screens.h"

int IsItemUnlocked(int32_t) { return 1; }  // waits for the item unlocks of the save block

// Wait for the item selection, Human Settings, dungeon settings and results.
int32_t gItemSelectResult = 0;
int32_t RunItemSelect(Actor*, int32_t) { return -2; }
int32_t RunHumanSettings() { return 0; }
int32_t RunDungeonSettings() { return 0; }
int HasPendingReward(int32_t, int32_t) { return 0; }

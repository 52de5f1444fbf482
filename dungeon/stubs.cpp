// Placeholders for dungeon-play operations not built yet; each goes when its real one lands.
#include "dungeon/dungeon_core.h"

#include "engine/global_order.h"
#include "engine/memory.h"

int32_t gRangeStartCell = -1;
void BuildTrigTables() {}
BattlePointerState GetBattlePointerState() { return {false, false, true}; }
uint32_t gEditorFlags = 0;
PlayStateBlock gPlayStateBlock = {};
int IsItemUnlocked(int32_t) { return 1; }
MORVANE_GLOBAL(kGlobalSharedWork) CSortList gFieldSortList;

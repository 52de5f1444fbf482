// Placeholders for dungeon-play operations not built yet; each goes when its real one lands.
#include "dungeon/dungeon_core.h"

void BuildTrigTables() {}
BattlePointerState GetBattlePointerState() { return {false, false, true}; }
int IsItemUnlocked(int32_t) { return 1; }

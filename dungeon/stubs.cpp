// Placeholders for dungeon-play operations not built yet; each goes when its real one lands.
#include "dungeon/dungeon_core.h"

int32_t gRangeStartCell = -1;
void BuildTrigTables() {}
BattlePointerState GetBattlePointerState() { return {false, false, true}; }

// Placeholders for dungeon-play operations not built yet; each goes when its real one lands.
#include "dungeon/dungeon_core.h"

#include "dungeon/pathfinding.h"
#include "dungeon/screens.h"

int IsItemUnlocked(int32_t) { return 1; }  // waits for the item unlocks of the save block

// Waits for the in-game mode controller.
void DrawModeScreen(const SurfaceView&, int32_t, int32_t) {}

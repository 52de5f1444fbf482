// Placeholders for what the battle uses of the screens, results, texts and
// save block around it, until their real ones land; each goes then.
#include "dungeon/battle_hooks.h"

// The save block's values (wait for the save block).
uint16_t gDungeonIndex = 0;
uint8_t gDifficulty = 0;
uint32_t gProgressFlags = 0;
uint8_t gGameMode = 3;

// Human Settings screen (waits for the Human Settings editor).
void DrawCharacterIcon(const SurfaceView&, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DrawClassTooltip(const SurfaceView&, int32_t, int32_t, int32_t) {}

// Results (waits for the results and rewards).
int32_t ShowVictoryResult() { return AdvanceMode(); }

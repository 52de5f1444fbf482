// Placeholders for what the battle uses of the screens, results and texts
// around it, until their real ones land; each goes then.
#include "dungeon/battle_hooks.h"

// Human Settings screen (waits for the Human Settings editor).
void DrawCharacterIcon(const SurfaceView&, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DrawClassTooltip(const SurfaceView&, int32_t, int32_t, int32_t) {}

// Results (waits for the results and rewards).
int32_t ShowVictoryResult() { return AdvanceMode(); }

// Dungeon-play operations the lower folders reach through hooks (engine/startup.h,
// graphics/cursor.h, ui/button_sets.h). The play state they read is in
// engine/play_state.h, the field renderer's depth list in ui/text_colors.h.
#pragma once

#include <cstdint>

#include "engine/play_state.h"
#include "graphics/cursor.h"

void BuildTrigTables();  // sine and cosine tables, field scroll (0, 0)

// What the game's pointer needs of a battle (see BattlePointerState).
BattlePointerState GetBattlePointerState();

// 1 when the item may be chosen (item 0 always).
int IsItemUnlocked(int32_t id);

// What the battle uses of the screens, results, items, texts and
// achievements around it. Until those land, dungeon/stubs.cpp answers for
// them; each placeholder there names the work it waits for.
#pragma once

#include <cstdint>

#include "dungeon/build_mode.h"
#include "dungeon/field_renderer.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_hud.h"

struct SurfaceView;
struct Actor;

// Values of the save block the battle reads.
extern uint16_t gDungeonIndex;   // selected story dungeon, 0-based
extern uint8_t gDifficulty;      // 0 Easy, 1 Normal, 2 Hard
extern uint32_t gProgressFlags;
extern uint8_t gGameMode;        // 1 selection, 2 build phase, 3 battle

// The result screens and the help.
int32_t RunHelpMenu(int32_t page);
int32_t ShowVictoryResult();
int32_t UnlockAchievement(int32_t n);
void DrawCharacterIcon(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind, int32_t direction,
                       int32_t frame);
void DrawClassTooltip(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind);
// The battle help pages.
int32_t ShowBattleHelpPages();
// The story's state the battle reads.
int32_t StoryDungeonCleared(int32_t dungeon);  // cleared bits of its progress record

// Operations of the dungeon-play screens built elsewhere (items, Human
// Settings, dungeon settings, results) that the play screens call. Until each
// lands, dungeon/stubs.cpp answers for it.
#pragma once

#include <cstdint>

struct Actor;

// Item selection: the queen's equipment (target the queen), a chest's content
// (no target, human 0). The item, -2 cancelled, -1 quit.
int32_t RunItemSelect(Actor* target, int32_t human);
extern int32_t gItemSelectResult;

// Human Settings and dungeon settings: 0, or -1 to quit.
int32_t RunHumanSettings();
int32_t RunDungeonSettings();

// 1 while a clear reward of the story dungeon at that difficulty is still to be won.
int HasPendingReward(int32_t dungeon, int32_t difficulty);

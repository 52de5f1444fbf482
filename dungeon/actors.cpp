// The actor table and the operations that create, place, delete and count actors.
#include "dungeon/actors.h"

namespace {
ActorTable gActorStorage = {};
}  // namespace

ActorTable* const gActorTable = &gActorStorage;
int32_t gActorEnd = 2;
int32_t gMonsterCount = 0;
int32_t gHumanCount = 0;

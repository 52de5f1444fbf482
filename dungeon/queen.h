// Queen control: the player steers the queen (actor 1) once per battle frame
// with mouse, keys or joystick: walking, planned paths to a clicked cell,
// magic shots that cost Ghost, zombie summons, melee on her own when standing,
// regeneration when idle. MoveActorStep is the movement step of every walker.
#pragma once

#include <cstdint>

#include "dungeon/saved_state.h"

struct Actor;

// gZombieStock and gQueenMpCap are fields of the save block (saved_state.h).

// 0 go on; 1 the battle ended (its result screen ran) or a result is pending; -1 quit.
int32_t ControlQueen();
// 0, or -1 to quit.
int32_t QueenMagic();
void SummonNextToQueen(Actor& queen);
// 1 when the actor stood in an entrance cell and was moved down, else 0.
int32_t StepInFromEntrance(Actor& a);
void MoveActorStep(Actor& a);

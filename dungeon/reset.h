// Back to the start values of everything in dungeon/.
#pragma once

// Every global of dungeon play as the program starts: the grid, actors, human
// block, battle, build and selection state, the saved values and the hooks
// above it empty. A global this folder gains gets its start value here.
void ResetDungeonState();

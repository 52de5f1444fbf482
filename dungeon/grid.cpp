// The grid, its predicates and counts.
#include "dungeon/grid.h"

DungeonGrid gDungeonGrid = {};

// The build tools applied to one cell (costs, refunds, refusals, traps and
// chests, the queen's move, monsters placed and deleted), the re-creation of
// the queen at the start of each build phase, the placement achievements and
// the entrance placement sub-screen of Dungeon Edit & Play.
#pragma once

#include <cstdint>

// 0, or -1 to quit.
int32_t ApplyBuildTool(int32_t tool, int32_t x, int32_t y);
// Tools that can be dragged over a rectangle: 1, 2, 9, 11, 12, 13, 15 and 20 on.
int IsAreaTool(int32_t tool);
void PlaceQueenInCell();
// 0, or -1 to quit.
int32_t UnlockPlacementAchievement(int32_t kind);

enum : int32_t {
    kEntranceFree = 0,      // an entrance can be placed
    kEntranceTooClose = 1,  // another entrance lies within three columns
    kEntranceRemove = 2,    // the column is an entrance and can be removed
    kEntranceFirstColumn = 3,
    kEntranceLastColumn = 26,
};
int32_t CheckEntrancePlacement(int32_t column);
int32_t RunEntrancePlacement();
int32_t EntrancePlacementFrame(int32_t frame);
extern int32_t gEntranceColumn;  // the entrance cursor while the sub-screen runs

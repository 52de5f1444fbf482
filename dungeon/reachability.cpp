// The check before a battle: every entrance joined and every chest reachable.
#include "dungeon/grid.h"
#include "dungeon/pathfinding.h"
#include "dungeon/traps.h"

// Floods once from the first entrance and reads the marks left behind: 1 means another entrance is
// cut off, 2 a chest, with its cell in outX and outY, and 0 that neither was found.
int CheckReachability(int32_t* outX, int32_t* outY) {
    *outX = 0;
    *outY = 0;
    // The open sides and cleared marks must be ready before the flood starts.
    UpdateOpenSides();
    ClearReachMarks();
    FloodReach(FirstEntranceColumn(), 3);
    for (int32_t x = 1; x <= 27; ++x)
        if (IsEntranceCell(CellAt(x, 0)) && CellAt(x, 3).reach == kReachUnreached) return 1;
    for (int32_t i = 0; i < kGridCells; ++i) {
        const DungeonCell& c = CellAt(i);
        if (c.trapKind == kTrapChest && c.reach == kReachUnreached) {
            *outX = i % kGridWidth;
            *outY = i / kGridWidth;
            return 2;
        }
    }
    return 0;
}

// The grid, its predicates and counts.
#include "dungeon/grid.h"

#include "dungeon/actors.h"

// Holds the dungeon grid and answers questions about it: which cell a position falls in, what kind
// of cell that is, who stands there and what lies around it. Cell kinds are worked out from the
// block and ground values on every call, so nothing needs refreshing after a cell changes. Each
// cell has two occupant slots holding actor indices, with 0 for an empty slot.
DungeonGrid gDungeonGrid = {};

// The range test must precede the casts, which are undefined for floats too large for an integer.
// An x of -0.5 truncates to column 0, while -1 gives -1.
int32_t CellIndexAtPixel(float px, float py) {
    // Whole pixels toward zero; anything left of or above the grid (or not a number) is off it.
    if (!(px > -1.0f && px < float(kGridWidth * kCellPixels) && py > -1.0f &&
          py < float(kGridHeight * kCellPixels)))
        return -1;
    return CellIndex(int32_t(px) / kCellPixels, int32_t(py) / kCellPixels);
}

int32_t CellIndexOfActor(const Actor& a) { return CellIndexAtPixel(a.x, a.y); }

int IsOutOfGrid(int32_t x, int32_t y) { return x < 0 || y < 0 || x >= kGridWidth || y >= kGridHeight; }
int IsBorderColumn(int32_t x) { return x < 1 || x >= 55; }
int IsBorderRow(int32_t y) { return y < 2 || y >= 63; }

int IsFloorCell(const DungeonCell& c) {
    return c.block == kBlockNone && c.ground >= kGroundFloorFirst && c.ground <= kGroundFloorLast;
}
int IsEntranceCell(const DungeonCell& c) { return c.ground == kGroundEntrance; }
int IsWallCell(const DungeonCell& c) { return c.block >= kBlockWallFirst && c.ground < kGroundWallFaceFirst; }
int IsWallFaceCell(const DungeonCell& c) {
    return c.ground >= kGroundWallFaceFirst && c.ground <= kGroundWallFaceLast;
}
int IsRockCell(const DungeonCell& c) { return c.ground == kGroundRock && c.block == kBlockNone; }

int CountOccupantSlots(const DungeonCell& c) { return (c.occupants[0] != 0) + (c.occupants[1] != 0); }

namespace {
// Null for an empty slot or an index past the actor capacity, so the counts by side skip both;
// CountOccupantSlots counts any non-zero value.
const Actor* Occupant(const DungeonCell& c, int slot) {
    const uint16_t i = c.occupants[slot];
    return i != 0 && i < kActorCapacity ? &ActorAt(i) : nullptr;
}
}  // namespace

int CountSideOccupants(const DungeonCell& c, int32_t side) {
    int n = 0;
    for (int s = 0; s < 2; ++s)
        if (const Actor* a = Occupant(c, s); a && ActorSide(*a) == side) ++n;
    return n;
}

int CountTrapVictims(const DungeonCell& c) {
    int n = 0;
    for (int s = 0; s < 2; ++s)
        if (const Actor* a = Occupant(c, s); a && ActorSide(*a) == 1 && !IsFlyingActor(*a) && a->knockDistance == 0)
            ++n;
    return n;
}

// The grid test runs before CellAt, so neighbours off the grid are skipped: a corner cell gives at
// most 3, an inner one 8.
int CountFloorNeighbours(int32_t x, int32_t y) {
    int n = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && !IsOutOfGrid(x + dx, y + dy) && IsFloorCell(CellAt(x + dx, y + dy))) ++n;
    return n;
}

int CountEntrancesFrom(int32_t x) {
    int n = 0;
    for (int32_t c = x < 0 ? 0 : x; c < kGridWidth; ++c)
        if (IsEntranceCell(CellAt(c, 0))) ++n;
    return n;
}

// Column 0 is not searched, so 0 can only mean that columns 1 to 27 have no entrance, even if
// CountEntrancesFrom finds one further right.
int32_t FirstEntranceColumn() {
    for (int32_t c = 1; c <= 27; ++c)
        if (IsEntranceCell(CellAt(c, 0))) return c;
    return 0;
}

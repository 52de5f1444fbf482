// Terrain edits: digging, walls, entrances, rooms, the frame, the wall
// tidy-up, the random dungeon of a new editor slot, and the open-side bits.
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/grid.h"
#include "dungeon/play_globals.h"
#include "dungeon/traps.h"
#include "engine/base/geometry.h"
#include "engine/base/random.h"

namespace {
// Digging and walling change these two bits together. PlaceEntrance splits them: its rows 1 and 2
// are terrain but not solid.
constexpr uint16_t kSolidTerrain = kCellSolid | kCellTerrain;

bool EditAndPlay() { return (gPlayKind & kPlayEditAndPlay) != 0; }

// The eight neighbours in the order up, up-right, right, down-right, down, down-left, left, up-left.
constexpr int32_t kRingDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kRingDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
}  // namespace

// Makes floor with one of three looks. The preset and baseline bits stay, so IsBaselineRestore can
// still compare the cell with its state at the start. It takes one random draw, so an added or
// dropped call shifts the later draws of GenerateRandomDungeon.
void DigCell(DungeonCell& c) {
    c.ground = uint8_t(RandomBelow(3) + kGroundFloorFirst);
    c.block = kBlockNone;
    c.flags &= uint16_t(~(kSolidTerrain | kCellLocked));
}

void MakeWall(DungeonCell& c) {
    c.ground = kGroundRock;
    c.block = uint8_t(RandomBelow(3) + kBlockWallFirst);
    c.flags = uint16_t((c.flags | kSolidTerrain) & ~kCellLocked);
}

void MakeRock(DungeonCell& c) {
    c.ground = kGroundRock;
    c.block = kBlockNone;
    c.flags = uint16_t((c.flags | kSolidTerrain) & ~kCellLocked);
}

void MakeFrameWall(DungeonCell& c) {
    c.ground = kGroundRock;
    c.block = uint8_t(RandomBelow(3) + kBlockWallFirst);
    c.flags |= kSolidTerrain | kCellLocked;
}

// Entrance cells are left alone, which lets BuildDungeonFrame run after PlaceEntrance without
// closing the entrance.
void MakeFrameRock(DungeonCell& c) {
    if (IsEntranceCell(c)) return;
    c.ground = kGroundRock;
    c.block = kBlockNone;
    c.flags |= kSolidTerrain | kCellLocked;
}

// Changes the look of the ground only; block and flags stay, so the rock under a wall remains
// solid.
void MakeWallFace(DungeonCell& c) { c.ground = uint8_t(RandomBelow(3) + kGroundWallFaceFirst); }

// True when the cell is now the opposite of its baseline, so the next edit would put it back.
// Solid at the baseline and floor now gives 1 == 1, true; solid then and still solid gives 1 == 0,
// false. MarkBuildBaseline must have set the bit first.
int IsBaselineRestore(const DungeonCell& c) { return ((c.flags & kCellBaseSolid) != 0) == (IsFloorCell(c) != 0); }

// Returns 0 and leaves the cell as it is when there is too little Ghost. Edit & Play digs for
// free.
int DigCellPaid(DungeonCell& c) {
    if (EditAndPlay()) {
        DigCell(c);
        return 1;
    }
    // The baseline was floor and a wall stands here now, so digging undoes the wall and pays its
    // price back instead of charging for a dig.
    if (IsBaselineRestore(c)) {
        AddGhost(gBuildItems[kToolWall].cost, kGhostCap);
        gMoneyFlash = 20;
        DigCell(c);
        return 1;
    }
    // The test must precede the subtraction: gGhost is stored as 16 unsigned bits and would wrap
    // to a huge sum.
    if (gGhost < gBuildItems[kToolDig].cost) return 0;
    gGhost = uint16_t(gGhost - gBuildItems[kToolDig].cost);
    DigCell(c);
    return 1;
}

int BuildWallPaid(int32_t x, int32_t y) {
    if (IsOutOfGrid(x, y)) return 0;
    DungeonCell& c = CellAt(x, y);
    if (EditAndPlay()) {
        MakeWall(c);
        return 1;
    }
    // The mirror case of DigCellPaid: walling up a cell that was dug gives the digging cost back.
    if (IsBaselineRestore(c)) {
        AddGhost(gBuildItems[kToolDig].cost, kGhostCap);
        gMoneyFlash = 20;
        MakeWall(c);
        return 1;
    }
    if (gGhost < gBuildItems[kToolWall].cost) return 0;
    gGhost = uint16_t(gGhost - gBuildItems[kToolWall].cost);
    MakeWall(c);
    return 1;
}

// Overwrites what was there without a refund. Charge 0 makes the new trap ready at once.
void SetCellTrap(DungeonCell& c, int32_t kind, int32_t direction) {
    c.trapKind = uint8_t(kind);
    c.trapDirection = uint8_t(direction);
    c.trapParam = 0;
    c.trapCharge = 0;
}

void RemoveCellTrap(DungeonCell& c, int32_t refund) {
    if (c.trapKind == 0) return;
    // A chest holding an item is not refunded. The kind is also checked against the table size,
    // and the price is read before the kind is cleared below.
    if (refund && !(c.trapKind == kTrapChest && c.trapParam != 0) && c.trapKind < kBuildItemCount)
        AddGhost(gBuildItems[c.trapKind].cost, kGhostCap);
    c.trapKind = 0;
    c.trapParam = 0;
    c.trapCharge = 0;
    c.trapDirection = 0;
}

void ClearTrapsAround(int32_t x, int32_t y) {
    for (int32_t cy = y - 1; cy <= y + 1; ++cy)
        for (int32_t cx = x - 1; cx <= x + 1; ++cx) {
            if (IsOutOfGrid(cx, cy)) continue;
            DungeonCell& c = CellAt(cx, cy);
            if (c.trapKind != 0 && c.trapKind != kTrapChest) RemoveCellTrap(c, 0);
        }
}

// Builds a locked shaft in rows 0 to 2, solid at the top and passable below, and digs row 3 so
// that it opens onto floor. Traps in the shaft are removed, with a refund outside Edit & Play.
void PlaceEntrance(int32_t x) {
    if (x < 0 || x >= kGridWidth) return;
    for (int32_t y = 0; y < 3; ++y) {
        DungeonCell& c = CellAt(x, y);
        c.ground = kGroundEntrance;
        if (y == 0)
            c.flags |= kCellSolid;
        else
            c.flags &= uint16_t(~kCellSolid);
        c.flags |= kCellTerrain | kCellLocked;
        c.block = kBlockNone;
        RemoveCellTrap(c, !EditAndPlay());
    }
    DigCell(CellAt(x, 3));
}

void ClearEntrance(int32_t x) {
    if (x < 0 || x >= kGridWidth) return;
    for (int32_t y = 0; y < 3; ++y) CellAt(x, y).ground = kGroundRock;
}

void DigRoom(int32_t cx, int32_t cy, int32_t w, int32_t h) {
    // Width 5 around column 10 covers 8..12; width 4 covers 8..11, so an even size reaches one
    // cell further left and up.
    RectXYWH r{cx - w / 2, cy - h / 2, w, h};
    ClipRectTo(RectXYWH{0, 0, kGridWidth, kGridHeight}, &r, 1);
    const int32_t right = r.x + r.w - 1, bottom = r.y + r.h - 1;
    for (int32_t y = r.y; y <= bottom; ++y)
        for (int32_t x = r.x; x <= right; ++x) {
            // Corners are taken from the rectangle after clipping and stay undug, which rounds the
            // room off.
            const bool corner = (x == r.x || x == right) && (y == r.y || y == bottom);
            if (corner || IsOutOfGrid(x, y) || IsEntranceCell(CellAt(x, y))) continue;
            DigCell(CellAt(x, y));
        }
}

// Two passes in a fixed order: the first drops walls that touch no floor, the second closes in the
// floor that remains. MakeWall and MakeWallFace draw random looks, so the order of the loops also
// decides the pattern.
void TidyWalls() {
    const int32_t refund = !EditAndPlay();
    // Walls with no floor around them go back to rock, with the wall face under them.
    for (int32_t x = 1; x <= 54; ++x)
        for (int32_t y = 1; y <= 62; ++y) {
            DungeonCell& c = CellAt(x, y);
            // Preset cells are kept even when no floor touches them.
            if (!IsWallCell(c) || (c.flags & kCellPreset) || CountFloorNeighbours(x, y) != 0) continue;
            MakeRock(c);
            RemoveCellTrap(c, refund);
            DungeonCell& below = CellAt(x, y + 1);
            if (IsWallFaceCell(below)) MakeRock(below);
        }
    // Every floor cell is closed in by walls, and every wall shows its face on the rock under it.
    for (int32_t x = 1; x <= 54; ++x)
        for (int32_t y = 1; y <= 62; ++y) {
            DungeonCell& c = CellAt(x, y);
            if (IsFloorCell(c)) {
                for (int k = 0; k < 8; ++k) {
                    const int32_t nx = x + kRingDx[k], ny = y + kRingDy[k];
                    // The loops stay within columns 1..54 and rows 1..62, so each of the eight
                    // neighbours lies inside the grid and needs no check.
                    DungeonCell& n = CellAt(nx, ny);
                    if (IsFloorCell(n) || IsEntranceCell(n) || IsWallCell(n) || (n.flags & kCellPreset)) continue;
                    MakeWall(n);
                    if (ny < 63 && IsRockCell(CellAt(nx, ny + 1))) MakeWallFace(CellAt(nx, ny + 1));
                }
            } else if (IsWallCell(c) && y <= 61 && IsRockCell(CellAt(x, y + 1))) {
                MakeWallFace(CellAt(x, y + 1));
            }
        }
}

// The side columns come last and overwrite the ends of the top rows, so columns 0 and 55 are wall
// over their full height.
void BuildDungeonFrame() {
    for (int32_t x = 0; x < kGridWidth; ++x) {
        MakeFrameRock(CellAt(x, 0));
        MakeFrameRock(CellAt(x, 1));
        MakeFrameWall(CellAt(x, 63));
    }
    for (int32_t y = 0; y < kGridHeight; ++y) {
        MakeFrameWall(CellAt(0, y));
        MakeFrameWall(CellAt(55, y));
    }
}

// The order of the random calls is part of the result: moving one changes the dungeon a given
// sequence produces. The grid is not cleared here; the entrance and room are cut into what it
// holds.
void GenerateRandomDungeon() {
    const int32_t x = RandomBetween(10, 25);
    PlaceEntrance(x);
    const int32_t w = RandomBetween(3, 8);
    const int32_t h = RandomBetween(3, 8);
    RandomBelow(100);  // drawn and not used: keeps the sequence of stored dungeons
    // The centre row h / 2 + 3 puts the top of the room at row 3 for any height, right under the
    // shaft: h = 3 gives centre 4, h = 8 gives centre 7.
    DigRoom(x, h / 2 + 3, w, h);
    gCursorX = x;
    gCursorY = 3;
    gScrollX = 0;
    gScrollY = 0;
    BuildDungeonFrame();
    TidyWalls();
    ClearActors();
    Actor& q = Queen();
    q.direction = 4;
    q.x = float(16 * x + 8);
    // 72 is 16 * 4 + 8, the middle of row 4, and must agree with the cell entered below.
    q.y = 72.0f;
    EnterCell(q, CellAt(x, 4));
    DungeonCell& chest = CellAt(x + 1, 4);
    DigCell(chest);
    SetCellTrap(chest, kTrapChest, 0);
    chest.trapParam = 0;
}

// Records what the paid edits compare against. The preset bit is only ever added here, while the
// solid bit is written afresh for each cell.
void MarkBuildBaseline() {
    for (DungeonCell& c : gDungeonGrid.cells) {
        if (c.occupantCount != 0 || c.trapKind != 0) c.flags |= kCellPreset;
        if (IsFloorCell(c))
            c.flags &= uint16_t(~kCellBaseSolid);
        else
            c.flags |= kCellBaseSolid;
    }
}

// Works out the open bits again from the solid bits of the four neighbours, so it has to run after
// terrain changes. Updating in place is fine because no solid bit is touched.
void UpdateOpenSides() {
    for (int32_t y = 0; y < kGridHeight; ++y)
        for (int32_t x = 0; x < kGridWidth; ++x) {
            DungeonCell& c = CellAt(x, y);
            uint16_t f = uint16_t(c.flags & ~kCellOpenSides);
            // Sides on the edge of the grid are never open; the bounds test also keeps the
            // neighbour lookup inside the grid.
            if (x >= 1 && !(CellAt(x - 1, y).flags & kCellSolid)) f |= kCellOpenLeft;
            if (x < 55 && !(CellAt(x + 1, y).flags & kCellSolid)) f |= kCellOpenRight;
            if (y >= 1 && !(CellAt(x, y - 1).flags & kCellSolid)) f |= kCellOpenUp;
            if (y < 63 && !(CellAt(x, y + 1).flags & kCellSolid)) f |= kCellOpenDown;
            c.flags = f;
        }
}

// The dungeon grid: 56 x 64 cells of terrain, occupants, one trap or chest,
// flags, a flood reach mark and zombie corpses. The grid is stored whole in
// save files and in the dungeon image of DG files, so the cell layout below
// is a file format (little-endian, no padding).
#pragma once

#include <cstddef>
#include <cstdint>

struct Actor;
struct SurfaceView;

enum : int32_t {
    kGridWidth = 56,
    kGridHeight = 64,
    kGridCells = kGridWidth * kGridHeight,  // 3,584
    kCellPixels = 16,
};

// Ground tiles.
enum : uint8_t {
    kGroundRock = 0,
    kGroundFloorFirst = 1,   // 1..3, chosen at random when dug
    kGroundFloorLast = 3,
    kGroundWallFaceFirst = 7,  // 7..9, the visible front of a wall above
    kGroundWallFaceLast = 9,
    kGroundEntrance = 10,
};
// Block tiles: 0 none, 4..6 wall.
enum : uint8_t {
    kBlockNone = 0,
    kBlockWallFirst = 4,
    kBlockWallLast = 6,
};

// Cell flag bits.
enum : uint16_t {
    kCellSolid = 0x0001,        // no actor may move in; open sides look only at this bit
    kCellTerrain = 0x0002,      // rock, wall, frame or entrance; cleared when dug
    kCellLocked = 0x0008,       // the build phase refuses the cell
    kCellOpenLeft = 0x0010,
    kCellOpenDown = 0x0020,
    kCellOpenRight = 0x0040,
    kCellOpenUp = 0x0080,
    kCellOpenSides = 0x00F0,
    kCellPreset = 0x0100,       // held a trap or an actor when the build phase began
    kCellBaseSolid = 0x0200,    // was not floor when the build phase began
};

enum : uint16_t { kReachUnreached = 65535 };
enum : uint8_t { kCorpseTimerStart = 150 };

struct DungeonCell {
    uint8_t ground;          // 0 rock, 1..3 floor, 7..9 wall face, 10 entrance
    uint8_t block;           // 0 none, 4..6 wall
    uint16_t occupants[2];   // actor indexes, 0 = empty
    uint8_t occupantCount;   // 0..2
    uint8_t trapKind;        // 0 none, 3..15 (14 the treasure chest)
    uint8_t trapParam;       // a chest's item id, 0 = heal potion
    int8_t trapCharge;       // 0 armed, > 0 recharging, < 0 active (ticks left, negated)
    uint8_t reserved10;
    uint8_t trapDirection;   // 0, 2, 4 or 6
    uint16_t flags;
    uint16_t reach;          // flood distance, 65535 unreached
    uint8_t corpseCount;     // zombie corpses waiting to rise
    uint8_t corpseTimer;     // ticks until the next rises
    uint8_t reserved18[4];
};

static_assert(sizeof(DungeonCell) == 22);
static_assert(offsetof(DungeonCell, ground) == 0);
static_assert(offsetof(DungeonCell, block) == 1);
static_assert(offsetof(DungeonCell, occupants) == 2);
static_assert(offsetof(DungeonCell, occupantCount) == 6);
static_assert(offsetof(DungeonCell, trapKind) == 7);
static_assert(offsetof(DungeonCell, trapParam) == 8);
static_assert(offsetof(DungeonCell, trapCharge) == 9);
static_assert(offsetof(DungeonCell, reserved10) == 10);
static_assert(offsetof(DungeonCell, trapDirection) == 11);
static_assert(offsetof(DungeonCell, flags) == 12);
static_assert(offsetof(DungeonCell, reach) == 14);
static_assert(offsetof(DungeonCell, corpseCount) == 16);
static_assert(offsetof(DungeonCell, corpseTimer) == 17);
static_assert(offsetof(DungeonCell, reserved18) == 18);

// Row-major: cell index = x + 56 * y.
struct DungeonGrid {
    DungeonCell cells[kGridCells];
};
static_assert(sizeof(DungeonGrid) == 78848);

// The current dungeon's grid (a field of the save block).
extern DungeonGrid gDungeonGrid;

inline int32_t CellIndex(int32_t x, int32_t y) { return x + kGridWidth * y; }
inline DungeonCell& CellAt(int32_t x, int32_t y) { return gDungeonGrid.cells[CellIndex(x, y)]; }
inline DungeonCell& CellAt(int32_t index) { return gDungeonGrid.cells[index]; }
inline int32_t CellIndexOf(const DungeonCell* cell) { return int32_t(cell - gDungeonGrid.cells); }

// Cell of a pixel position: whole pixels divided by 16; -1 when the position
// lies off the grid (surface walkers left of column 0, above row 0).
int32_t CellIndexAtPixel(float px, float py);
int32_t CellIndexOfActor(const Actor& a);

// Predicates and counts (x, y cell numbers).
int IsOutOfGrid(int32_t x, int32_t y);
int IsBorderColumn(int32_t x);
int IsBorderRow(int32_t y);
int IsFloorCell(const DungeonCell& c);
int IsEntranceCell(const DungeonCell& c);
int IsWallCell(const DungeonCell& c);
int IsWallFaceCell(const DungeonCell& c);
int IsRockCell(const DungeonCell& c);
int CountOccupantSlots(const DungeonCell& c);
int CountSideOccupants(const DungeonCell& c, int32_t side);
int CountTrapVictims(const DungeonCell& c);
int CountFloorNeighbours(int32_t x, int32_t y);
int CountEntrancesFrom(int32_t x);
int32_t FirstEntranceColumn();

// Terrain edits.
void DigCell(DungeonCell& c);
void MakeWall(DungeonCell& c);
void MakeRock(DungeonCell& c);
void MakeFrameWall(DungeonCell& c);
void MakeFrameRock(DungeonCell& c);
void MakeWallFace(DungeonCell& c);
// 1 when an edit of the cell takes back an edit of this build phase (refunded).
int IsBaselineRestore(const DungeonCell& c);
int DigCellPaid(DungeonCell& c);
int BuildWallPaid(int32_t x, int32_t y);
void PlaceEntrance(int32_t x);
void ClearEntrance(int32_t x);
void DigRoom(int32_t cx, int32_t cy, int32_t w, int32_t h);
void TidyWalls();
void BuildDungeonFrame();
void GenerateRandomDungeon();
void MarkBuildBaseline();
void UpdateOpenSides();

// Trap cells of the build view.
void SetCellTrap(DungeonCell& c, int32_t kind, int32_t direction);
// Removes the trap; refund non-zero pays back its cost (an item chest cost nothing).
void RemoveCellTrap(DungeonCell& c, int32_t refund);
// Removes the traps, not chests, of the 3 x 3 cells around (x, y) without refund.
void ClearTrapsAround(int32_t x, int32_t y);

// Human-side occupants of the cells one to length steps from (x, y) in
// direction dir, stopping before the grid's edge, a wall or an entrance.
int ScanLine(int32_t x, int32_t y, int32_t dir, int32_t length);

// Zombie corpses.
void AddCorpse(const Actor& a);
void ReviveCorpse(int32_t x, int32_t y);

// Occupancy. EnterCell returns 1 when recorded, 0 when the cell is full or off the grid.
int EnterCell(Actor& a, DungeonCell& c);
int EnterCellAtPosition(Actor& a);
void LeaveCell(Actor& a);
int32_t BlockingOccupant(const Actor& mover, const DungeonCell& c);
// -1 blocked by terrain, else a blocking occupant's index, else 0.
int32_t CanMoveTo(const Actor& mover, float nx, float ny);
// Moves the actor to (nx, ny) through its cells; when the new cell refuses it
// the actor stays where it was. Returns 1 when moved.
int RelocateActor(Actor& a, float nx, float ny);

// View helpers.
void CenterViewOnY(float y);
void DrawEntranceMarkers(const SurfaceView& view);

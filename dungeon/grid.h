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

// The current dungeon's grid (a part of the save block).
extern DungeonGrid gDungeonGrid;

inline int32_t CellIndex(int32_t x, int32_t y) { return x + kGridWidth * y; }
inline DungeonCell& CellAt(int32_t x, int32_t y) { return gDungeonGrid.cells[CellIndex(x, y)]; }
inline DungeonCell& CellAt(int32_t index) { return gDungeonGrid.cells[index]; }
inline int32_t CellIndexOf(const DungeonCell* cell) { return int32_t(cell - gDungeonGrid.cells); }

// The grid: terrain kinds, edits and their Ghost, rooms, the wall tidy-up,
// open sides, the line scan, corpses and the occupancy of cells.
#include "tests/dungeon/dungeon_fixture.h"

namespace dtest {
namespace {

using GridTest = DungeonTest;

// Renders the terrain of a rectangle: '#' wall, '.' floor, '_' wall face, ' ' rock, 'E' entrance.
std::vector<std::string> Terrain(int x0, int y0, int w, int h) {
    std::vector<std::string> out;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            const DungeonCell& c = CellAt(x, y);
            row += IsEntranceCell(c) ? 'E' : IsFloorCell(c) ? '.' : IsWallCell(c) ? '#' : IsWallFaceCell(c) ? '_' : ' ';
        }
        out.push_back(row);
    }
    return out;
}

TEST_F(GridTest, TerrainEditsSetTilesAndFlags) {
    struct Case {
        const char* name;
        void (*edit)(DungeonCell&);
        uint16_t startFlags;
        int groundLo, groundHi, blockLo, blockHi;
        uint16_t flags;
    } cases[] = {
        {"dig", DigCell, kCellSolid | kCellTerrain | kCellLocked | kCellPreset, 1, 3, 0, 0, kCellPreset},
        {"wall", MakeWall, kCellLocked, 0, 0, 4, 6, kCellSolid | kCellTerrain},
        {"rock", MakeRock, kCellLocked | kCellBaseSolid, 0, 0, 0, 0, kCellSolid | kCellTerrain | kCellBaseSolid},
        {"frame wall", MakeFrameWall, 0, 0, 0, 4, 6, kCellSolid | kCellTerrain | kCellLocked},
        {"frame rock", MakeFrameRock, 0, 0, 0, 0, 0, kCellSolid | kCellTerrain | kCellLocked},
    };
    for (const Case& c : cases) {
        for (int n = 0; n < 30; ++n) {
            DungeonCell cell{};
            cell.ground = 2;
            cell.block = 5;
            cell.flags = c.startFlags;
            c.edit(cell);
            EXPECT_GE(cell.ground, c.groundLo) << c.name;
            EXPECT_LE(cell.ground, c.groundHi) << c.name;
            EXPECT_GE(cell.block, c.blockLo) << c.name;
            EXPECT_LE(cell.block, c.blockHi) << c.name;
            EXPECT_EQ(cell.flags, c.flags) << c.name;
        }
    }
    DungeonCell entrance{};
    entrance.ground = kGroundEntrance;
    MakeFrameRock(entrance);
    EXPECT_EQ(entrance.ground, kGroundEntrance);
    EXPECT_EQ(entrance.flags, 0);
}

TEST_F(GridTest, TerrainPredicates) {
    struct Case {
        uint8_t ground, block;
        int floor, wall, face, entrance, rock;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 1}, {1, 0, 1, 0, 0, 0, 0}, {3, 0, 1, 0, 0, 0, 0}, {0, 4, 0, 1, 0, 0, 0},
        {6, 6, 0, 1, 0, 0, 0}, {7, 0, 0, 0, 1, 0, 0}, {9, 4, 0, 0, 1, 0, 0}, {10, 0, 0, 0, 0, 1, 0},
        {2, 4, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DungeonCell cell{};
        cell.ground = c.ground;
        cell.block = c.block;
        EXPECT_EQ(IsFloorCell(cell), c.floor) << int(c.ground) << "/" << int(c.block);
        EXPECT_EQ(IsWallCell(cell), c.wall) << int(c.ground) << "/" << int(c.block);
        EXPECT_EQ(IsWallFaceCell(cell), c.face) << int(c.ground) << "/" << int(c.block);
        EXPECT_EQ(IsEntranceCell(cell), c.entrance) << int(c.ground) << "/" << int(c.block);
        EXPECT_EQ(IsRockCell(cell), c.rock) << int(c.ground) << "/" << int(c.block);
    }
    EXPECT_TRUE(IsOutOfGrid(-1, 0) && IsOutOfGrid(56, 0) && IsOutOfGrid(0, 64) && IsOutOfGrid(0, -1));
    EXPECT_FALSE(IsOutOfGrid(55, 63));
    EXPECT_TRUE(IsBorderColumn(0) && IsBorderColumn(55) && !IsBorderColumn(1) && !IsBorderColumn(54));
    EXPECT_TRUE(IsBorderRow(1) && IsBorderRow(63) && !IsBorderRow(2) && !IsBorderRow(62));
}

TEST_F(GridTest, PaidDigAndWallChargeRefundAndRefuse) {
    LoadMap({"###", "#.#", "###"}, {}, 10, 10);
    MarkBuildBaseline();
    DungeonCell& rock = CellAt(11, 9);  // solid when the build phase began
    // Exactly the dig cost in Ghost succeeds and leaves 0.
    gGhost = 20;
    EXPECT_EQ(DigCellPaid(rock), 1);
    EXPECT_EQ(gGhost, 0);
    EXPECT_TRUE(IsFloorCell(rock));
    // Walling it again takes the dig back: the dig cost is refunded.
    EXPECT_EQ(BuildWallPaid(11, 9), 1);
    EXPECT_EQ(gGhost, 20);
    EXPECT_EQ(gMoneyFlash, 20);
    // A new wall on the old floor costs 30; with 29 it is refused and nothing changes.
    gGhost = 29;
    const DungeonCell before = CellAt(11, 11);
    EXPECT_EQ(BuildWallPaid(11, 11), 0);
    EXPECT_EQ(gGhost, 29);
    EXPECT_EQ(std::memcmp(&before, &CellAt(11, 11), sizeof before), 0);
    gGhost = 30;
    EXPECT_EQ(BuildWallPaid(11, 11), 1);
    EXPECT_EQ(gGhost, 0);
    // Digging it back refunds the wall cost.
    EXPECT_EQ(DigCellPaid(CellAt(11, 11)), 1);
    EXPECT_EQ(gGhost, 30);
    // Refunds saturate at the top of the Ghost field.
    EXPECT_EQ(DigCellPaid(rock), 1);
    gGhost = 65530;
    EXPECT_EQ(BuildWallPaid(11, 9), 1);
    EXPECT_EQ(gGhost, 65535);
    // Dungeon Edit & Play builds free.
    gPlayKind = kPlayEditAndPlay;
    gGhost = 0;
    EXPECT_EQ(DigCellPaid(CellAt(12, 12)), 1);
    EXPECT_EQ(BuildWallPaid(11, 11), 1);
    EXPECT_EQ(gGhost, 0);
}

TEST_F(GridTest, EntranceOpensRowsOneAndTwoAndDigsRowThree) {
    LoadMap({"#####"}, {}, 4, 0);
    SetCellTrap(CellAt(6, 1), kTrapFloorSpear, 0);
    gGhost = 0;
    PlaceEntrance(6);
    for (int y = 0; y < 3; ++y) {
        EXPECT_TRUE(IsEntranceCell(CellAt(6, y)));
        EXPECT_EQ(CellAt(6, y).flags & (kCellTerrain | kCellLocked), kCellTerrain | kCellLocked);
        EXPECT_EQ(CellAt(6, y).flags & kCellSolid, y == 0 ? kCellSolid : 0);
        EXPECT_EQ(CellAt(6, y).block, 0);
    }
    EXPECT_EQ(CellAt(6, 1).trapKind, 0);
    EXPECT_EQ(gGhost, gBuildItems[kTrapFloorSpear].cost);  // removed with refund
    EXPECT_TRUE(IsFloorCell(CellAt(6, 3)));
    EXPECT_EQ(FirstEntranceColumn(), 6);
    EXPECT_EQ(CountEntrancesFrom(6), 1);
    EXPECT_EQ(CountEntrancesFrom(7), 0);
    EXPECT_EQ(CountEntrancesFrom(56), 0);
    ClearEntrance(6);
    EXPECT_EQ(FirstEntranceColumn(), 0);
}

TEST_F(GridTest, RoomsAreNotchedAndMovedInsideTheGrid) {
    LoadMap({});
    DigRoom(10, 10, 5, 4);  // {8, 8, 5, 4}
    EXPECT_EQ(Terrain(7, 7, 7, 6), (std::vector<std::string>{
                                       "       ",
                                       "  ...  ",
                                       " ..... ",
                                       " ..... ",
                                       "  ...  ",
                                       "       ",
                                   }));
    // Sticking out past the lower right corner: moved back inside, to {52, 60, 4, 4}.
    LoadMap({});
    DigRoom(55, 63, 4, 4);
    EXPECT_EQ(Terrain(51, 59, 5, 5), (std::vector<std::string>{
                                         "     ",
                                         "  .. ",
                                         " ....",
                                         " ....",
                                         "  .. ",
                                     }));
}

TEST_F(GridTest, TidyWallsClosesFloorsAndDropsLooseWalls) {
    LoadMap({
                "          ",
                "  ...     ",
                "  ...  #  ",
                "          ",
                "          ",
            },
            {}, 10, 10);
    // A preset wall stays even with no floor near it.
    MakeWall(CellAt(18, 13));
    CellAt(18, 13).flags |= kCellPreset;
    TidyWalls();
    EXPECT_EQ(Terrain(10, 10, 10, 5), (std::vector<std::string>{
                                          " #####    ",
                                          " #...#    ",
                                          " #...#    ",
                                          " #####  # ",
                                          " _____  _ ",
                                      }));
}

TEST_F(GridTest, TidyWallsRefundsATrapOnALooseWall) {
    LoadMap({"#"}, {}, 20, 20);
    SetCellTrap(CellAt(20, 20), kTrapWallArrow, 2);
    gGhost = 0;
    TidyWalls();
    EXPECT_TRUE(IsRockCell(CellAt(20, 20)));
    EXPECT_EQ(CellAt(20, 20).trapKind, 0);
    EXPECT_EQ(gGhost, gBuildItems[kTrapWallArrow].cost);
}

TEST_F(GridTest, OpenSidesLookOnlyAtTheNeighboursSolidBit) {
    LoadMap({
        "###",
        "#..",
        "#.#",
    });
    // (1, 1): left and up are walls, right and down open; its own solidity does not matter.
    EXPECT_EQ(CellAt(1, 1).flags & kCellOpenSides, kCellOpenRight | kCellOpenDown);
    CellAt(1, 1).flags |= kCellSolid;
    UpdateOpenSides();
    EXPECT_EQ(CellAt(1, 1).flags & kCellOpenSides, kCellOpenRight | kCellOpenDown);
    EXPECT_EQ(CellAt(2, 1).flags & kCellOpenLeft, 0);  // (1, 1) is solid now
    // Cells of the grid's edge have no open side toward the outside.
    for (DungeonCell& c : gDungeonGrid.cells) c.flags = 0;
    UpdateOpenSides();
    EXPECT_EQ(CellAt(0, 0).flags & kCellOpenSides, kCellOpenRight | kCellOpenDown);
    EXPECT_EQ(CellAt(55, 63).flags & kCellOpenSides, kCellOpenLeft | kCellOpenUp);
}

TEST_F(GridTest, ScanLineCountsHumansAndStopsAtWallsAndEntrances) {
    LoadMap({
                "#E######",
                "#E.f.f.#",
                "#Ef..#f#",
                "#......#",
            },
            {}, 0, 0);
    // From (7, 1) leftwards: f at 5 and 3, stop at the entrance in column 1.
    EXPECT_EQ(ScanLine(7, 1, 6, 10), 2);
    EXPECT_EQ(ScanLine(7, 1, 6, 2), 1);   // the length limits the scan
    EXPECT_EQ(ScanLine(3, 1, 6, 10), 0);  // the start cell is not counted
    // From (7, 2) leftwards: the wall in column 5 stops the scan before the f in column 2.
    EXPECT_EQ(ScanLine(7, 2, 6, 10), 1);
    // Monsters are not counted.
    LoadMap({"#..z.#"});
    EXPECT_EQ(ScanLine(0, 0, 2, 5), 0);
}

TEST_F(GridTest, EnterCellRefusesAThirdActorAndLeaveCellNeedsAMatch) {
    LoadMap({"..."});
    Actor* a = SpawnActor(1, 0, kKindZombie, 0);
    Actor* b = SpawnActor(1, 0, kKindZombie, 0);
    ASSERT_TRUE(a && b);
    const int32_t end = gActorEnd, monsters = gMonsterCount;
    EXPECT_EQ(SpawnActor(1, 0, kKindZombie, 0), nullptr);  // the cell is full: no spawn at all
    EXPECT_EQ(gActorEnd, end);
    EXPECT_EQ(gMonsterCount, monsters);
    EXPECT_EQ(CellAt(1, 0).occupantCount, 2);
    // An actor standing elsewhere leaving "its" cell changes nothing here.
    Actor* c = SpawnActor(2, 0, kKindZombie, 0);
    ASSERT_TRUE(c);
    c->x = a->x;  // stands over cell (1, 0) but is not recorded there
    LeaveCell(*c);
    EXPECT_EQ(CellAt(1, 0).occupantCount, 2);
    LeaveCell(*a);
    EXPECT_EQ(CellAt(1, 0).occupantCount, 1);
    EXPECT_EQ(CellAt(1, 0).occupants[0], 0);
    EXPECT_EQ(CellAt(1, 0).occupants[1], b->index);
    // Off the grid: nothing is entered or left.
    Actor* s = SpawnActor(0, -1, kKindFighter, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x, -24.0f);
    EXPECT_EQ(EnterCellAtPosition(*s), 0);
    LeaveCell(*s);
    EXPECT_EQ(CellIndexOfActor(*s), -1);
}

TEST_F(GridTest, CanMoveToRefusesTerrainSqueezesAndEntrances) {
    LoadMap({
        "#E#####",
        "#E#...#",
        "#z#z#.#",
        "#..#..#",
    });
    Actor& z = ActorIn(3, 2);  // centre (56, 40)
    struct Case {
        float x, y;
        int32_t expect;
        const char* what;
    } cases[] = {
        {56.0f, 24.0f, 0, "up into an open cell"},
        {72.0f, 40.0f, -1, "right into a wall"},
        {72.0f, 24.0f, 0, "up-right with one side open"},
        {40.0f, 56.0f, -1, "down-left squeezing between two walls"},
        {72.0f, 56.0f, -1, "down-right squeezing between two walls"},
        {-3.0f, 40.0f, -1, "off the grid to the left"},
        {56.0f, 1030.0f, -1, "below the grid"},
    };
    for (const Case& c : cases) EXPECT_EQ(CanMoveTo(z, c.x, c.y), c.expect) << c.what;
    // Only humans may step into an entrance cell.
    Actor& m = ActorIn(1, 2);
    EXPECT_EQ(CanMoveTo(m, 24.0f, 24.0f), -1);
    m.flags |= kActorHuman;
    EXPECT_EQ(CanMoveTo(m, 24.0f, 24.0f), 0);
}

TEST_F(GridTest, BlockingOccupantRules) {
    LoadMap({"....", "...."});
    PlaceQueen(3, 0);
    Actor* m = SpawnActor(0, 0, kKindZombie, 0);
    Actor* friendly = SpawnActor(1, 0, kKindZombie, 0);
    Actor* enemy = SpawnActor(2, 0, kKindFighter, 0);
    ASSERT_TRUE(m && friendly && enemy);
    enemy->flags |= kActorHuman;
    // Itself in its own cell never blocks.
    EXPECT_EQ(CanMoveTo(*m, m->x + 1.0f, m->y), 0);
    // The other side blocks; the queen blocks her own side.
    EXPECT_EQ(BlockingOccupant(*m, CellAt(2, 0)), enemy->index);
    EXPECT_EQ(BlockingOccupant(*m, CellAt(3, 0)), kQueenIndex);
    // A friend blocks only when the mover's point (x + 12, y + 12) lies in its 8 x 8 square.
    friendly->x = 24.0f;
    friendly->y = 8.0f;
    m->x = 12.0f;
    m->y = -4.0f + 8.0f;  // point (24, 16): outside (y 8..15)
    EXPECT_EQ(BlockingOccupant(*m, CellAt(1, 0)), 0);
    m->y = 0.5f;  // point (24, 12)
    EXPECT_EQ(BlockingOccupant(*m, CellAt(1, 0)), friendly->index);
    m->x = 19.9f;  // point (31, 12): last column inside
    EXPECT_EQ(BlockingOccupant(*m, CellAt(1, 0)), friendly->index);
    m->x = 20.0f;  // point (32, 12): the right edge is outside
    EXPECT_EQ(BlockingOccupant(*m, CellAt(1, 0)), 0);
    // A full cell blocks with its first occupant, whoever moves.
    Actor* second = SpawnActor(1, 0, kKindZombie, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(BlockingOccupant(*m, CellAt(1, 0)), CellAt(1, 0).occupants[0]);
    EXPECT_EQ(BlockingOccupant(*friendly, CellAt(1, 0)), CellAt(1, 0).occupants[0]);
}

TEST_F(GridTest, CorpsesRiseAsHalfStrengthZombies) {
    LoadMap({"...", "..."}, {}, 5, 5);
    gScrollY = 0;
    Actor* z = SpawnActor(6, 5, kKindZombie, 0);
    ASSERT_TRUE(z);
    AddCorpse(*z);
    AddCorpse(*z);
    EXPECT_EQ(CellAt(6, 5).corpseCount, 2);
    EXPECT_EQ(CellAt(6, 5).corpseTimer, 150);
    LeaveCell(*z);
    DeleteActor(z);
    headless::ClearAudioLog();
    ReviveCorpse(6, 5);
    EXPECT_EQ(CellAt(6, 5).corpseCount, 1);
    EXPECT_EQ(CellAt(6, 5).corpseTimer, 150);
    ASSERT_EQ(CellAt(6, 5).occupantCount, 1);
    const Actor& risen = ActorIn(6, 5);
    EXPECT_EQ(risen.kind, kKindZombie);
    EXPECT_EQ(risen.hp, 45);
    EXPECT_EQ(risen.busy, 8);
    EXPECT_EQ(uitest::PlayedSounds(), std::vector<int>{44});
    EXPECT_EQ(gProjectiles[0].life, 12);  // the cell effect
    // A cell holding two actors retries two odd ticks later.
    SpawnActor(6, 5, kKindZombie, 0);
    ReviveCorpse(6, 5);
    EXPECT_EQ(CellAt(6, 5).corpseCount, 1);
    EXPECT_EQ(CellAt(6, 5).corpseTimer, 2);
    EXPECT_EQ(CheckInvariants(), 0);
}

TEST_F(GridTest, CorpseCountStopsAt255) {
    LoadMap({"."}, {}, 3, 3);
    Actor* z = SpawnActor(3, 3, kKindZombie, 0);
    ASSERT_TRUE(z);
    CellAt(3, 3).corpseCount = 255;
    CellAt(3, 3).corpseTimer = 7;
    AddCorpse(*z);
    EXPECT_EQ(CellAt(3, 3).corpseCount, 255);
    EXPECT_EQ(CellAt(3, 3).corpseTimer, 7);
}

TEST_F(GridTest, RandomDungeonIsPlayable) {
    for (uint32_t seed : {1u, 2u, 77u, 123456u}) {
        ResetDungeonState();
        SeedRandom(seed);
        GenerateRandomDungeon();
        const int x = gCursorX;
        EXPECT_GE(x, 10);
        EXPECT_LE(x, 25);
        EXPECT_EQ(gCursorY, 3);
        EXPECT_TRUE(IsEntranceCell(CellAt(x, 0)));
        EXPECT_EQ(CellAt(x, 4).occupants[0], kQueenIndex);
        EXPECT_EQ(Queen().x, float(16 * x + 8));
        EXPECT_EQ(Queen().y, 72.0f);
        EXPECT_EQ(CellAt(x + 1, 4).trapKind, kTrapChest);
        EXPECT_TRUE(IsFloorCell(CellAt(x + 1, 4)));
        // The frame: rock rows 0 and 1 (but the entrance), walls in row 63 and the side columns.
        EXPECT_TRUE(IsWallCell(CellAt(0, 30)) && IsWallCell(CellAt(55, 30)) && IsWallCell(CellAt(20, 63)));
        EXPECT_TRUE(CellAt(x + 3, 1).flags & kCellLocked);
        int ox, oy;
        EXPECT_EQ(CheckReachability(&ox, &oy), 0) << seed;
    }
}

TEST_F(GridTest, MarkBuildBaselineSetsPresetAndBaseSolid) {
    LoadMap({"#$.", "#.z"});
    MarkBuildBaseline();
    EXPECT_TRUE(CellAt(1, 0).flags & kCellPreset);   // a chest
    EXPECT_TRUE(CellAt(2, 1).flags & kCellPreset);   // an actor
    EXPECT_FALSE(CellAt(2, 0).flags & kCellPreset);
    EXPECT_TRUE(CellAt(0, 0).flags & kCellBaseSolid);
    EXPECT_FALSE(CellAt(2, 0).flags & kCellBaseSolid);
    // The preset bit is never cleared by a later baseline.
    CellAt(1, 0).trapKind = 0;
    MarkBuildBaseline();
    EXPECT_TRUE(CellAt(1, 0).flags & kCellPreset);
}

}  // namespace
}  // namespace dtest

namespace dtest {
namespace {

TEST_F(GridTest, RemovingTrapsRefundsAllButItemChests) {
    LoadMap({"...", "...", "..."}, {}, 10, 10);
    struct Case {
        int kind, param, refund, ghost;
    } cases[] = {
        {kTrapLandMine, 0, 1, 9}, {kTrapLandMine, 0, 0, 0}, {kTrapChest, 0, 1, 3}, {kTrapChest, 5, 1, 0},
    };
    for (const Case& c : cases) {
        gGhost = 0;
        DungeonCell& cell = CellAt(11, 11);
        SetCellTrap(cell, c.kind, 2);
        cell.trapParam = uint8_t(c.param);
        cell.trapCharge = -3;
        RemoveCellTrap(cell, c.refund);
        EXPECT_EQ(gGhost, c.ghost) << c.kind << "/" << c.param;
        EXPECT_EQ(cell.trapKind + cell.trapParam + cell.trapCharge + cell.trapDirection, 0);
    }
    // Around an exploding Fire Ninja: traps go without refund, chests stay.
    SetCellTrap(CellAt(10, 10), kTrapFloorSpear, 0);
    SetCellTrap(CellAt(12, 12), kTrapChest, 0);
    SetCellTrap(CellAt(13, 11), kTrapMagnet, 0);
    ClearTrapsAround(11, 11);
    EXPECT_EQ(CellAt(10, 10).trapKind, 0);
    EXPECT_EQ(CellAt(12, 12).trapKind, kTrapChest);
    EXPECT_EQ(CellAt(13, 11).trapKind, kTrapMagnet);
    EXPECT_EQ(gGhost, 0);
    ClearTrapsAround(0, 0);  // the corner of the grid
}

TEST_F(GridTest, TheViewCentresOnAnActorsRow) {
    gScrollX = 32;
    CenterViewOnY(500.7f);
    EXPECT_EQ(gScrollX, 0);
    EXPECT_EQ(gScrollY, 260);
    CenterViewOnY(100.0f);
    EXPECT_EQ(gScrollY, 0);
}

}  // namespace
}  // namespace dtest

// Sight, target searches, the floods and planned paths.
#include "tests/dungeon/dungeon_fixture.h"

namespace dtest {
namespace {

using PathTest = DungeonTest;

// The first n two-bit step codes of a path register, first step first.
std::vector<int> Codes(const Actor& a, int n) {
    std::vector<int> out;
    uint64_t v = (uint64_t(a.path.high) << 32) | a.path.low;
    for (int k = 0; k < n; ++k) out.push_back(int(v >> (62 - 2 * k)) & 3);
    return out;
}

// A corridor of floor cells along row 5 from column 1 to column 1 + length.
void Corridor(int length) {
    std::string row(size_t(length) + 1, '.');
    LoadMap({std::string(size_t(length) + 3, '#'), "#" + row + "#", std::string(size_t(length) + 3, '#')}, {}, 0, 4);
}

TEST_F(PathTest, PlanToTheOwnCellStopsTheActor) {
    LoadMap({"z.."}, {}, 2, 2);
    Actor& z = ActorIn(2, 2);
    z.speed = 3.0f;
    z.pathSteps = 4;
    EXPECT_EQ(PlanPath(z, 2, 2, 2, 2, 1), 1);
    EXPECT_EQ(z.speed, 3.0f);  // a test changes nothing
    EXPECT_EQ(PlanPath(z, 2, 2, 2, 2, 0), 1);
    EXPECT_EQ(z.speed, 0.0f);
    EXPECT_EQ(z.pathSteps, 0);
    EXPECT_EQ(z.searchRadius, 0);
}

TEST_F(PathTest, WalkBackPrefersLeftThenRightThenUpThenDown) {
    LoadMap({
        "#####",
        "#z..#",
        "#...#",
        "#...#",
        "#####",
    });
    Actor& z = ActorIn(1, 1);
    EXPECT_EQ(PlanPath(z, 1, 1, 3, 3, 1), 1);
    ASSERT_EQ(z.pathSteps, 4);
    // Walking back from (3, 3) the left neighbours win, then the upper ones:
    // from the start the path goes down twice, then right twice.
    EXPECT_EQ(Codes(z, 4), (std::vector<int>{2, 2, 1, 1}));
    EXPECT_EQ(z.path.high, 0xA5000000u);
    EXPECT_EQ(z.path.low, 0u);
    EXPECT_EQ(z.searchRadius, 30);
}

TEST_F(PathTest, PlansReachThirtyStepsAndNoFurther) {
    struct Case {
        int targetColumn;
        int result, steps;
    } cases[] = {
        {31, 1, 30},  // exactly 30 steps: the target itself
        {32, 0, 30},  // 31 steps: toward the reachable cell nearest to it
        {40, 0, 30},
    };
    for (const Case& c : cases) {
        Corridor(45);
        Actor* z = SpawnActor(1, 5, kKindZombie, 0);
        ASSERT_TRUE(z);
        EXPECT_EQ(PlanPath(*z, 1, 5, c.targetColumn, 5, 1), c.result) << c.targetColumn;
        EXPECT_EQ(z->pathSteps, c.steps) << c.targetColumn;
        EXPECT_EQ(Codes(*z, 30), std::vector<int>(30, 1)) << c.targetColumn;
    }
}

TEST_F(PathTest, PlanClearsEveryMarkItsFloodCanReach) {
    // Stale marks of an earlier search must not stop the flood short: the
    // cell 30 columns right of the start lies at the edge of the flood.
    Corridor(45);
    for (DungeonCell& c : gDungeonGrid.cells) c.reach = 0;
    Actor* z = SpawnActor(1, 5, kKindZombie, 0);
    ASSERT_TRUE(z);
    EXPECT_EQ(PlanPath(*z, 1, 5, 31, 5, 1), 1);
    EXPECT_EQ(z->pathSteps, 30);
    // The same to the left and upward (start at the far end).
    for (DungeonCell& c : gDungeonGrid.cells) c.reach = 0;
    Actor* w = SpawnActor(40, 5, kKindZombie, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ(PlanPath(*w, 40, 5, 10, 5, 1), 1);
    EXPECT_EQ(Codes(*w, 30), std::vector<int>(30, 3));
}

TEST_F(PathTest, NoWayOutGivesNoPath) {
    LoadMap({"###", "#z#", "###", ".  "}, {}, 3, 3);
    Actor& z = ActorIn(4, 4);
    z.pathSteps = 9;
    EXPECT_EQ(PlanPath(z, 4, 4, 3, 6, 1), 0);
    EXPECT_EQ(z.pathSteps, 0);
    EXPECT_EQ(z.searchRadius, 0);
}

TEST_F(PathTest, ARealPlanTurnsTowardTheFirstStep) {
    LoadMap({"###", "#z#", "#.#", "#.#", "###"});
    Actor& z = ActorIn(1, 1);
    EXPECT_EQ(PlanPath(z, 1, 1, 1, 3, 0), 1);
    EXPECT_FLOAT_EQ(z.heading, 0.0f);                  // down
    EXPECT_EQ(Codes(z, 1), std::vector<int>{2});       // the second step is next
    EXPECT_EQ(z.direction, AngleToDirection(z.heading));
}

TEST_F(PathTest, AStuckWalkerDropsItsPathOneTimeInFive) {
    // The movement step is not taken here, so the walker never leaves its cell:
    // each call draws once and drops the path when the draw is below 20.
    LoadMap({"z.."});
    Actor& z = ActorIn(0, 0);
    int drops = 0;
    for (int n = 0; n < 500; ++n) {
        z.pathSteps = 2;
        z.heading = kPiF / 2;
        const uint32_t before = RandomState();
        FollowPath(z);
        EXPECT_NE(RandomState(), before);
        EXPECT_EQ(z.direction, 2);
        if (z.pathSteps == 0) ++drops;
    }
    EXPECT_GT(drops, 70);
    EXPECT_LT(drops, 130);
    // Steps beyond 200 are no path.
    z.pathSteps = 201;
    FollowPath(z);
    EXPECT_EQ(z.pathSteps, 0);
}

TEST_F(PathTest, FloodReachMarksAWholeMazeWithoutRecursion) {
    GenerateMaze(7);
    ClearReachMarks();
    FloodReach(9, 3);
    int floors = 0, reached = 0;
    for (const DungeonCell& c : gDungeonGrid.cells) {
        if (IsFloorCell(c)) ++floors;
        if (IsFloorCell(c) && c.reach == 0) ++reached;
    }
    EXPECT_GT(floors, 1500);
    EXPECT_EQ(reached, floors);
}

TEST_F(PathTest, ReachabilityChecksEntrancesThenChests) {
    // Fine: one entrance, a chest in the room below it.
    LoadMap({
        "#E#####E#",
        "#E#####E#",
        "#E#####E#",
        "#.......#",
        "#..$....#",
        "#########",
    });
    int x = -1, y = -1;
    EXPECT_EQ(CheckReachability(&x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // An entrance cut off from the first one.
    MakeWall(CellAt(4, 3));
    MakeWall(CellAt(4, 4));
    EXPECT_EQ(CheckReachability(&x, &y), 1);
    // The only chest behind a wall: its cell comes back.
    LoadMap({
        "#E####",
        "#E####",
        "#E####",
        "#..#$#",
        "######",
    });
    EXPECT_EQ(CheckReachability(&x, &y), 2);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
}

TEST_F(PathTest, NearestTargetSearchesRingsOutward) {
    LoadMap({
        ".......",
        ".......",
        "...z...",
        ".......",
        ".......",
    },
            {}, 10, 10);
    Actor& z = ActorIn(13, 12);
    // Nobody around: nothing; radius 0 looks only at the own cell.
    EXPECT_EQ(FindNearestTarget(z, 3, 1, 0), 0);
    Actor* far = SpawnActor(15, 12, kKindFighter, 0);  // ring of size 5
    Actor* corner = SpawnActor(14, 11, kKindFighter, 0);  // ring of size 3, corner
    ASSERT_TRUE(far && corner);
    far->flags |= kActorHuman;
    corner->flags |= kActorHuman;
    // The ring-5 invader stands nearer in pixels than the ring-3 one, which still wins.
    far->x = 240.0f;
    corner->x = 239.0f;
    corner->y = 176.0f;
    z.x = 215.0f;
    z.y = 200.0f;
    EXPECT_LT(ManhattanDistance(z, *far), ManhattanDistance(z, *corner));
    EXPECT_EQ(FindNearestTarget(z, 3, 1, 0), corner->index);
    EXPECT_EQ(FindNearestTarget(z, 0, 1, 0), 0);
    EXPECT_EQ(FindNearestTarget(z, 3, 0, 0), 0);  // no monster around
    // With a magic range needed, a zombie (no shot) finds nobody in the rings...
    EXPECT_EQ(FindNearestTarget(z, 3, 1, 1), 0);
    // ...but its own cell needs no range test.
    Actor* same = SpawnActor(13, 12, kKindKnight, 0);
    ASSERT_TRUE(same);
    same->flags |= kActorHuman;
    EXPECT_EQ(FindNearestTarget(z, 3, 1, 1), same->index);
    EXPECT_EQ(FindNearestTarget(z, 0, 1, 0), same->index);
    // Any side value other than 0 and 1 selects everyone.
    int32_t cost;
    EXPECT_EQ(NearestActorInCell(*same, 13, 12, 100, &cost), z.index);
}

TEST_F(PathTest, SightIsASquareOfCells) {
    LoadMap({"z"}, {}, 20, 20);
    Actor& z = ActorIn(20, 20);  // eye 3
    EXPECT_TRUE(CellInSight(z, 23, 17));
    EXPECT_FALSE(CellInSight(z, 24, 20));
    EXPECT_TRUE(CellInSight(z, 17, 23));
}

TEST_F(PathTest, RectCountsAndListsStopAtTheirCapacity) {
    std::vector<std::string> rows(6, std::string(6, '.'));
    LoadMap(rows, {}, 1, 1);
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x)
            for (int k = 0; k < 2; ++k)
                if (Actor* a = SpawnActor(x, y, kKindFighter, 0)) a->flags |= kActorHuman;
    int32_t counts[2];
    CountSidesInRect(-5, -5, 20, 20, counts);
    EXPECT_EQ(counts[1], 72);
    EXPECT_EQ(counts[0], 0);
    uint16_t list[80];
    EXPECT_EQ(ListEnemiesInRect(0, 0, 10, 10, 0, list, 80), 72);
    EXPECT_EQ(ListEnemiesInRect(0, 0, 10, 10, 0, list, 5), 5);
    EXPECT_EQ(ListEnemiesInRect(0, 0, 10, 10, 1, list, 80), 0);
    EXPECT_EQ(ListEnemiesInRect(60, 60, 4, 4, 0, list, 80), 0);
}

TEST_F(PathTest, NearestArmedTrapOrChestInSight) {
    LoadMap({
        ".......",
        ".......",
        "...z...",
        ".......",
        ".......",
    },
            {}, 10, 10);
    SetCellTrap(CellAt(11, 10), kTrapFloorSpear, 0);
    SetCellTrap(CellAt(14, 12), kTrapLandMine, 0);
    CellAt(14, 12).trapCharge = 5;  // recharging: passed over
    SetCellTrap(CellAt(16, 14), kTrapChest, 0);
    const Actor& z = ActorIn(13, 12);
    int32_t x = -1, y = -1;
    EXPECT_EQ(FindNearestCellInSight(z.x, z.y, 3, &x, &y, 0), kTrapFloorSpear);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(FindNearestCellInSight(z.x, z.y, 3, &x, &y, 1), kTrapChest);
    EXPECT_EQ(x, 16);
    CellAt(16, 14).trapCharge = -3;  // being taken
    x = y = -1;
    EXPECT_EQ(FindNearestCellInSight(z.x, z.y, 3, &x, &y, 1), 0);
    EXPECT_EQ(x, -1);
}

TEST_F(PathTest, ChestSearchesOverTheWholeMap) {
    LoadMap({
        "##########",
        "#f.......#",
        "#.######.#",
        "#.#$...#.#",
        "#.#.##.#.#",
        "#...##...#",
        "##########",
    });
    Actor& f = ActorIn(1, 1);
    f.flags |= kActorHuman;
    f.eye = 1;
    int32_t x, y;
    // Eight steps the short way round; walking back from the chest, the first
    // cell f sees is the first step down.
    EXPECT_EQ(FindGoalIgnoringSight(f, &x, &y, 0), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(CellAt(3, 3).reach, 8);
    // Seeing farther, the chest itself is the waypoint.
    f.eye = 2;
    EXPECT_EQ(FindGoalIgnoringSight(f, &x, &y, 0), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    // A chest being taken still draws the whole-map flood, but no goal search.
    CellAt(3, 3).trapCharge = -10;
    EXPECT_EQ(FindNearestChest(f, &x, &y), 1);
    FindNearestGoalCell(f, &x, &y, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // No chest at all: mode 0 still reports 1 with the actor's own cell.
    CellAt(3, 3).trapKind = 0;
    EXPECT_EQ(FindGoalIgnoringSight(f, &x, &y, 0), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    // Standing on a chest: found, but no waypoint; the goal is the own cell.
    SetCellTrap(CellAt(1, 1), kTrapChest, 0);
    EXPECT_EQ(FindNearestChest(f, &x, &y), 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

TEST_F(PathTest, EnemyGoalWalksTowardTheNearestEnemy) {
    LoadMap({
        "#########",
        "#f......#",
        "#######.#",
        "#z......#",
        "#########",
    });
    Actor& f = ActorIn(1, 1);
    f.flags |= kActorHuman;
    f.eye = 20;
    int32_t x, y;
    FindNearestGoalCell(f, &x, &y, 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(FindGoalIgnoringSight(f, &x, &y, 1), 1);
    // Fourteen steps round and all in sight: the waypoint is the goal itself.
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 3);
    // Seeing one cell, it is the first step of the way (sight ignores walls).
    f.eye = 1;
    EXPECT_EQ(FindGoalIgnoringSight(f, &x, &y, 1), 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    // No enemy: nothing.
    Actor& z = ActorIn(1, 3);
    LeaveCell(z);
    DeleteActor(&z);
    EXPECT_EQ(FindGoalIgnoringSight(f, &x, &y, 1), 0);
}

}  // namespace
}  // namespace dtest

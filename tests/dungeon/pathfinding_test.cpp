// Sight, target searches, the floods and planned paths.
#include <algorithm>
#include <functional>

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

TEST_F(PathTest, APlannedWalkFollowsItsStepsCellByCell) {
    LoadMap({
        "#####",
        "#z..#",
        "###.#",
        "###.#",
        "#####",
        "Q    ",
    });
    Actor& z = ActorIn(1, 1);
    ASSERT_EQ(PlanPath(z, 1, 1, 3, 3, 0), 1);
    std::vector<int> directions;
    for (int n = 0; n < 200 && z.pathSteps != 0; ++n) {
        const int32_t cell = CellIndexOfActor(z);
        FollowPath(z);
        if (CellIndexOfActor(z) != cell) directions.push_back(z.direction);
        EXPECT_EQ(CheckInvariants(), 0);
    }
    EXPECT_EQ(z.pathSteps, 0);
    EXPECT_EQ(CellIndexOfActor(z), CellIndex(3, 3));
    // Turned by the next code on entering each cell; the last step keeps the direction.
    EXPECT_EQ(directions, (std::vector<int>{2, 4, 4, 4}));
}

TEST_F(PathTest, AWalkerThatCannotMoveDropsItsPathOneTimeInFive) {
    // The queen stands in the way: the walker keeps its place, and each step
    // draws once to drop the path with a chance of 20 in 100.
    LoadMap({"####", "#zQ#", "####"});
    Actor& z = ActorIn(1, 1);
    int drops = 0;
    for (int n = 0; n < 500; ++n) {
        z.x = 31.0f;
        z.speed = 0.0f;
        z.pathSteps = 2;
        z.path = PathRegister{0x50000000u, 0};
        z.heading = kPiF / 2;
        const uint32_t before = RandomState();
        FollowPath(z);
        EXPECT_NE(RandomState(), before);
        EXPECT_EQ(z.x, 31.0f);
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

namespace dtest {
namespace {

// Everything a search leaves behind: its result, its outputs, the actor's
// path, the flood state and every reach mark.
struct SearchTrace {
    int result = 0;
    int32_t x = 0, y = 0;
    PathRegister path{};
    int steps = 0, radius = 0;
    FloodState flood{};
    std::vector<uint16_t> marks;
    bool operator==(const SearchTrace& o) const {
        return result == o.result && x == o.x && y == o.y && path.high == o.path.high && path.low == o.path.low &&
               steps == o.steps && radius == o.radius && flood.bestX == o.flood.bestX &&
               flood.bestY == o.flood.bestY && flood.bestDistance == o.flood.bestDistance && marks == o.marks;
    }
};

template <class Search>
SearchTrace Trace(bool shortcuts, Actor& a, Search search) {
    gFloodShortcuts = shortcuts;
    for (DungeonCell& c : gDungeonGrid.cells) c.reach = 7;  // stale marks of an earlier search
    SearchTrace t;
    t.result = search(a, &t.x, &t.y);
    t.path = a.path;
    t.steps = a.pathSteps;
    t.radius = a.searchRadius;
    t.flood = gFloodState;
    for (const DungeonCell& c : gDungeonGrid.cells) t.marks.push_back(c.reach);
    gFloodShortcuts = true;
    return t;
}

using Search = std::function<int(Actor&, int32_t*, int32_t*)>;

// Searches from count random floor cells of the battlefield of the seed, each
// toward a random target near its start: each(actor, {plan, toward, chest},
// fx, fy, rnd, n) is called with the actor standing at the start (fx, fy).
template <class Each>
void RandomSearches(uint32_t seed, uint32_t draws, int count, Each each) {
    GenerateBattlefield(seed, 0, 0);
    MapRandom rnd(draws);
    std::vector<int> floors;
    for (int i = 0; i < kGridCells; ++i)
        if (IsFloorCell(CellAt(i))) floors.push_back(i);
    Actor& a = ActorAt(2);
    a.index = 2;
    for (int n = 0; n < count; ++n) {
        const int from = floors[size_t(rnd.Below(int(floors.size())))];
        const int fx = from % kGridWidth, fy = from / kGridWidth;
        const int tx = fx - 20 + rnd.Below(41), ty = fy - 20 + rnd.Below(41);
        a.x = float(fx * 16 + 8);
        a.y = float(fy * 16 + 8);
        a.eye = uint8_t(1 + rnd.Below(9));
        const Search searches[3] = {
            [=](Actor& who, int32_t*, int32_t*) { return PlanPath(who, fx, fy, tx, ty, 1); },
            [=](Actor& who, int32_t* x, int32_t* y) { return PathTowardTarget(who, fx, fy, tx, ty, x, y); },
            [](Actor& who, int32_t* x, int32_t* y) { return FindNearestChest(who, x, y); },
        };
        each(a, searches, fx, fy, rnd, n);
    }
}

TEST_F(PathTest, TheBreadthFirstShortcutGivesTheDepthFirstResults) {
    int shortOfTarget = 0, cases = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        RandomSearches(seed, seed * 31, 40, [&](Actor& a, const Search* searches, int, int, MapRandom&, int n) {
            // Each shortcut twice: the second search replays the first.
            for (int k = 0; k < 3; ++k) {
                const SearchTrace deep = Trace(false, a, searches[k]), once = Trace(true, a, searches[k]),
                                  again = Trace(true, a, searches[k]);
                EXPECT_TRUE(deep == once && deep == again) << "search " << k << " seed " << seed << "/" << n;
                if (k == 0) shortOfTarget += deep.flood.bestDistance > 0;
            }
            ++cases;
        });
    }
    EXPECT_GT(shortOfTarget, cases / 4);  // many searches end short of the target, often at one of several cells
}

// A search asked again after the grid changed: a side opened or closed, a
// chest put down or taken, near the start or anywhere. The result is the
// depth-first flood's on the grid as it is now, never the one the earlier
// search kept.
TEST_F(PathTest, SearchesAskedAgainFollowTheGridAsItIsNow) {
    int changed = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        RandomSearches(seed, seed * 77, 60, [&](Actor& a, const Search* searches, int fx, int fy, MapRandom& rnd, int n) {
            for (int k = 0; k < 3; ++k) {
                SearchTrace kept[3];
                for (int s = 0; s < 3; ++s) kept[s] = Trace(true, a, searches[s]);
                // A change within a few cells of the start (the plan's reach) or
                // anywhere; the grid's outer two rings stay as they are (the
                // searches never leave the field inside them).
                const int cx = k == 2 ? rnd.Below(kGridWidth) : fx - 3 + rnd.Below(7);
                const int cy = k == 2 ? rnd.Below(kGridHeight) : fy - 3 + rnd.Below(7);
                DungeonCell& c = CellAt(std::clamp(cx, 2, kGridWidth - 3), std::clamp(cy, 2, kGridHeight - 3));
                switch (rnd.Below(3)) {
                case 0: c.flags = uint16_t(c.flags ^ (kCellOpenLeft << rnd.Below(4))); break;
                case 1: c.trapKind = c.trapKind == kTrapChest ? 0 : kTrapChest; break;
                default: break;  // nothing changed: the kept results stand
                }
                for (int s = 0; s < 3; ++s) {
                    const SearchTrace now = Trace(true, a, searches[s]), deep = Trace(false, a, searches[s]);
                    EXPECT_TRUE(now == deep) << "search " << s << " seed " << seed << "/" << n << "/" << k;
                    changed += !(now == kept[s]);
                }
            }
        });
    }
    EXPECT_GT(changed, 50);  // many changes change a result
}

}  // namespace
}  // namespace dtest

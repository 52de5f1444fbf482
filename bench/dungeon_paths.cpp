// Path planning under load: 1,000 plans of up to 30 steps per battle tick on a
// 56 x 64 maze, and whole-map searches, each beside a plain breadth-first
// flood of the same maze doing the same job as the reference. Plans are
// counted as items, so the figures read as plans per second. The first
// argument picks the layout (0 the maze, 1 the maze with rooms dug into it),
// the second whether the searches take their breadth-first shortcut (1) or
// run the depth-first flood alone (0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/pathfinding.h"
#include "engine/base/random.h"
#include "tests/support/maze.h"

namespace {

struct Plan {
    int32_t fx, fy, tx, ty;
};

// A maze of corridors carved by a depth-first walk over the odd cells,
// framed and tidied like a dungeon, and 1,000 plans between floor cells at
// most 15 cells apart (some within 30 steps, some not).
struct Maze {
    std::vector<Plan> plans;
    explicit Maze(int layout) {
        SeedRandom(20240601);
        std::memset(&gDungeonGrid, 0, sizeof gDungeonGrid);
        for (DungeonCell& c : gDungeonGrid.cells) MakeRock(c);
        CarveMazeCorridors([](int n) { return RandomBelow(n); });
        // A few loops, so that the maze has more than one way between places.
        for (int n = 0; n < 120; ++n) {
            const int x = 2 + RandomBelow(52), y = 4 + RandomBelow(57);
            if (CountFloorNeighbours(x, y) >= 2) DigCell(CellAt(x, y));
        }
        for (int n = 0; layout == 1 && n < 12; ++n)
            DigRoom(3 + RandomBelow(50), 5 + RandomBelow(55), 4 + RandomBelow(6), 4 + RandomBelow(6));
        PlaceEntrance(9);
        BuildDungeonFrame();
        TidyWalls();
        UpdateOpenSides();
        std::vector<int> floors;
        for (int i = 0; i < kGridCells; ++i)
            if (IsFloorCell(CellAt(i))) floors.push_back(i);
        while (plans.size() < 1000) {
            const int a = floors[size_t(RandomBelow(int(floors.size())))];
            const int b = floors[size_t(RandomBelow(int(floors.size())))];
            const Plan p{a % kGridWidth, a / kGridWidth, b % kGridWidth, b / kGridWidth};
            if (std::abs(p.fx - p.tx) <= 15 && std::abs(p.fy - p.ty) <= 15) plans.push_back(p);
        }
        CreateActor(kKindFighter, 2, 0, 1);
    }
};

// Builds the layout into the grid when another one is in it, and returns its plans.
const Maze& TheMaze(int layout) {
    static std::optional<Maze> current;
    static int built = -1;
    if (built != layout) {
        current.emplace(layout);
        built = layout;
    }
    return *current;
}

// The reference: a queue-driven breadth-first flood over the same open sides,
// to the same depth, keeping the cell nearest the target, then a walk back
// along parent links. Returns 1 when the target itself was reached.
int BfsPlan(int32_t fx, int32_t fy, int32_t tx, int32_t ty, int32_t limit, int32_t* steps) {
    static int16_t dist[kGridCells];
    static int16_t parent[kGridCells];
    static int16_t queue[kGridCells];
    std::memset(dist, 0xFF, sizeof dist);
    const int start = CellIndex(fx, fy);
    int head = 0, tail = 0, best = -1, bestDistance = 0x7FFFFFFF;
    dist[start] = 0;
    parent[start] = -1;
    queue[tail++] = int16_t(start);
    while (head < tail) {
        const int c = queue[head++];
        const int d = dist[c];
        const int cx = c % kGridWidth, cy = c / kGridWidth;
        if (d != 0) {
            const int m = std::abs(cx - tx) + std::abs(cy - ty);
            if (m < bestDistance) {
                bestDistance = m;
                best = c;
            }
        }
        if (d >= limit) continue;
        const uint16_t f = gDungeonGrid.cells[c].flags;
        const int next[4] = {(f & kCellOpenUp) ? c - kGridWidth : -1, (f & kCellOpenDown) ? c + kGridWidth : -1,
                             (f & kCellOpenLeft) ? c - 1 : -1, (f & kCellOpenRight) ? c + 1 : -1};
        for (int n : next) {
            if (n < 0 || dist[n] >= 0) continue;
            dist[n] = int16_t(d + 1);
            parent[n] = int16_t(c);
            queue[tail++] = int16_t(n);
        }
    }
    *steps = 0;
    if (start == CellIndex(tx, ty)) return 1;  // the plan's own cell counts as reached
    if (best < 0) return 0;
    for (int c = best; parent[c] >= 0; c = parent[c]) ++*steps;
    return bestDistance == 0 ? 1 : 0;
}

void BM_PlanPath(benchmark::State& state) {
    const Maze& maze = TheMaze(int(state.range(0)));
    gFloodShortcuts = state.range(1) != 0;
    Actor& a = ActorAt(2);
    int reached = 0;
    for (auto _ : state) {
        reached = 0;
        for (const Plan& p : maze.plans) reached += PlanPath(a, p.fx, p.fy, p.tx, p.ty, 1);
        benchmark::DoNotOptimize(reached);
    }
    // Both planners must agree on which targets lie within 30 steps.
    int expected = 0, steps;
    for (const Plan& p : maze.plans) expected += BfsPlan(p.fx, p.fy, p.tx, p.ty, kPlanLimit, &steps);
    if (reached != expected) state.SkipWithError("the plans disagree with the breadth-first reference");
    gFloodShortcuts = true;
    state.counters["reached"] = reached;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(maze.plans.size()));
}
BENCHMARK(BM_PlanPath)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond);

void BM_BfsPlan(benchmark::State& state) {
    const Maze& maze = TheMaze(int(state.range(0)));
    int reached = 0, steps = 0;
    for (auto _ : state) {
        reached = 0;
        for (const Plan& p : maze.plans) reached += BfsPlan(p.fx, p.fy, p.tx, p.ty, kPlanLimit, &steps);
        benchmark::DoNotOptimize(reached);
    }
    state.counters["reached"] = reached;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(maze.plans.size()));
}
BENCHMARK(BM_BfsPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Whole-map searches (the AQ and click-to-walk kind): every mark cleared, a
// flood of up to 765 steps, a walk back to the farthest cell in sight.
void BM_WholeMapSearch(benchmark::State& state) {
    const Maze& maze = TheMaze(int(state.range(0)));
    gFloodShortcuts = state.range(1) != 0;
    Actor& a = ActorAt(2);
    a.eye = 8;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t i = 0; i < 100; ++i) {
            const Plan& p = maze.plans[i];
            a.x = float(p.fx * 16 + 8);
            a.y = float(p.fy * 16 + 8);
            int32_t x, y;
            found += PathTowardTarget(a, p.fx, p.fy, p.tx, p.ty, &x, &y);
        }
        benchmark::DoNotOptimize(found);
    }
    gFloodShortcuts = true;
    state.counters["found"] = found;
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_WholeMapSearch)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond);

void BM_BfsWholeMap(benchmark::State& state) {
    const Maze& maze = TheMaze(int(state.range(0)));
    int found = 0, steps = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t i = 0; i < 100; ++i) {
            const Plan& p = maze.plans[i];
            found += BfsPlan(p.fx, p.fy, p.tx, p.ty, kWholeMapLimit, &steps);
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_BfsWholeMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

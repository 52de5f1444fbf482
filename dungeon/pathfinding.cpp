// Scan-line floods over the open sides of the cells, walks back along their
// reach marks, and the planned paths that actors follow cell by cell.
//
// The floods visit cells depth first: up, then down, then left, then the run
// to the right in a loop. That order decides which of several equally near
// cells becomes the best one, so it is kept exactly; the recursion is run on
// an explicit stack of frames instead of the thread's stack.
#include "dungeon/pathfinding.h"

#include <cstdlib>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/traps.h"
#include "engine/base/bits.h"
#include "engine/base/geometry.h"
#include "engine/base/random.h"

FloodState gFloodState = {};

namespace {
struct Frame {
    int16_t x, y;
    int32_t d;
    uint8_t stage;
};
// Deep enough for a flood that marks every cell of the grid.
constexpr int32_t kStackFrames = kGridCells + 16;
Frame gStack[kStackFrames];

void StartSearch(int32_t tx, int32_t ty, uint16_t limit) {
    gFloodState.targetX = tx;
    gFloodState.targetY = ty;
    gFloodState.bestX = -1;
    gFloodState.bestY = -1;
    gFloodState.bestDistance = 0x7FFFFFFF;
    gFloodState.markLimit = limit;
}

// The distance flood: each cell reached gets its step count from the start
// as reach mark, up to the mark limit. Visit sees every cell as it is marked;
// it returns true to end the flood there.
template <class Visit>
void DistanceFlood(int32_t x, int32_t y, int32_t d, Visit visit) {
    int32_t sp = 0;
    auto enter = [&sp](int32_t nx, int32_t ny, int32_t nd) {
        if (IsOutOfGrid(nx, ny) || CellAt(nx, ny).reach <= nd || sp >= kStackFrames) return;
        gStack[sp++] = Frame{int16_t(nx), int16_t(ny), nd, 1};
    };
    enter(x, y, d);
    const int32_t limit = gFloodState.markLimit;
    while (sp > 0) {
        Frame& f = gStack[sp - 1];
        DungeonCell& c = CellAt(f.x, f.y);
        switch (f.stage) {
        case 1:
            if (visit(f.x, f.y, c, f.d)) return;
            c.reach = uint16_t(f.d);
            if (++f.d > limit) {
                --sp;
                break;
            }
            f.stage = 2;
            if (c.flags & kCellOpenUp) enter(f.x, f.y - 1, f.d);
            break;
        case 2:
            f.stage = 3;
            if (c.flags & kCellOpenDown) enter(f.x, f.y + 1, f.d);
            break;
        case 3:
            f.stage = 4;
            if (c.flags & kCellOpenLeft) enter(f.x - 1, f.y, f.d);
            break;
        default:
            if (!(c.flags & kCellOpenRight) || IsOutOfGrid(f.x + 1, f.y) || CellAt(f.x + 1, f.y).reach <= f.d) {
                --sp;
                break;
            }
            ++f.x;
            f.stage = 1;
            break;
        }
    }
}

// The neighbour of (x, y) carrying mark m, looked for left, right, up, else
// down; code is the step that leads from it into (x, y).
void StepBack(int32_t* x, int32_t* y, int32_t m, uint32_t* code) {
    auto markAt = [](int32_t cx, int32_t cy) { return IsOutOfGrid(cx, cy) ? -1 : int32_t(CellAt(cx, cy).reach); };
    if (markAt(*x - 1, *y) == m) {
        --*x;
        *code = 1;
    } else if (markAt(*x + 1, *y) == m) {
        ++*x;
        *code = 3;
    } else if (markAt(*x, *y - 1) == m) {
        --*y;
        *code = 2;
    } else {
        if (*y + 1 < kGridHeight) ++*y;
        *code = 0;
    }
}

int32_t CellX(const Actor& a) { return int32_t(a.x) / kCellPixels; }
int32_t CellY(const Actor& a) { return int32_t(a.y) / kCellPixels; }
}  // namespace

int IsChestKind(int32_t kind) { return kind == kTrapChest; }

void ClearReachMarks() {
    for (DungeonCell& c : gDungeonGrid.cells) c.reach = kReachUnreached;
}

void FloodToTarget(int32_t x, int32_t y, int32_t d) {
    DistanceFlood(x, y, d, [](int32_t cx, int32_t cy, const DungeonCell&, int32_t cd) {
        if (cd == 0) return false;
        const int32_t dist = std::abs(cx - gFloodState.targetX) + std::abs(cy - gFloodState.targetY);
        if (dist < gFloodState.bestDistance) {
            gFloodState.bestDistance = dist;
            gFloodState.bestX = cx;
            gFloodState.bestY = cy;
        }
        return false;
    });
}

void FloodToChest(int32_t x, int32_t y, int32_t d) {
    DistanceFlood(x, y, d, [](int32_t cx, int32_t cy, const DungeonCell& c, int32_t cd) {
        if (c.trapKind == kTrapChest && cd < gFloodState.bestDistance) {
            gFloodState.bestDistance = cd;
            gFloodState.bestX = cx;
            gFloodState.bestY = cy;
        }
        return false;
    });
}

bool gFloodShortcuts = true;

namespace {
// The same floods from cells whose marks are all unreached, computed
// breadth first. The depth-first flood with its re-marking ends with every
// reached cell marked by its shortest distance, exactly what a breadth-first
// flood gives, but it may visit a cell a hundred times in open rooms. Only
// its choice among several equally good cells depends on its visiting order:
// when there is such a tie, the depth-first flood is run from the same marks
// until its first visit that makes one of them the best, which is the one it
// would have kept.
uint32_t gStamps[kGridCells];
uint32_t gStamp = 0;
int16_t gDistances[kGridCells];
int16_t gQueue[kGridCells];

// Column and row of every cell index.
struct CellCoords {
    uint8_t x[kGridCells], y[kGridCells];
    CellCoords() {
        for (int32_t i = 0; i < kGridCells; ++i) {
            x[i] = uint8_t(i % kGridWidth);
            y[i] = uint8_t(i / kGridWidth);
        }
    }
};
const CellCoords gCoords;

// Breadth first over the open sides to the mark limit; the reached cells in gQueue, their count returned.
int32_t BreadthFirst(int32_t start, int32_t limit) {
    if (++gStamp == 0) {
        for (uint32_t& s : gStamps) s = 0;
        gStamp = 1;
    }
    int32_t head = 0, tail = 0;
    gStamps[start] = gStamp;
    gDistances[start] = 0;
    gQueue[tail++] = int16_t(start);
    while (head < tail) {
        const int32_t c = gQueue[head++];
        const int32_t d = gDistances[c];
        if (d >= limit) continue;
        const uint16_t f = gDungeonGrid.cells[c].flags;
        const int32_t x = gCoords.x[c], y = gCoords.y[c];
        const int32_t next[4] = {(f & kCellOpenUp) && y > 0 ? c - kGridWidth : -1,
                                 (f & kCellOpenDown) && y < kGridHeight - 1 ? c + kGridWidth : -1,
                                 (f & kCellOpenLeft) && x > 0 ? c - 1 : -1,
                                 (f & kCellOpenRight) && x < kGridWidth - 1 ? c + 1 : -1};
        for (int32_t n : next) {
            if (n < 0 || gStamps[n] == gStamp) continue;
            gStamps[n] = gStamp;
            gDistances[n] = int16_t(d + 1);
            gQueue[tail++] = int16_t(n);
        }
    }
    return tail;
}

void SetBest(int32_t cell, int32_t distance) {
    gFloodState.bestX = cell % kGridWidth;
    gFloodState.bestY = cell / kGridWidth;
    gFloodState.bestDistance = distance;
}

// What a flood from clear marks did, kept for the next flood that asks the
// same: the start, the mark limit, the kind and (for a target) the target
// decide it, together with what it read of the cells it reached, their open
// sides and whether each holds a chest (a flood reads nothing else of the
// grid: it only goes on through the open sides of cells it reached). When
// every one of those cells still looks the same and still carries no mark,
// the flood would reach the same cells with the same marks and end at the
// same best cell; it is not run again.
struct FloodMemo {
    struct Reached {
        uint16_t cell, mark, look;
    };
    bool used = false;
    bool toChest = false;
    uint16_t limit = 0;
    int32_t start = 0, targetX = 0, targetY = 0;
    int32_t first = -1, best = 0;
    std::vector<Reached> reached;
};
constexpr uint32_t kFloodMemos = 1024;
FloodMemo gFloodMemos[kFloodMemos];

inline uint16_t Look(const DungeonCell& c) {
    return uint16_t((c.flags & kCellOpenSides) | (c.trapKind == kTrapChest ? 1 : 0));
}

FloodMemo& MemoFor(int32_t start, bool toChest) {
    const uint32_t key = uint32_t(start) * 4u + (toChest ? 1u : 0u) + uint32_t(gFloodState.markLimit) * 0x10001u +
                         (toChest ? 0u : uint32_t(gFloodState.targetX * 131 + gFloodState.targetY) * 0x9E37u);
    return gFloodMemos[(key * 0x9E3779B1u) >> 22];
}

bool SameQuestion(const FloodMemo& m, int32_t start, bool toChest) {
    return m.used && m.start == start && m.toChest == toChest && m.limit == gFloodState.markLimit &&
           (toChest || (m.targetX == gFloodState.targetX && m.targetY == gFloodState.targetY));
}

// Replays a kept flood when its cells look as they did; false when not.
bool ReplayFlood(const FloodMemo& m) {
    DungeonCell* const cells = gDungeonGrid.cells;
    for (const FloodMemo::Reached& r : m.reached) {
        const DungeonCell& c = cells[r.cell];
        if (Look(c) != r.look || c.reach != kReachUnreached) return false;
    }
    for (const FloodMemo::Reached& r : m.reached) cells[r.cell].reach = r.mark;
    if (m.first >= 0) SetBest(m.first, m.best);
    return true;
}

// FloodToTarget (toChest false) or FloodToChest from (x, y) with distance 0,
// over marks that are all unreached where the flood can reach.
void FloodFromClearMarks(int32_t x, int32_t y, bool toChest) {
    if (!gFloodShortcuts) {
        toChest ? FloodToChest(x, y, 0) : FloodToTarget(x, y, 0);
        return;
    }
    const int32_t start = CellIndex(x, y);
    FloodMemo& memo = MemoFor(start, toChest);
    if (SameQuestion(memo, start, toChest) && ReplayFlood(memo)) return;
    const int32_t n = BreadthFirst(start, gFloodState.markLimit);
    // Kept only when the reached cells carry no mark, as the replay asks.
    bool keep = true;
    for (int32_t i = 0; i < n && keep; ++i) keep = gDungeonGrid.cells[gQueue[i]].reach == kReachUnreached;
    // The best value, and how many cells share it.
    int32_t best = 0x7FFFFFFF, ties = 0, first = -1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = gQueue[i];
        int32_t v;
        if (toChest) {
            if (gDungeonGrid.cells[c].trapKind != kTrapChest) continue;
            v = gDistances[c];
        } else {
            if (c == start) continue;
            v = std::abs(gCoords.x[c] - gFloodState.targetX) + std::abs(gCoords.y[c] - gFloodState.targetY);
        }
        if (v < best) {
            best = v;
            ties = 1;
            first = c;
        } else if (v == best) {
            ++ties;
        }
    }
    if (ties > 1) {
        const int32_t tx = gFloodState.targetX, ty = gFloodState.targetY;
        DistanceFlood(x, y, 0, [&](int32_t cx, int32_t cy, const DungeonCell& c, int32_t cd) {
            const bool found = toChest ? (c.trapKind == kTrapChest && cd == best)
                                       : (cd != 0 && std::abs(cx - tx) + std::abs(cy - ty) == best);
            if (found) first = CellIndex(cx, cy);
            return found;
        });
    }
    for (int32_t i = 0; i < n; ++i) gDungeonGrid.cells[gQueue[i]].reach = uint16_t(gDistances[gQueue[i]]);
    if (first >= 0) SetBest(first, best);
    memo.used = keep;
    if (!keep) return;
    memo.start = start;
    memo.toChest = toChest;
    memo.limit = gFloodState.markLimit;
    memo.targetX = gFloodState.targetX;
    memo.targetY = gFloodState.targetY;
    memo.first = first;
    memo.best = best;
    memo.reached.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = gQueue[i];
        memo.reached[size_t(i)] = {uint16_t(c), uint16_t(gDistances[c]), Look(gDungeonGrid.cells[c])};
    }
}
}  // namespace

void FloodReach(int32_t x, int32_t y) {
    int32_t sp = 0;
    auto enter = [&sp](int32_t nx, int32_t ny) {
        if (IsOutOfGrid(nx, ny) || CellAt(nx, ny).reach == 0 || sp >= kStackFrames) return;
        gStack[sp++] = Frame{int16_t(nx), int16_t(ny), 0, 1};
    };
    enter(x, y);
    while (sp > 0) {
        Frame& f = gStack[sp - 1];
        DungeonCell& c = CellAt(f.x, f.y);
        switch (f.stage) {
        case 1:
            c.reach = 0;
            f.stage = 2;
            if (c.flags & kCellOpenUp) enter(f.x, f.y - 1);
            break;
        case 2:
            f.stage = 3;
            if (c.flags & kCellOpenDown) enter(f.x, f.y + 1);
            break;
        case 3:
            f.stage = 4;
            if (c.flags & kCellOpenLeft) enter(f.x - 1, f.y);
            break;
        default:
            if (!(c.flags & kCellOpenRight) || IsOutOfGrid(f.x + 1, f.y) || CellAt(f.x + 1, f.y).reach == 0) {
                --sp;
                break;
            }
            ++f.x;
            f.stage = 1;
            break;
        }
    }
}

int32_t ManhattanDistance(const Actor& a, const Actor& b) {
    return std::abs(int32_t(a.x) - int32_t(b.x)) + std::abs(int32_t(a.y) - int32_t(b.y));
}

bool CellInSight(const Actor& a, int32_t x, int32_t y) {
    const int32_t dx = std::abs(CellX(a) - x), dy = std::abs(CellY(a) - y);
    return (dx > dy ? dx : dy) <= a.eye;
}

bool TargetInSight(const Actor& a, const Actor& t) { return CellInSight(a, CellX(t), CellY(t)); }

int BackTrackToSight(const Actor& a, int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
    if (IsOutOfGrid(x, y)) return 0;
    int32_t m = CellAt(x, y).reach;
    if (m == 0) return 0;
    for (;;) {
        if (m < 29 && CellInSight(a, x, y)) {
            *outX = x;
            *outY = y;
            return 1;
        }
        --m;
        uint32_t code;
        StepBack(&x, &y, m, &code);
        if (m <= 0) return 0;
    }
}

int PathTowardTarget(const Actor& a, int32_t fx, int32_t fy, int32_t tx, int32_t ty, int32_t* outX, int32_t* outY) {
    *outX = fx;
    *outY = fy;
    if (fx == tx && fy == ty) return 1;
    ClearReachMarks();
    StartSearch(tx, ty, kWholeMapLimit);
    if (IsOutOfGrid(fx, fy)) return 0;
    FloodFromClearMarks(fx, fy, false);
    if (gFloodState.bestX < 0) return 0;
    return BackTrackToSight(a, gFloodState.bestX, gFloodState.bestY, outX, outY);
}

int FindNearestChest(const Actor& a, int32_t* outX, int32_t* outY) {
    *outX = CellX(a);
    *outY = CellY(a);
    ClearReachMarks();
    StartSearch(0, 0, kWholeMapLimit);
    if (IsOutOfGrid(CellX(a), CellY(a))) return 0;
    FloodFromClearMarks(CellX(a), CellY(a), true);
    if (gFloodState.bestX < 0) return 0;
    return BackTrackToSight(a, gFloodState.bestX, gFloodState.bestY, outX, outY);
}

int PlanPath(Actor& a, int32_t fx, int32_t fy, int32_t tx, int32_t ty, int testOnly) {
    if (fx == tx && fy == ty) {
        if (!testOnly) {
            a.pathSteps = 0;
            a.searchRadius = 0;
            a.speed = 0.0f;
        }
        return 1;
    }
    a.searchRadius = kPlanLimit;
    // Every cell the flood can reach or look at lies within 31 cells of the start.
    RectXYWH window{fx - 31, fy - 31, 63, 63};
    ClipRectTo(RectXYWH{1, 1, 54, 62}, &window, 0);
    for (int32_t y = window.y; y < window.y + window.h; ++y)
        for (int32_t x = window.x; x < window.x + window.w; ++x) CellAt(x, y).reach = kReachUnreached;
    StartSearch(tx, ty, kPlanLimit);
    a.path = PathRegister{0, 0};
    a.pathSteps = 0;
    if (IsOutOfGrid(fx, fy)) {
        a.searchRadius = 0;
        return 0;
    }
    FloodFromClearMarks(fx, fy, false);
    if (gFloodState.bestX < 0 || CellAt(gFloodState.bestX, gFloodState.bestY).reach > kPlanLimit) {
        a.pathSteps = 0;
        a.searchRadius = 0;
        return 0;
    }
    int32_t x = gFloodState.bestX, y = gFloodState.bestY;
    PathPair reg{0, 0};
    for (int32_t m = CellAt(x, y).reach; m > 0; --m) {
        uint32_t code;
        StepBack(&x, &y, m - 1, &code);
        reg.high = (reg.high & 0x3FFFFFFFu) | (code << 30);
        ShiftPairRight2(&reg);
        ++a.pathSteps;
    }
    ShiftPairLeft2(&reg);
    a.path = PathRegister{reg.high, reg.low};
    if (a.pathSteps == 0) {
        a.searchRadius = 0;
        return 0;
    }
    if (!testOnly) {
        a.heading = DirectionToAngle(int32_t(a.path.high >> 30) * 2);
        ShiftPairLeft2(&reg);
        a.path = PathRegister{reg.high, reg.low};
        FollowPath(a);
    }
    return gFloodState.bestDistance == 0 ? 1 : 0;
}

void FollowPath(Actor& a) {
    const int32_t wx = int32_t(a.x), wy = int32_t(a.y);
    const int32_t cell = CellIndexOfActor(a);
    MoveActorStep(a);
    if (a.pathSteps == 0 || a.pathSteps > 200) {
        a.pathSteps = 0;
        return;
    }
    if (CellIndexOfActor(a) == cell) {
        if (int32_t(a.x) == wx && int32_t(a.y) == wy && RandomBelow(100) < 20) a.pathSteps = 0;
        a.direction = uint8_t(AngleToDirection(a.heading));
        return;
    }
    if (a.pathSteps != 1) {
        a.direction = uint8_t((a.path.high >> 30) * 2);
        a.heading = DirectionToAngle(a.direction);
    }
    --a.pathSteps;
    PathPair reg{a.path.high, a.path.low};
    ShiftPairLeft2(&reg);
    a.path = PathRegister{reg.high, reg.low};
}

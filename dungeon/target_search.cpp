// Target searches: nearest actors by rings of cells, counts and lists over
// rectangles, and the nearest traps, chests and enemies on the map.
#include <cstdlib>

#include "dungeon/actors.h"
#include "dungeon/combat.h"
#include "dungeon/grid.h"
#include "dungeon/pathfinding.h"
#include "dungeon/traps.h"
#include "engine/base/geometry.h"

namespace {
// A side other than 0 or 1 works as a wildcard and accepts actors of both sides.
bool SideMatches(const Actor& a, int32_t side) { return (side != 0 && side != 1) || ActorSide(a) == side; }

int32_t CellX(const Actor& a) { return int32_t(a.x) / kCellPixels; }
int32_t CellY(const Actor& a) { return int32_t(a.y) / kCellPixels; }

int32_t Chebyshev(int32_t dx, int32_t dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    return dx > dy ? dx : dy;
}

// The rectangle in cells cut to columns 1..54 and rows 1..62; false when nothing is left.
bool CutToPlayArea(RectXYWH* r) {
    ClipRectTo(RectXYWH{1, 1, 54, 62}, r, 0);
    return r->w > 0 && r->h > 0;
}
}  // namespace

// Returns the actor index, or 0 when nobody fits, and then *cost stays at 1280. The comparison is
// strict, so an actor at 1280 or more is not reported and a tie keeps the earlier slot.
int32_t NearestActorInCell(const Actor& a, int32_t x, int32_t y, int32_t side, int32_t* cost) {
    *cost = 1280;
    if (IsOutOfGrid(x, y)) return 0;
    const DungeonCell& c = CellAt(x, y);
    int32_t result = 0;
    for (uint16_t i : c.occupants) {
        // Slot value 0 means empty. The capacity test must come before IsActorAlive, which takes
        // the index.
        if (i == 0 || i >= kActorCapacity || !IsActorAlive(i)) continue;
        const Actor& b = ActorAt(i);
        // The searcher is recognised by address, so a must be the actor in the actor table itself,
        // not a copy of it.
        if (&b == &a || !SideMatches(b, side)) continue;
        const int32_t d = ManhattanDistance(a, b);
        if (d < *cost) {
            *cost = d;
            result = i;
        }
    }
    return result;
}

// Searches the searcher's own cell, then square rings of growing size, and stops at the first ring
// with a hit. The ring therefore counts before the distance: an actor in a later ring is not
// looked at once a nearer ring has given one. Returns 0 when nothing is found.
int32_t FindNearestTarget(const Actor& a, int32_t radius, int32_t side, int needMagicRange) {
    const int32_t ax = CellX(a), ay = CellY(a);
    int32_t cost;
    // A target in the same cell is taken at once, without the magic range test.
    if (const int32_t own = NearestActorInCell(a, ax, ay, side, &cost)) return own;
    if (radius == 0) return 0;
    // s is the side of the ring in cells. Radius 2 gives s = 3 and 5, which start 1 and 2 cells up
    // and left of the searcher.
    for (int32_t s = 3; s <= 2 * radius + 1; s += 2) {
        const int32_t x0 = ax - (s - 1) / 2, y0 = ay - (s - 1) / 2;
        int32_t best = 0, bestCost = 0x7FFFFFFF;
        auto consider = [&](int32_t x, int32_t y) {
            int32_t c;
            const int32_t found = NearestActorInCell(a, x, y, side, &c);
            // MagicTargetInRange comes last, so it runs only for an actor that would replace the
            // best one so far.
            if (found != 0 && c < bestCost && (!needMagicRange || MagicTargetInRange(a, ActorAt(found)))) {
                best = found;
                bestCost = c;
            }
        };
        for (int32_t k = 0; k < s; ++k) {
            consider(x0 + k, y0);
            consider(x0 + k, y0 + s - 1);
        }
        // The rows above already took the corners, so the columns are two cells shorter. For s = 5
        // that makes 5 + 5 + 3 + 3 = 16 cells, each visited once.
        for (int32_t k = 0; k < s - 2; ++k) {
            consider(x0, y0 + 1 + k);
            consider(x0 + s - 1, y0 + 1 + k);
        }
        if (best != 0) return best;
    }
    return 0;
}

void CountSidesInRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t counts[2]) {
    // Zeroed before the cut, so a rectangle outside the play area still gives valid counts.
    counts[0] = counts[1] = 0;
    RectXYWH r{x, y, w, h};
    if (!CutToPlayArea(&r)) return;
    for (int32_t cy = r.y; cy < r.y + r.h; ++cy)
        for (int32_t cx = r.x; cx < r.x + r.w; ++cx)
            for (uint16_t i : CellAt(cx, cy).occupants)
                if (i != 0 && IsActorAlive(i)) ++counts[ActorSide(ActorAt(i))];
}

// Fills the list row by row and returns the number written, never more than capacity. A full list
// ends the scan, so the entries are the first ones met, not the nearest.
int32_t ListEnemiesInRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t side, uint16_t* list,
                          int32_t capacity) {
    RectXYWH r{x, y, w, h};
    if (!CutToPlayArea(&r)) return 0;
    int32_t n = 0;
    for (int32_t cy = r.y; cy < r.y + r.h; ++cy)
        for (int32_t cx = r.x; cx < r.x + r.w; ++cx)
            for (uint16_t i : CellAt(cx, cy).occupants) {
                if (i == 0 || !IsActorAlive(i) || ActorSide(ActorAt(i)) == side) continue;
                if (n >= capacity) return n;
                list[n++] = i;
            }
    return n;
}

// Returns the trap kind of the nearest matching cell, or 0, in which case the outputs are left
// unwritten. Distance alone decides; walls in between are not looked at.
int32_t FindNearestCellInSight(float px, float py, int32_t radius, int32_t* outX, int32_t* outY, int wantChest) {
    const int32_t ax = int32_t(px) / kCellPixels, ay = int32_t(py) / kCellPixels;
    RectXYWH r{ax - radius, ay - radius, 2 * radius + 1, 2 * radius + 1};
    if (!CutToPlayArea(&r)) return 0;
    int32_t kind = 0, best = 640;
    for (int32_t cy = r.y; cy < r.y + r.h; ++cy)
        for (int32_t cx = r.x; cx < r.x + r.w; ++cx) {
            const DungeonCell& c = CellAt(cx, cy);
            // A charge other than 0 means a trap still active or recharging, or a chest already
            // taken. Both sides of the comparison are turned into bool because the flags are plain
            // integers.
            if (c.trapKind == 0 || c.trapCharge != 0 || (IsChestKind(c.trapKind) != 0) != (wantChest != 0)) continue;
            const int32_t d = Chebyshev(cx - ax, cy - ay);
            if (d < best) {
                best = d;
                kind = c.trapKind;
                *outX = cx;
                *outY = cy;
            }
        }
    return kind;
}

// Mode 0 looks for chests, mode 1 for enemies, and other modes for both. Outputs of 0, 0 mean
// nothing was found, which is unambiguous because the scan starts at column 1.
void FindNearestGoalCell(const Actor& a, int32_t* outX, int32_t* outY, int32_t mode) {
    const int32_t ax = CellX(a), ay = CellY(a);
    *outX = 0;
    *outY = 0;
    int32_t best = 100000;
    for (int32_t cy = 1; cy <= 62; ++cy)
        for (int32_t cx = 1; cx <= 54; ++cx) {
            const DungeonCell& c = CellAt(cx, cy);
            const bool chest = IsChestKind(c.trapKind) && c.trapCharge == 0;
            bool candidate = mode != 1 && chest;
            if (!candidate && mode != 0 && !chest) {
                for (uint16_t i : c.occupants)
                    if (i != 0 && IsActorAlive(i) && ActorSide(ActorAt(i)) != ActorSide(a)) candidate = true;
            }
            if (!candidate) continue;
            const int32_t d = Chebyshev(cx - ax, cy - ay);
            if (d < best) {
                best = d;
                *outX = cx;
                *outY = cy;
            }
        }
}

int FindGoalIgnoringSight(const Actor& a, int32_t* outX, int32_t* outY, int32_t mode) {
    if (mode == 0) {
        FindNearestChest(a, outX, outY);
        return *outX != 0 ? 1 : 0;
    }
    int32_t gx, gy;
    FindNearestGoalCell(a, &gx, &gy, mode);
    // Column 0 is the "none" answer of FindNearestGoalCell; the caller's outputs are not written
    // in this case.
    if (gx == 0) return 0;
    return PathTowardTarget(a, CellX(a), CellY(a), gx, gy, outX, outY);
}

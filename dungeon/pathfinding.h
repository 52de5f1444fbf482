// Sight, target searches, the scan-line floods over the open sides of the
// cells and the planned paths of up to 30 steps.
#pragma once

#include <cstdint>

struct Actor;

enum : int32_t {
    kPlanLimit = 30,        // steps of a planned path
    kWholeMapLimit = 765,   // mark limit of the whole-map searches
};

// State shared by the floods; each search sets target, limit and best
// distance 2^31 - 1 and starts with no best cell (bestX = -1).
struct FloodState {
    int32_t targetX, targetY;
    int32_t bestX, bestY;
    int32_t bestDistance;
    uint16_t markLimit;
};
extern FloodState gFloodState;

// The plans and whole-map searches take a breadth-first shortcut that gives
// the depth-first flood's results exactly; false runs the depth-first flood
// alone (the tests and the benchmark compare both ways).
extern bool gFloodShortcuts;

int32_t ManhattanDistance(const Actor& a, const Actor& b);
bool TargetInSight(const Actor& a, const Actor& target);
bool CellInSight(const Actor& a, int32_t x, int32_t y);
// Side 0 or 1 selects that side, any other value every actor.
int32_t NearestActorInCell(const Actor& a, int32_t x, int32_t y, int32_t side, int32_t* cost);
int32_t FindNearestTarget(const Actor& a, int32_t radius, int32_t side, int needMagicRange);
void CountSidesInRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t counts[2]);
// Living occupants of the other side than `side`, at most capacity of them.
int32_t ListEnemiesInRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t side, uint16_t* list,
                          int32_t capacity);
// Trap kind of the nearest armed trap (or untaken chest), 0 when none; the cell goes to the outputs when found.
int32_t FindNearestCellInSight(float px, float py, int32_t radius, int32_t* outX, int32_t* outY, int wantChest);
void FindNearestGoalCell(const Actor& a, int32_t* outX, int32_t* outY, int32_t mode);
int FindGoalIgnoringSight(const Actor& a, int32_t* outX, int32_t* outY, int32_t mode);
int IsChestKind(int32_t kind);

void ClearReachMarks();
void FloodToTarget(int32_t x, int32_t y, int32_t d);
void FloodToChest(int32_t x, int32_t y, int32_t d);
int PathTowardTarget(const Actor& a, int32_t fx, int32_t fy, int32_t tx, int32_t ty, int32_t* outX, int32_t* outY);
int BackTrackToSight(const Actor& a, int32_t x, int32_t y, int32_t* outX, int32_t* outY);
int FindNearestChest(const Actor& a, int32_t* outX, int32_t* outY);
// 1 when the target cell itself is reachable within 30 steps.
int PlanPath(Actor& a, int32_t fx, int32_t fy, int32_t tx, int32_t ty, int testOnly);
void FollowPath(Actor& a);

// The movement step every walking actor takes (acceleration, sliding off
// obstacles, swapping with friends, attacking on contact).
void MoveActorStep(Actor& a);

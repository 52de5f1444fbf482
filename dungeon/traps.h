// Traps, treasure chests and the reachability check before a battle.
#pragma once

#include <cstddef>
#include <cstdint>

struct Actor;
struct DungeonCell;

enum : uint8_t {
    kTrapWallArrow = 3,
    kTrapWallSpear = 4,
    kTrapPushWall = 5,
    kTrapSpikePush = 6,
    kTrapFlamethrower = 7,
    kTrapMagnet = 8,
    kTrapManTrap = 9,
    kTrapSpringFloor = 10,
    kTrapFloorSpear = 11,
    kTrapMpDrain = 12,
    kTrapLandMine = 13,
    kTrapChest = 14,
    kTrapFreezingStone = 15,
};
enum : int32_t {
    kBuildItemCount = 16,
    kToolDig = 1,
    kToolWall = 2,
};

// One row per build tool 0..15: trap timing, power and Ghost cost.
struct BuildItem {
    uint8_t activeTicks;   // 0 = no active phase
    uint8_t rechargeTicks;
    uint8_t reserved2[2];
    int32_t power;
    uint8_t cost;
    uint8_t reserved9[3];
};
static_assert(sizeof(BuildItem) == 12);
static_assert(offsetof(BuildItem, power) == 4);
static_assert(offsetof(BuildItem, cost) == 8);

extern const BuildItem gBuildItems[kBuildItemCount];

// 0 go on, 1 the battle ended (a result screen ran), -1 quit.
int UpdateTraps();
int TriggerTrap(int32_t x, int32_t y, DungeonCell& c, int ready);
void RearmTrap(DungeonCell& c, const BuildItem& item);
// Mode 0 plain damage, 1 not on flyers, 2 burning (not dragons), 3 freezing.
int HitActorsOnCell(DungeonCell& c, int32_t damage, int32_t dir, int32_t knock, int32_t mode, int32_t skip);
int TrapEvasionChance(const Actor& a);
// Play only when the grid row is on screen; 1 when played.
int PlaySeIfVisible(int32_t row, int32_t n);
int PlayNamedSeIfVisible(int32_t row, int32_t n);
int CountPlacedTraps();
int CountChests();
const char* TrapName(int32_t kind);
int32_t TrapSpriteFrame(const DungeonCell& c);

void FloodReach(int32_t x, int32_t y);
// 0 fine, 1 an entrance is cut off, 2 a chest is unreachable (its cell in the outputs).
int CheckReachability(int32_t* outX, int32_t* outY);

// Actors: the queen (index 1), monsters (kinds 2..11) and invading humans
// (kinds 12..25), in one table of 6,000 records, and the 30 actor kinds.
// The table is stored whole in the dungeon image and the queen's record in
// the save block, so the record layout is a file format (little-endian).
#pragma once

#include <cstddef>
#include <cstdint>

enum : int32_t {
    kActorCapacity = 6000,   // index 0 stands for no actor
    kQueenIndex = 1,
    kMonsterLimit = 5000,
    kHumanLimit = 1000,
    kActorKindCount = 30,
    kMaxLevel = 30,
};

// Actor kinds.
enum : uint8_t {
    kKindQueen = 1,
    kKindZombie = 2,
    kKindSlimeChild = 3,
    kKindBat = 4,
    kKindEvilEye = 5,
    kKindGolem = 6,
    kKindDevil = 7,
    kKindDragon = 8,
    kKindFirstMonster = 2,
    kKindLastMonster = 11,
    kKindFirstHuman = 12,
    kKindFighter = 12,
    kKindKnight = 13,
    kKindMonk = 14,
    kKindGreatMonk = 15,
    kKindRogue = 16,
    kKindNinja = 17,
    kKindFireNinja = 18,
    kKindPriest = 19,
    kKindWizard = 20,
    kKindWitch = 21,
    kKindValkyrie = 22,
    kKindSwordMaster = 23,
    kKindBraveHero = 24,
    kKindSpirialKnight = 25,
    kKindLastClass = 25,
    kKindQueenSecond = 28,
    kKindQueenThird = 29,
};

// Actor flag bits.
enum : uint16_t {
    kActorHuman = 0x0001,        // side bit: clear for the queen's side
    kActorHitPose = 0x0004,
    kActorPoseSpare = 0x0008,    // cleared together with the cast pose
    kActorCastPose = 0x0010,
    kActorPoseCounter = 0x0060,  // 2 bits, 3 after a magic shot
    kActorOnSurface = 0x0100,    // walking toward an entrance above the grid
    kActorHeavy = 0x0200,
    kActorHealer = 0x0400,
    kActorStatusMask = 0x1800,   // (flags >> 11) & 3
    kActorAppeared = 0x2000,
};
enum : int32_t { kActorStatusShift = 11 };
enum : uint8_t {
    kStatusNormal = 0,
    kStatusBurning = 1,
    kStatusFrozen = 2,
    kStatusLevelledUp = 3,
};

// Happiness goals of ActorKind::goals and Actor::goalsMet.
enum : uint16_t {
    kGoalTreasure = 1,
    kGoalKill = 2,
    kGoalMeleeHit = 4,
    kGoalMagicHit = 8,
    kGoalHealed = 16,
    kGoalDodged = 32,
    kGoalTrapDodged = 64,
    kGoalLevelUp = 128,
    kGoalDragonKill = 256,
    kGoalHitByQueen = 512,
    kGoalHitQueen = 1024,
};

// The planned path: up to 30 two-bit step codes (0 up, 1 right, 2 down,
// 3 left), the next step in the top two bits of the high word.
struct PathRegister {
    uint32_t high;
    uint32_t low;
};

struct Actor {
    float x;              // pixel centre
    float y;              // below 48 the actor is in the entrance rows or on the surface
    float heading;        // radians, 0 down, pi/2 right
    float speed;          // pixels per tick
    uint16_t index;       // own table index; 0 marks a free record
    uint16_t reserved18;
    uint16_t flags;
    int16_t hp;
    uint16_t maxHp;
    uint16_t attack;
    uint16_t defence;
    uint16_t magicAttack;
    uint16_t magicDefence;
    uint8_t level;        // 1..30
    uint8_t hit;          // at most 99
    uint8_t eye;          // sight radius in cells
    uint8_t maxSpeed;
    uint8_t speedStep;
    uint8_t scriptSlot;   // 0 the kind's built-in program, else 1..127
    uint8_t kind;
    uint8_t reserved41;
    uint8_t item;         // 0..27, 0 none
    uint8_t potions;      // at most 30
    uint8_t direction;    // 0..7
    uint8_t meleeTicks;
    uint8_t flash;
    uint8_t flashReserved;
    float acceleration;   // max speed / 16
    PathRegister path;
    uint8_t pathSteps;
    uint8_t searchRadius;
    uint8_t busy;
    uint8_t shotPose;
    uint8_t cooldown;
    uint8_t mp;           // at most 250
    uint8_t lastDamage;
    uint8_t knockDirection;
    uint8_t knockDistance;
    uint8_t statusTimer;
    uint16_t goalsMet;
    uint8_t happiness;
    uint8_t reserved73[3];
};

static_assert(sizeof(Actor) == 76);
static_assert(offsetof(Actor, x) == 0);
static_assert(offsetof(Actor, y) == 4);
static_assert(offsetof(Actor, heading) == 8);
static_assert(offsetof(Actor, speed) == 12);
static_assert(offsetof(Actor, index) == 16);
static_assert(offsetof(Actor, reserved18) == 18);
static_assert(offsetof(Actor, flags) == 20);
static_assert(offsetof(Actor, hp) == 22);
static_assert(offsetof(Actor, maxHp) == 24);
static_assert(offsetof(Actor, attack) == 26);
static_assert(offsetof(Actor, defence) == 28);
static_assert(offsetof(Actor, magicAttack) == 30);
static_assert(offsetof(Actor, magicDefence) == 32);
static_assert(offsetof(Actor, level) == 34);
static_assert(offsetof(Actor, hit) == 35);
static_assert(offsetof(Actor, eye) == 36);
static_assert(offsetof(Actor, maxSpeed) == 37);
static_assert(offsetof(Actor, speedStep) == 38);
static_assert(offsetof(Actor, scriptSlot) == 39);
static_assert(offsetof(Actor, kind) == 40);
static_assert(offsetof(Actor, reserved41) == 41);
static_assert(offsetof(Actor, item) == 42);
static_assert(offsetof(Actor, potions) == 43);
static_assert(offsetof(Actor, direction) == 44);
static_assert(offsetof(Actor, meleeTicks) == 45);
static_assert(offsetof(Actor, flash) == 46);
static_assert(offsetof(Actor, flashReserved) == 47);
static_assert(offsetof(Actor, acceleration) == 48);
static_assert(offsetof(Actor, path) == 52);
static_assert(offsetof(Actor, path.high) == 52);
static_assert(offsetof(Actor, path.low) == 56);
static_assert(offsetof(Actor, pathSteps) == 60);
static_assert(offsetof(Actor, searchRadius) == 61);
static_assert(offsetof(Actor, busy) == 62);
static_assert(offsetof(Actor, shotPose) == 63);
static_assert(offsetof(Actor, cooldown) == 64);
static_assert(offsetof(Actor, mp) == 65);
static_assert(offsetof(Actor, lastDamage) == 66);
static_assert(offsetof(Actor, knockDirection) == 67);
static_assert(offsetof(Actor, knockDistance) == 68);
static_assert(offsetof(Actor, statusTimer) == 69);
static_assert(offsetof(Actor, goalsMet) == 70);
static_assert(offsetof(Actor, happiness) == 72);
static_assert(offsetof(Actor, reserved73) == 73);

struct ActorTable {
    Actor actors[kActorCapacity];
};
static_assert(sizeof(ActorTable) == 456000);

// One stat row per actor kind.
struct ActorKind {
    uint16_t hp;
    uint8_t mp;
    uint8_t reserved3;
    uint16_t attack;
    uint8_t hit;
    uint8_t reserved7;
    uint16_t defence;
    uint16_t magicAttack;
    uint16_t magicDefence;
    uint8_t speed;       // max speed, pixels per tick
    uint8_t eye;         // sight radius, cells
    uint8_t magicKind;
    uint8_t shotSpeed;   // pixels per tick
    uint8_t shotLife;    // ticks
    uint8_t reserved19;
    uint16_t goals;      // happiness-goal bits
};

static_assert(sizeof(ActorKind) == 22);
static_assert(offsetof(ActorKind, hp) == 0);
static_assert(offsetof(ActorKind, mp) == 2);
static_assert(offsetof(ActorKind, attack) == 4);
static_assert(offsetof(ActorKind, hit) == 6);
static_assert(offsetof(ActorKind, defence) == 8);
static_assert(offsetof(ActorKind, magicAttack) == 10);
static_assert(offsetof(ActorKind, magicDefence) == 12);
static_assert(offsetof(ActorKind, speed) == 14);
static_assert(offsetof(ActorKind, eye) == 15);
static_assert(offsetof(ActorKind, magicKind) == 16);
static_assert(offsetof(ActorKind, shotSpeed) == 17);
static_assert(offsetof(ActorKind, shotLife) == 18);
static_assert(offsetof(ActorKind, goals) == 20);

extern const ActorKind gActorKinds[kActorKindCount];

// The actor table and its counters.
extern ActorTable* const gActorTable;
extern int32_t gActorEnd;      // one past the highest index in use, at least 2 in play
extern int32_t gMonsterCount;  // records of kinds 2..11
extern int32_t gHumanCount;    // records of kinds 12 and above

inline Actor& ActorAt(int32_t index) { return gActorTable->actors[index]; }
inline Actor& Queen() { return gActorTable->actors[kQueenIndex]; }
inline int32_t ActorSide(const Actor& a) { return a.flags & kActorHuman; }
inline int32_t ActorStatus(const Actor& a) { return (a.flags >> kActorStatusShift) & 3; }
inline void SetActorStatus(Actor& a, int32_t status) {
    a.flags = uint16_t((a.flags & ~kActorStatusMask) | ((status & 3) << kActorStatusShift));
}
inline bool IsMonsterKind(int32_t kind) { return kind >= kKindFirstMonster && kind <= kKindLastMonster; }
// Invader kinds 12..27; the queen's later forms (28, 29) are not invaders.
inline bool IsHumanKind(int32_t kind) { return kind >= kKindFirstHuman && kind <= 27; }

// Index in 1..5,999, record in use and HP above 0.
bool IsActorAlive(int32_t index);
bool IsFlyingActor(const Actor& a);
int32_t FindFreeActorSlot();
const char* ActorKindName(int32_t kind);
// A fresh record of a kind (0..29) at a level, written into a; the table is not touched.
void InitActorRecord(Actor& a, int32_t kind, int32_t index, int32_t scriptSlot, int32_t level);
// Index of the new record, 0 when no record is free (or the kind or index is invalid).
int32_t CreateActor(int32_t kind, int32_t index, int32_t scriptSlot, int32_t level);
void ResetActorState(Actor& a);
void LevelUpActor(Actor& a, int32_t count);
// Places a new (or the given, already created) actor in cell (x, y), or on
// the surface for y < 0. None when a limit is reached or the cell is full.
Actor* SpawnActor(int32_t x, int32_t y, int32_t kind, int32_t index);
// The caller removes the actor from its cell first.
void DeleteActor(Actor* a);
void RecountActors();
void ClearActors();
// The serial numbers as the program starts: none handed out.
void ResetActorSerials();
void StoreQueen();
void RestoreQueen();
int32_t CountSlimeChildren();
int32_t AllocScriptSlot();
void AwardHappiness(Actor& a, uint16_t goal);

// Changes whenever a record is created or the table is replaced; a shot's
// owner is still the same actor while its serial matches.
uint32_t ActorSerial(int32_t index);

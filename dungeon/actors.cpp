// The actor table and the operations that create, place, delete and count actors.
#include "dungeon/actors.h"

#include <cstring>

#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/messages.h"
#include "dungeon/play_globals.h"
#include "dungeon/traps.h"
#include "engine/base/bits.h"
#include "engine/base/random.h"

namespace {
// Static storage starts zeroed, and a record whose index is 0 is free, so the table begins with
// every slot free. Other code reaches it through gActorTable.
ActorTable gActorStorage = {};
uint32_t gSerials[kActorCapacity] = {};
uint32_t gNextSerial = 1;

// Numbers rise by one for each record created, so an actor that reuses a slot gets a different
// serial from the one before it.
void NewSerial(int32_t index) { gSerials[index] = gNextSerial++; }

void RenewAllSerials() {
    for (int32_t i = 0; i < kActorCapacity; ++i) NewSerial(i);
}

// The sum is formed in 32 bits, so it reaches the cap before it can wrap in 16 bits: 32767 + 1
// gives 32767.
uint16_t AddCapped(uint16_t v, int32_t add, int32_t cap) {
    const int32_t r = int32_t(v) + add;
    return uint16_t(r > cap ? cap : r);
}
}  // namespace

ActorTable* const gActorTable = &gActorStorage;
int32_t gActorEnd = 2;
int32_t gMonsterCount = 0;
int32_t gHumanCount = 0;

// Numbering starts at 1, so 0 serves both for an index outside the table and for a slot that has
// had no serial yet.
uint32_t ActorSerial(int32_t index) { return index >= 0 && index < kActorCapacity ? gSerials[index] : 0; }

bool IsActorAlive(int32_t index) {
    if (index < 1 || index >= kActorCapacity) return false;
    const Actor& a = ActorAt(index);
    return a.index != 0 && a.hp > 0;
}

bool IsFlyingActor(const Actor& a) {
    return a.kind == kKindBat || a.kind == kKindEvilEye || a.kind == kKindDevil || a.kind == kKindValkyrie;
}

// Takes the lowest free slot. The scan includes index 1, so the queen's record must be in use
// beforehand or a new actor would take her place.
int32_t FindFreeActorSlot() {
    for (int32_t i = 1; i < kActorCapacity; ++i)
        if (ActorAt(i).index == 0) return i;
    return 0;
}

// Kinds 12..25 use the class names, so 12 reads entry 0, and kinds 1..8 use the kind names. The
// rest, among them the queen's forms 28 and 29, give an empty string rather than null.
const char* ActorKindName(int32_t kind) {
    if (kind >= kKindFirstHuman && kind <= kKindLastClass) return gMsgClassNames[kind - kKindFirstHuman];
    if (kind >= 1 && kind <= 8) return gMsgKindNames[kind - 1];
    return "";
}

void InitActorRecord(Actor& a, int32_t kind, int32_t index, int32_t scriptSlot, int32_t level) {
    const ActorKind& row = gActorKinds[kind];
    std::memset(&a, 0, sizeof a);
    a.index = uint16_t(index);
    a.kind = uint8_t(kind);
    a.level = 1;
    a.hp = int16_t(row.hp);
    a.maxHp = row.hp;
    a.mp = row.mp;
    a.attack = row.attack;
    a.hit = row.hit;
    a.defence = row.defence;
    a.magicAttack = row.magicAttack;
    a.magicDefence = row.magicDefence;
    a.eye = row.eye;
    a.maxSpeed = row.speed;
    // Half the speed rounded up, but at least 3: speed 9 gives 9 - 4 = 5, while speed 4 gives 2
    // and is raised to 3.
    const int32_t step = row.speed - row.speed / 2;
    a.speedStep = uint8_t(step < 3 ? 3 : step);
    a.scriptSlot = uint8_t(scriptSlot);
    a.acceleration = float(a.maxSpeed) * 0.0625f;
    if (kind == kKindGolem || kind == kKindDragon || kind == kKindQueenSecond) a.flags |= kActorHeavy;
    if (kind == kKindPriest || kind == kKindValkyrie || kind == kKindBraveHero) a.flags |= kActorHealer;
    if (level > 1) LevelUpActor(a, level - 1);
}

// Index 0 asks for a free slot. Any other index is overwritten without a look at what it holds.
// The monster and human counts stay as they are, because SpawnActor raises them once the actor is
// placed.
int32_t CreateActor(int32_t kind, int32_t index, int32_t scriptSlot, int32_t level) {
    if (kind < 0 || kind >= kActorKindCount || index < 0 || index >= kActorCapacity) return 0;
    if (index == 0) index = FindFreeActorSlot();
    if (index == 0) return 0;
    Actor& a = ActorAt(index);
    InitActorRecord(a, kind, index, scriptSlot, 1);
    NewSerial(index);
    if (level > 1) LevelUpActor(a, level - 1);
    if (gActorEnd < index + 1) gActorEnd = index + 1;
    return index;
}

void ResetActorState(Actor& a) {
    a.hp = int16_t(a.maxHp > 32767 ? 32767 : a.maxHp);
    a.direction = 4;
    a.meleeTicks = 0;
    a.flash = 0;
    a.flashReserved = 0;
    // Gives the same magic points as growing from level 1, one per level: a row value of 10 at
    // level 5 gives 10 - 1 + 5 = 14.
    const int32_t mp = int32_t(gActorKinds[a.kind < kActorKindCount ? a.kind : 0].mp) - 1 + a.level;
    a.mp = uint8_t(mp < 0 ? 0 : (mp > 250 ? 250 : mp));
    a.flags &= uint16_t(~(kActorHitPose | kActorPoseSpare | kActorCastPose | kActorStatusMask));
    a.heading = 0.0f;
    a.pathSteps = 0;
    a.searchRadius = 0;
    a.busy = 0;
    a.shotPose = 0;
    a.cooldown = 0;
    a.statusTimer = 0;
}

// Each pass tests the level being left, so gains depend on the level and not on how the calls are
// split. From 1 to 5, attack rises once (at 2), defence once (at 3), magic attack twice (at 1 and
// 4) if it is not 0, and MP four times. Every level gained also refills HP.
void LevelUpActor(Actor& a, int32_t count) {
    for (int32_t n = 0; n < count && a.level < kMaxLevel; ++n) {
        const int32_t level = a.level;
        int32_t hp = AddTenPercent(a.maxHp);
        if (hp < 1) hp = 1;
        // Current HP is a signed 16-bit field, so the maximum is held to what it can store.
        if (hp > 32767) hp = 32767;
        a.maxHp = uint16_t(hp);
        a.hp = int16_t(hp);
        if (level % 3 == 2) a.attack = AddCapped(a.attack, 1, 32767);
        if (level % 6 == 5 && a.hit < 99) a.hit = uint8_t(a.hit + 1);
        if (level % 5 == 3) a.defence = AddCapped(a.defence, 1, 32767);
        if (a.magicAttack != 0 && level % 3 == 1) a.magicAttack = AddCapped(a.magicAttack, 1, 32767);
        if (a.mp < 250) a.mp = uint8_t(a.mp + 1);
        a.level = uint8_t(level + 1);
    }
}

namespace {
// Frees a record that was created but never counted.
void DiscardUncounted(Actor& a) {
    // Read before the record is cleared, since the end mark is compared with it afterwards.
    const int32_t index = a.index;
    std::memset(&a, 0, sizeof a);
    if (index == gActorEnd - 1) --gActorEnd;
}
}  // namespace

// An index above 0 must name a record already made by CreateActor. On refusal that record is
// wiped, so the caller must not use it again. The counts rise only at the end, which is why the
// failure paths use DiscardUncounted and not DeleteActor.
Actor* SpawnActor(int32_t x, int32_t y, int32_t kind, int32_t index) {
    const bool given = index > 0 && index < kActorCapacity && ActorAt(index).index == index;
    const bool monster = IsMonsterKind(kind), human = IsHumanKind(kind);
    const bool refused = (monster && gMonsterCount >= kMonsterLimit) || (human && gHumanCount >= kHumanLimit) ||
                         (y >= 0 && IsOutOfGrid(x, y)) || (index != 0 && !given);
    if (refused) {
        if (given) DiscardUncounted(ActorAt(index));
        return nullptr;
    }
    if (index == 0) index = CreateActor(kind, 0, 0, 1);
    if (index == 0) return nullptr;
    Actor& a = ActorAt(index);
    if (y >= 0) {
        a.x = float(x * kCellPixels + 8);
        a.y = float(y * kCellPixels + 8);
        a.flags &= uint16_t(~kActorOnSurface);
        if (!EnterCell(a, CellAt(x, y))) {
            DiscardUncounted(a);
            return nullptr;
        }
        // Only the four even directions, 0, 2, 4 and 6, are chosen.
        a.direction = uint8_t(2 * RandomBelow(4));
    } else {
        // On the surface x is ignored: each arrival starts left of the picture, facing right, and
        // WalkSurface moves it on.
        a.x = -24.0f;
        a.y = 18.0f;
        a.flags |= kActorOnSurface;
        a.direction = 2;
    }
    if (monster) ++gMonsterCount;
    if (human) ++gHumanCount;
    return &a;
}

void DeleteActor(Actor* a) {
    if (a == nullptr || a->index == 0) return;
    if (IsMonsterKind(a->kind) && gMonsterCount > 0) --gMonsterCount;
    if (IsHumanKind(a->kind) && gHumanCount > 0) --gHumanCount;
    // The mark drops by one slot at most, even when the slots below are free too, so loops up to
    // gActorEnd must still skip records with index 0.
    if (a->index == gActorEnd - 1) --gActorEnd;
    std::memset(a, 0, sizeof *a);
}

// Rebuilds the end mark and both counts from the records alone, for a table whose contents were
// replaced as a whole.
void RecountActors() {
    gActorEnd = 1;
    gMonsterCount = 0;
    gHumanCount = 0;
    for (int32_t i = 1; i < kActorCapacity; ++i) {
        const Actor& a = ActorAt(i);
        if (a.index == 0) continue;
        gActorEnd = i + 1;
        if (IsMonsterKind(a.kind)) ++gMonsterCount;
        if (IsHumanKind(a.kind)) ++gHumanCount;
    }
    RenewAllSerials();
}

void ClearActors() {
    // The wipe covers the queen's record too, so she is copied out first and put back after it.
    // This overwrites whatever gSavedQueen held.
    StoreQueen();
    std::memset(gActorTable, 0, sizeof *gActorTable);
    RestoreQueen();
    gActorEnd = 2;
    gMonsterCount = 0;
    gHumanCount = 0;
    RenewAllSerials();
}

void StoreQueen() { std::memcpy(&gSavedQueen, &Queen(), sizeof(Actor)); }
void RestoreQueen() { std::memcpy(&Queen(), &gSavedQueen, sizeof(Actor)); }

int32_t CountSlimeChildren() {
    int32_t n = 0;
    for (int32_t i = 1; i < kActorCapacity; ++i)
        if (ActorAt(i).kind == kKindSlimeChild && IsActorAlive(i)) ++n;
    return n;
}

// Slot 0 means the built-in program, so the search starts at 1. Nothing is reserved: the same slot
// is returned until text is written to it.
int32_t AllocScriptSlot() {
    for (int32_t i = 1; i < kWaveRows; ++i)
        if (gHumanBlock.scripts[i].text[0] == 0) return i;
    return 0;
}

// A goal counts only if the kind has it and only the first time. A Fighter's goals, 0x085, are
// treasure, melee hit and level-up, so three different awards can succeed.
void AwardHappiness(Actor& a, uint16_t goal) {
    if (a.kind >= kActorKindCount || !(gActorKinds[a.kind].goals & goal) || (a.goalsMet & goal)) return;
    if (a.happiness < 255) ++a.happiness;
    a.goalsMet |= goal;
    PlaySeIfVisible(int32_t(a.y) / kCellPixels, 12);
}

void ResetActorSerials() {
    std::memset(gSerials, 0, sizeof gSerials);
    gNextSerial = 1;
}

// Actor state, melee and magic, damage and death, area damage and pushes,
// burning and freezing, and the Ghost paid for kills.
#pragma once

#include <cstdint>

struct Actor;

enum : int32_t {
    kSideEveryone = 100,   // a side value that matches no actor: every actor is a target
    kSafeRowPixels = 48,   // above this y actors take no damage
};
enum : int32_t {
    kAreaDamageOnly = 0,
    kAreaBurn = 2,
    kAreaFreeze = 3,
};
enum : int32_t {
    kDungeonStone = 0,
    kDungeonFire = 1,
    kDungeonIce = 2,
};

// Who dealt a blow. `actor` is the actor credited (none when it is gone);
// `present` says whether the blow came from an attacker at all, which
// decides the magic defence and the freeze power even when the credited
// actor was freed before the blow landed.
struct DamageSource {
    Actor* actor = nullptr;
    bool present = false;
};
DamageSource SourceOf(Actor* attacker);

// 0 may act, 1 cannot act this tick, 2 the queen changed into her next form.
int UpdateActorState(Actor& a);
void MeleeAttack(Actor& attacker, Actor& target);
// 1 when the target's HP is 0 afterwards.
int ApplyDamage(Actor* attacker, Actor& target, int32_t damage, int magic);
int ApplyDamageFrom(const DamageSource& source, Actor& target, int32_t damage, int magic);
int RangedAttack(Actor& attacker, Actor& target);
int32_t MagicRange(const Actor& a, int32_t* speed, int32_t* life);
bool CanCastMagic(const Actor& a);
bool MagicTargetInRange(const Actor& a, const Actor& target);
int32_t FindAdjacentEnemy(const Actor& a, int32_t side);
int32_t AreaDamage(int32_t attacker, int32_t x, int32_t y, int32_t radius, int32_t damage, int32_t mode, int32_t side);
int32_t AreaDamageFrom(const DamageSource& source, int32_t x, int32_t y, int32_t radius, int32_t damage, int32_t mode,
                       int32_t side);
void AreaBlast(int32_t attacker, int32_t damage, float x, float y, int32_t sprite, int32_t side, int32_t sound);
void KnockBackArea(float x, float y, int32_t side, int32_t force);
void KnockBackStep(Actor& a);
void SetBurning(Actor& a, int fixed, int32_t power);
void SetFrozen(Actor& a, int fixed, int32_t power);
void OnActorKilled(Actor* killer, Actor& victim);
void GrantKillReward(const Actor& a);
int32_t TileDistance(const Actor& a, const Actor& b);

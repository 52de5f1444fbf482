// Per-tick actor state, melee and magic, damage, death and kill bookkeeping.
#include "dungeon/combat.h"

#include "dungeon/actors.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/items.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "dungeon/traps.h"
#include "engine/base/random.h"
#include "sound/sound.h"

namespace {
// Targets whose y is below this many pixels are skipped by MeleeAttack and take no damage in
// ApplyDamageFrom, so nothing in that top band can be hurt through either.
constexpr float kSafeRow = 48.0f;

int32_t RowOf(const Actor& a) { return int32_t(a.y) / kCellPixels; }
bool IsQueen(const Actor& a) { return &a == &Queen(); }

// The argument is 64 bits wide so that hp minus a huge damage value cannot wrap before it is
// pinned to the range of the 16-bit hp field.
int16_t ClampHp(int64_t v) { return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

// The queen's death: her next form, or the battle's end.
int QueenDies(Actor& q) {
    PlayNamedSe(gQueenForm == 0 ? 68 : 53);
    // With gExtraQueenForms at 2 the form runs 0, 1, 2, and the third death ends the battle.
    if (gQueenForm >= gExtraQueenForms) {
        gBattleResult = 1;
        LeaveCell(q);
        return 1;
    }
    ++gQueenForm;
    PlayNamedSe(54);
    // The position is copied before the record is reset and created anew, so the next form appears
    // where the last one fell.
    const float x = q.x, y = q.y;
    ResetActorState(q);
    CreateActor(27 + gQueenForm, kQueenIndex, 0, 1);
    q.direction = 4;
    q.heading = 0.0f;
    // Dividing and multiplying back drops the offset inside the cell; the new form then stands 8
    // pixels in from the cell's corner.
    const int32_t cx = int32_t(x) / kCellPixels, cy = int32_t(y) / kCellPixels;
    q.x = float(cx * kCellPixels + 8);
    q.y = float(cy * kCellPixels + 8);
    SpawnCellEffect(cx, cy, 0, 0);
    // 2 tells the caller of UpdateActorState that the queen changed form; 1 stands for an ordinary
    // death or a held actor.
    return 2;
}

// Reached only from UpdateActorState once the hit flash has run out. The record may be deleted
// here, so callers must return without touching the actor again.
int ActorDies(Actor& a) {
    if (IsQueen(a)) return QueenDies(a);
    LeaveCell(a);
    // The bound is tested first, so rows is not read past its end once the whole wave has arrived.
    const bool noneToArrive = gArrivalIndex >= kWaveRows || gHumanBlock.rows[gArrivalIndex].kind == 0;
    // The count is tested before DeleteActor, so the limit of 2 leaves room for the dying actor
    // itself.
    if (ActorSide(a) == 1 && gHumanCount < 2 && noneToArrive) {
        gBattleResult = 3;  // the record stays until the victory screen pays for it
        return 1;
    }
    // The reward and the corpse are taken from the record, so both must come before DeleteActor.
    GrantKillReward(a);
    if (a.kind == kKindZombie) AddCorpse(a);
    DeleteActor(&a);
    return 1;
}

// Index 0, an index outside the table and a free slot (its own index is 0) all give null, which
// AreaDamage turns into damage without a source.
Actor* LiveRecord(int32_t index) {
    if (index < 1 || index >= kActorCapacity || ActorAt(index).index == 0) return nullptr;
    return &ActorAt(index);
}
}  // namespace

// The two fields serve different ends: present decides whether magic defence counts and how strong
// an area freeze is, while actor is who earns happiness and kills. Here they agree.
DamageSource SourceOf(Actor* attacker) { return DamageSource{attacker, attacker != nullptr}; }

// Returns 0 when the actor may act this tick and nonzero when it is held, dead or replaced. Each
// counter drops by one per call, so it must run once per tick.
int UpdateActorState(Actor& a) {
    if (a.meleeTicks > 0) {
        --a.meleeTicks;
        a.flags &= uint16_t(~kActorHitPose);
    }
    // This counter lives inside the flags word and moves in steps of 0x20. It is skipped at zero
    // so that the subtraction does not borrow from other bits.
    if (a.flags & kActorPoseCounter) a.flags = uint16_t(a.flags - 0x20);
    if (a.flash > 0) {
        --a.flash;
        // Death waits for the flash to end: a hit sets flash to 4, so a killed actor stays in the
        // grid until the fourth update after it. Code that scans actors must therefore test hp as
        // well.
        if (a.flash == 0) {
            a.flashReserved = 0;
            if (a.hp <= 0) return ActorDies(a);
        }
    }
    if (a.cooldown > 0) {
        --a.cooldown;
        a.flags &= uint16_t(~kActorCastPose);
    }
    // Without this test, regeneration could lift a dying actor back above 0 before its flash ends.
    if (a.hp > 0) {
        if (!IsQueen(a)) {
            // One hp per 120 ticks and, below, one mp per 100 ticks up to the actor's level.
            // Adding level or index to the tick spreads actors over different ticks.
            if (a.hp < a.maxHp && (a.level + gBattleTick) % 120 == 0) ++a.hp;
            if (a.magicAttack != 0 && a.mp < a.level && (a.index + gBattleTick) % 100 == 0) ++a.mp;
        }
        if (a.statusTimer > 0) {
            // The old value is tested for expiry and the new one drives the effect, so the last
            // tick only restores the normal status.
            const uint8_t was = a.statusTimer--;
            if (was == 1) {
                SetActorStatus(a, kStatusNormal);
            } else if (ActorStatus(a) == kStatusBurning) {
                // A timer of 30 burns at 24, 18, 12 and 6, costing 4 hp. The floor of 1 means that
                // burning alone never kills.
                if (a.statusTimer % 6 == 0) {
                    a.flash = 3;
                    a.hp = int16_t(a.hp - 1 < 1 ? 1 : a.hp - 1);
                    a.speed = 0.0f;
                }
            } else if (ActorStatus(a) == kStatusFrozen) {
                // Raising busy to 1 makes the test below return 1 on every frozen tick, which is
                // what keeps the actor from acting.
                if (a.busy < 1) a.busy = 1;
                a.speed = 0.0f;
            }
        }
    }
    if (a.busy > 0) {
        --a.busy;
        return 1;
    }
    return a.flash > 0 ? 1 : 0;
}

void GrantKillReward(const Actor& a) {
    if (a.kind == kKindZombie) return;
    // An actor of side 1 pays its happiness, any other pays 1. With no happiness there is neither
    // a reward nor a money flash.
    const int32_t reward = ActorSide(a) == 1 ? a.happiness : 1;
    if (reward == 0) return;
    AddGhost(reward, kGhostRewardCap);
    gMoneyFlash = 20;
}

void MeleeAttack(Actor& A, Actor& T) {
    if (T.hp <= 0) return;
    // A busy attacker spends the call counting down instead of striking.
    if (A.busy > 0) {
        --A.busy;
        return;
    }
    if (T.y < kSafeRow) return;
    A.heading = AngleBetween(A.x, A.y, T.x, T.y);
    A.direction = uint8_t(AngleToDirection(A.heading));
    A.speed = 0.0f;
    A.busy = 8;
    // A plain difference of direction numbers from -2 to 2 counts as a hit from behind: attacker 4
    // against target 3 gives 1, while 4 against 0 gives 4 and is a frontal blow.
    const int32_t diff = int32_t(A.direction) - int32_t(T.direction);
    const int32_t rear = (diff >= -2 && diff <= 2) ? 1 : 0;
    if (IsQueen(A)) {
        PlaySe(gQueenForm == 1 ? 58 : 55, 0);
        PlaySe(rear ? 14 : 4, 0);
    }
    int32_t atk = int32_t(A.attack) + ActorItem(A).attack;
    int32_t hit = A.hit;
    // Doubling comes after the item bonus is added, so a rear attack doubles the weapon's share
    // too.
    if (rear) {
        atk *= 2;
        hit *= 2;
    }
    // A hit value of 50 drops to 45 against this kind, and one time in five is halved again to 22.
    if (T.kind == kKindSwordMaster) {
        hit -= hit / 10;
        if (RandomBelow(100) < 20) hit /= 2;
    }
    // Half the hit value is certain and up to about the same again is drawn: 80 gives 40 plus a
    // draw below 40, compared with a roll below 100.
    const int32_t h = hit / 2;
    const int32_t chance = h + RandomBelow(h);
    if (RandomBelow(100) < chance) {
        A.flags |= kActorHitPose;
        const int32_t dmg = RandomBetween(atk / 3, atk);
        const int32_t def = int32_t(T.defence) + ActorItem(T).defence;
        if (IsQueen(T)) {
            PlaySe(gQueenForm == 1 ? 59 : 56, 0);
            PlaySe(38, 0);
            // The queen is held for one tick only, while her attacker's recovery grows from 8 to
            // 16. Other targets are held for 2 ticks, or 3 when struck from behind.
            T.busy = 1;
            A.busy = uint8_t(A.busy + 8 > 255 ? 255 : A.busy + 8);
        } else {
            T.busy = uint8_t(rear + 2);
        }
        // Defence works like the hit chance: 20 takes off 10 plus a draw below 10.
        const int32_t d = def / 2;
        int32_t final = dmg - d - RandomBelow(d);
        // A blow that lands always hurts: at least 1 from the front and 5 from behind.
        if (final <= 0) final = 4 * rear + 1;
        ApplyDamage(&A, T, final, 0);
    } else {
        if (IsQueen(A) || T.kind == kKindSwordMaster) {
            const int32_t n = 46 + RandomBetween(0, 2);
            PlaySeIfVisible(RowOf(A), n);
        }
        AwardHappiness(T, kGoalDodged);
    }
    A.meleeTicks = 5;
    // CanCastMagic needs a cooldown of 0, so a swing, landed or missed, also delays the next spell
    // by at least 8 ticks.
    if (A.cooldown < 8) A.cooldown = 8;
    A.pathSteps = 0;
}

int ApplyDamage(Actor* attacker, Actor& target, int32_t damage, int magic) {
    return ApplyDamageFrom(SourceOf(attacker), target, damage, magic);
}

// Returns 1 when the target is at 0 hp afterwards, or already was, and 0 otherwise. It never
// removes the actor; the flash set here leads UpdateActorState to do that.
int ApplyDamageFrom(const DamageSource& source, Actor& T, int32_t damage, int magic) {
    if (damage <= 0) return 0;
    if (T.hp <= 0) return 1;
    if (T.y < kSafeRow) return 0;
    // Magic defence counts only when there is a source: 20 takes off between 10 and 20. A fully
    // resisted spell returns before any flash or interruption.
    if (magic && source.present) {
        const int32_t m = int32_t(T.magicDefence) + ActorItem(T).magicDefence;
        damage -= RandomBetween(m / 2, m);
        if (damage < 1) return 0;
    }
    // A queen with 2 hp or more cannot be killed by one blow: 30 hp against 50 damage leaves 1,
    // and the next hit may finish her.
    const int32_t floor = (IsQueen(T) && T.hp >= 2) ? 1 : 0;
    int16_t hp = ClampHp(int64_t(T.hp) - damage);
    T.lastDamage = uint8_t(damage > 255 ? 255 : damage);
    T.flash = 4;
    if (hp <= floor) {
        hp = int16_t(floor);
        T.hp = hp;
        // Skipped when the queen was held at 1, so the kill is credited only for a real death.
        if (hp == 0) {
            OnActorKilled(source.actor, T);
            if (!IsQueen(T)) PlayVoice(T.kind, 1);
        }
    } else {
        T.hp = hp;
    }
    T.speed = 0.0f;
    T.pathSteps = 0;
    Actor* A = source.actor;
    // Magic ends with the happiness award; the swing, push, blast and item effects below belong to
    // melee.
    if (magic) {
        if (A != nullptr && IsQueen(*A)) AwardHappiness(T, kGoalHitByQueen);
    } else if (A != nullptr) {
        if (ActorSide(*A) != ActorSide(T)) AwardHappiness(*A, kGoalMeleeHit);
        if (T.kind == kKindQueen)
            AwardHappiness(*A, kGoalHitQueen);
        else if (A->kind == kKindQueen)
            AwardHappiness(T, kGoalHitByQueen);
        SpawnSwing(*A, int32_t(A->x), int32_t(A->y));
        // These attackers start a long push of 64 pixels, or 32 for a heavy target. KnockBackStep
        // uses up at most 10 of it here and leaves the rest in knockDistance.
        if ((A->kind == kKindGreatMonk || A->kind == kKindQueenThird || A->y <= kSafeRow) && T.hp > 0) {
            T.knockDirection = A->direction;
            T.knockDistance = (T.flags & kActorHeavy) ? 32 : 64;
            const int32_t oldCell = CellIndexOfActor(T), oldRow = RowOf(T);
            KnockBackStep(T);
            if (CellIndexOfActor(T) != oldCell) PlaySeIfVisible(oldRow, 42);
        } else if (!(T.flags & kActorHeavy)) {
            // Other blows nudge a target that is not heavy by 12 or 16 pixels along the attacker's
            // heading, and only if the new spot is free (CanMoveTo gives 0).
            float nx = T.x, ny = T.y;
            MoveByAngle(&nx, &ny, A->heading, (A->flags & kActorHeavy) ? 16.0f : 12.0f);
            if (CanMoveTo(T, nx, ny) == 0) RelocateActor(T, nx, ny);
        }
        const ItemDef& item = ActorItem(*A);
        // The blast comes back into ApplyDamageFrom as magic, so it cannot set off another blast.
        if (A->kind == kKindSpirialKnight || A->kind == kKindQueenSecond || item.element == kElementKing)
            AreaBlast(A->index, 20, T.x, T.y, 244, ActorSide(*A), 20);
        // hp is read again after the blast so that a target already at 0 is not given a status or
        // credited as a second kill.
        if (A->item != 0 && T.hp > 0) {
            const int32_t row = RowOf(T);
            if (item.element == kElementFlame) {
                // A target already burning is left alone, so repeated hits do not restart its
                // timer; ice below follows the same rule.
                if (RandomBelow(100) < 50 && ActorStatus(T) != kStatusBurning) {
                    PlaySeIfVisible(row, 11);
                    SetBurning(T, 0, item.magicLevel);
                    SpawnActorEffect(T, 396, 0);
                }
            } else if (item.element == kElementIce) {
                if (RandomBelow(100) < 30 && ActorStatus(T) != kStatusFrozen) {
                    PlayNamedSeIfVisible(row, 18);
                    SetFrozen(T, 0, item.magicLevel);
                    SpawnActorEffect(T, 304, 0);
                }
            } else if (item.element == kElementDeath) {
                // Level 2 gives a 30 percent chance, and a negative level counts as 0 and gives
                // 10. Setting hp directly bypasses the floor that protects the queen.
                const int32_t level = item.magicLevel > 0 ? item.magicLevel : 0;
                if (RandomBelow(100) < (level + 1) * 10) {
                    PlayNamedSeIfVisible(row, 23);
                    T.hp = 0;
                    OnActorKilled(A, T);
                    SpawnActorEffect(T, 340, 1);
                }
            }
        }
    }
    SpawnHitMark(T);
    return T.hp <= 0 ? 1 : 0;
}

void OnActorKilled(Actor* K, Actor& V) {
    if (K == nullptr) return;
    if (ActorSide(*K) != ActorSide(V)) AwardHappiness(*K, kGoalKill);
    if (V.kind == kKindDragon) AwardHappiness(*K, kGoalDragonKill);
    // Only a victim of equal or higher level raises the killer, who must still be alive and below
    // the top level.
    if (K->level <= V.level && K->index != 0 && K->hp > 0 && K->level < kMaxLevel) {
        AwardHappiness(*K, kGoalLevelUp);
        // hp and mp are put back after LevelUpActor, so gaining a level does not heal or refill
        // the killer.
        const int16_t hp = K->hp;
        const uint8_t mp = K->mp;
        LevelUpActor(*K, 1);
        K->hp = hp;
        K->mp = mp;
        SetActorStatus(*K, kStatusLevelledUp);
        // The level-up display uses the same timer as burning and freezing, so it cuts short
        // whichever was running.
        K->statusTimer = 20;
        if (ActorSide(*K) == 0)
            PlayNamedSeIfVisible(RowOf(*K), 14);
        else
            PlaySeIfVisible(RowOf(*K), 37);
    }
}

// Range is speed times life. A kind without a shot of its own but with magic attack gets speed 12,
// life 8 and range 100. A speed of 0 means no shot, and callers must test for it. Either pointer
// may be null.
int32_t MagicRange(const Actor& a, int32_t* speed, int32_t* life) {
    const ActorKind& k = gActorKinds[a.kind < kActorKindCount ? a.kind : 0];
    int32_t s = k.shotSpeed, l = k.shotLife, range = s * l;
    if (s == 0) {
        if (a.magicAttack != 0) {
            s = 12;
            l = 8;
            range = 100;
        } else {
            l = 0;
            range = 0;
        }
    }
    if (speed) *speed = s;
    if (life) *life = l;
    return range;
}

// The queen casts without mp, and a healer may cast with no magic attack. An item with a negative
// magic level forbids casting altogether.
bool CanCastMagic(const Actor& a) {
    if (a.cooldown != 0 || a.busy != 0 || a.hp <= 0) return false;
    if (!IsQueen(a) && a.mp == 0) return false;
    if (!(a.flags & kActorHealer) && a.magicAttack == 0) return false;
    return ActorItem(a).magicLevel >= 0;
}

// Stricter than CanCastMagic: a shot must exist and mp must be above 0, for the queen as well.
bool MagicTargetInRange(const Actor& a, const Actor& t) {
    int32_t speed = 0;
    const int32_t range = MagicRange(a, &speed, nullptr);
    return CanCastMagic(a) && speed > 0 && a.cooldown == 0 && a.mp > 0 &&
           WithinRadius(int32_t(a.x), int32_t(a.y), int32_t(t.x), int32_t(t.y), range);
}

// Returns 0 whether or not a shot was spawned. One mp is spent only after all the tests pass.
int RangedAttack(Actor& A, Actor& T) {
    int32_t speed = 0, life = 0;
    MagicRange(A, &speed, &life);
    if (T.hp <= 0 || speed == 0 || A.cooldown != 0 || A.mp < 1) return 0;
    --A.mp;
    A.heading = AngleBetween(A.x, A.y, T.x, T.y);
    A.direction = uint8_t(AngleToDirection(A.heading));
    SpawnShot(A, int32_t(T.x), int32_t(T.y), life, speed, ActorSide(A) == 0 ? 76 : 80);
    // The whole counter mask is set, so the pose starts at its full count and UpdateActorState
    // steps it down.
    A.flags = uint16_t((A.flags & ~kActorPoseSpare) | kActorCastPose | kActorPoseCounter);
    return 0;
}

// Searches the eight neighbours clockwise from the one above and returns the first match. The
// actor's own cell is not searched, and 0 can mean none because no actor uses index 0.
int32_t FindAdjacentEnemy(const Actor& a, int32_t side) {
    const int32_t cell = CellIndexOfActor(a);
    if (cell < 0) return 0;
    const int32_t x = cell % kGridWidth, y = cell / kGridWidth;
    static constexpr int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int k = 0; k < 8; ++k) {
        if (IsOutOfGrid(x + kDx[k], y + kDy[k])) continue;
        const DungeonCell& c = CellAt(x + kDx[k], y + kDy[k]);
        for (uint16_t i : c.occupants) {
            // An empty slot is skipped rather than ending the search, since later slots may still
            // be filled.
            if (i == 0 || i >= kActorCapacity) continue;
            const Actor& b = ActorAt(i);
            if (ActorSide(b) == side && b.hp != 0) return i;
        }
    }
    return 0;
}

int32_t AreaDamage(int32_t attacker, int32_t x, int32_t y, int32_t radius, int32_t damage, int32_t mode,
                   int32_t side) {
    return AreaDamageFrom(SourceOf(LiveRecord(attacker)), x, y, radius, damage, mode, side);
}

int32_t AreaDamageFrom(const DamageSource& source, int32_t x, int32_t y, int32_t radius, int32_t damage, int32_t mode,
                       int32_t side) {
    uint16_t list[kAreaTargetList];
    const int32_t n = FindTargetsInRadius(x, y, radius, side, list, kAreaTargetList);
    // A freeze without a source gets power 1, which SetFrozen turns into 50 ticks instead of 30
    // before the dungeon's adjustment.
    const int32_t power = (!source.present && mode == kAreaFreeze) ? 1 : 0;
    for (int32_t i = 0; i < n; ++i) {
        Actor& t = ActorAt(list[i]);
        // The list was gathered before any damage was dealt, so each record is checked again when
        // its turn comes.
        if (t.index == 0 || t.hp <= 0) continue;
        ApplyDamageFrom(source, t, damage, 1);
        // The status is applied to every survivor, even one whose magic defence absorbed all the
        // damage.
        if (t.hp <= 0) continue;
        if (mode == kAreaBurn) SetBurning(t, 0, power);
        if (mode == kAreaFreeze) SetFrozen(t, 0, power);
    }
    // The award is given once per call, however many targets were found.
    if (source.actor != nullptr && n > 0) AwardHappiness(*source.actor, kGoalMagicHit);
    return n;
}

void AreaBlast(int32_t attacker, int32_t damage, float x, float y, int32_t sprite, int32_t side, int32_t sound) {
    // A negative sound number makes the blast silent.
    if (sound >= 0) PlayNamedSeIfVisible(int32_t(y) / kCellPixels, sound);
    AreaDamage(attacker, int32_t(x), int32_t(y), 12, damage, kAreaDamageOnly, side);
    SpawnSprite(x + 32.0f, y + 64.0f, sprite, 0, 12);
}

// A positive force pushes targets away from the point and a negative one pulls them in. Zero moves
// nobody but still stops them and drops their paths.
void KnockBackArea(float x, float y, int32_t side, int32_t force) {
    uint16_t list[kAreaTargetList];
    const int32_t n = FindTargetsInRadius(int32_t(x), int32_t(y), 100, side, list, kAreaTargetList);
    for (int32_t i = 0; i < n; ++i) {
        Actor& t = ActorAt(list[i]);
        if (t.index == 0 || t.hp == 0) continue;
        t.speed = 0.0f;
        t.pathSteps = 0;
        float angle;
        // A push is rounded down to an even direction, so 3 becomes 2; a pull follows the exact
        // angle to the centre.
        if (force > 0)
            angle = DirectionToAngle(AngleToDirection(AngleBetween(x, y, t.x, t.y)) & ~1);
        else
            angle = AngleBetween(t.x, t.y, x, y);
        int32_t distance = force < 0 ? -force : force;
        if (force > 0 && ((t.flags & kActorHeavy) || t.kind == kKindKnight)) distance /= 2;
        // Moving at most 8 pixels at a time, 20 as 8, 8 and 4, checks the way between and leaves
        // the target just before the first obstacle.
        while (distance > 0) {
            const int32_t step = distance < 8 ? distance : 8;
            distance -= step;
            float nx = t.x, ny = t.y;
            MoveByAngle(&nx, &ny, angle, float(step));
            if (CanMoveTo(t, nx, ny) != 0 || !RelocateActor(t, nx, ny)) break;
        }
    }
}

void KnockBackStep(Actor& a) {
    if (a.hp <= 0) {
        a.knockDistance = 0;
        return;
    }
    a.pathSteps = 0;
    // The actor is out of the grid from here on, so every path below must enter a cell again.
    LeaveCell(a);
    const int32_t step = a.knockDistance < 10 ? a.knockDistance : 10;
    // The distance is used up even when the way is blocked, so a push always ends: 64 takes seven
    // calls, six of 10 and one of 4.
    a.knockDistance = uint8_t(a.knockDistance - step);
    float nx = a.x, ny = a.y;
    MoveByAngle(&nx, &ny, DirectionToAngle(a.knockDirection), float(step));
    if (CanMoveTo(a, nx, ny) == 0) {
        const float ox = a.x, oy = a.y;
        a.x = nx;
        a.y = ny;
        // Entering the new cell can fail, in which case the old position is restored before going
        // back in.
        if (!EnterCellAtPosition(a)) {
            a.x = ox;
            a.y = oy;
            EnterCellAtPosition(a);
        }
    } else {
        EnterCellAtPosition(a);
    }
    if (a.busy < 2) a.busy = 2;
}

void SetBurning(Actor& a, int fixed, int32_t power) {
    if (a.kind == kKindDragon) return;
    SetActorStatus(a, kStatusBurning);
    // Power 0, 1 and 2 give 30, 60 and 90 ticks. A fixed burn is 120 whatever the power; a fire
    // dungeon makes that 180 and an ice dungeon 60.
    a.statusTimer = uint8_t(fixed ? 120 : ((power > 0 ? power : 0) + 1) * 30);
    if (gDungeonType == kDungeonFire || gDungeonType == 3)
        a.statusTimer = uint8_t(a.statusTimer + a.statusTimer / 2);
    else if (gDungeonType == kDungeonIce)
        a.statusTimer = uint8_t(a.statusTimer / 2);
}

void SetFrozen(Actor& a, int fixed, int32_t power) {
    if (a.kind == kKindDevil) return;
    SetActorStatus(a, kStatusFrozen);
    // Power 0, 1 and 2 give 30, 50 and 70 ticks. A fixed freeze is 80, halved to 40 in a fire
    // dungeon and raised to 120 in an ice dungeon.
    a.statusTimer = uint8_t(fixed ? 80 : (power > 0 ? power : 0) * 20 + 30);
    if (gDungeonType == kDungeonFire)
        a.statusTimer = uint8_t(a.statusTimer / 2);
    else if (gDungeonType == kDungeonIce || gDungeonType == 3)
        a.statusTimer = uint8_t(a.statusTimer + a.statusTimer / 2);
}

// The larger of the two cell differences, so a diagonal step counts as one: cells (2, 3) and (5,
// 4) are 3 apart.
int32_t TileDistance(const Actor& a, const Actor& b) {
    const int32_t dx = int32_t(a.x) / kCellPixels - int32_t(b.x) / kCellPixels;
    const int32_t dy = int32_t(a.y) / kCellPixels - int32_t(b.y) / kCellPixels;
    const int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    return ax > ay ? ax : ay;
}

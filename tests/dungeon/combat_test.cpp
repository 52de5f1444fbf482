// Melee and damage with fixed seeds, deaths and rewards, the queen's forms,
// burning and freezing, pushes and the per-tick actor state.
#include "tests/dungeon/dungeon_fixture.h"

namespace dtest {
namespace {

using CombatTest = DungeonTest;

// The game's generator, written out again so that a test can say which draws
// a rule takes and in which order.
class Draws {
public:
    explicit Draws(uint32_t seed) : state_(seed) {}
    int32_t Next() {
        state_ = state_ * 214013u + 2531011u;
        return int32_t((state_ >> 16) & 0x7FFF);
    }
    int32_t Below(int32_t n) { return n == 0 ? 0 : Next() % n; }
    int32_t Between(int32_t lo, int32_t hi) { return Below(hi - lo + 1) + lo; }

private:
    uint32_t state_;
};

// A Fighter at (4, 5) facing the zombie at (5, 5); the zombie faces `facing`.
struct Duel {
    Actor* fighter;
    Actor* zombie;
};
Duel SetUpDuel(int facing) {
    LoadMap({"######", "#Q...#", "#....#", "#....#", "#....#", "#.fz.#", "#....#", "######"}, {}, 3, 0);
    Duel d{&ActorIn(5, 5), &ActorIn(6, 5)};
    d.zombie->direction = uint8_t(facing);
    return d;
}

// The damage a landed blow deals with the given seed, or -1 for a miss, by the draw order of a melee attack.
int32_t ExpectedBlow(uint32_t seed, int32_t attack, int32_t hit, int32_t defence, bool rear) {
    Draws r(seed);
    if (rear) {
        attack *= 2;
        hit *= 2;
    }
    const int32_t h = hit / 2;
    const int32_t chance = h + r.Below(h);
    if (r.Below(100) >= chance) return -1;
    const int32_t dmg = r.Between(attack / 3, attack);
    const int32_t d = defence / 2;
    int32_t final = dmg - d - r.Below(d);
    if (final <= 0) final = 4 * (rear ? 1 : 0) + 1;
    return final;
}

TEST_F(CombatTest, MeleeFromTheFrontAndFromBehindWithFixedSeeds) {
    int landedFront = 0, landedRear = 0, maxFront = 0, maxRear = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (bool rear : {false, true}) {
            Duel d = SetUpDuel(rear ? 2 : 6);  // facing away from the fighter, or toward it
            SeedRandom(seed);
            const int32_t expected = ExpectedBlow(seed, 6, 85, 1, rear);
            MeleeAttack(*d.fighter, *d.zombie);
            EXPECT_EQ(d.fighter->direction, 2);
            EXPECT_EQ(d.fighter->busy, 8);
            EXPECT_EQ(d.fighter->meleeTicks, 5);
            EXPECT_EQ(d.fighter->cooldown, 8);
            if (expected < 0) {
                EXPECT_EQ(d.zombie->hp, 90) << seed;
                continue;
            }
            EXPECT_EQ(d.zombie->hp, 90 - expected) << seed << (rear ? " rear" : " front");
            EXPECT_EQ(d.zombie->busy, rear ? 3 : 2);
            EXPECT_EQ(d.zombie->flash, 4);
            EXPECT_TRUE(d.fighter->flags & kActorHitPose);
            (rear ? landedRear : landedFront)++;
            int& top = rear ? maxRear : maxFront;
            top = std::max(top, int(expected));
        }
    }
    // Doubled hit lands more often, doubled attack hits harder.
    EXPECT_GT(landedRear, landedFront);
    EXPECT_GT(maxRear, 6);
    EXPECT_LE(maxFront, 6);
}

TEST_F(CombatTest, ASwordMasterTargetTakesTwoMoreDraws) {
    for (uint32_t seed : {3u, 8u, 21u}) {
        LoadMap({"#####", "#Q..#", "#...#", "#...#", "#...#", "#.fs#", "#####"},
                {{'s', Standing(kKindSwordMaster)}}, 3, 0);
        Actor& f = ActorIn(5, 5);
        Actor& s = ActorIn(6, 5);
        s.flags |= kActorHuman;
        f.flags &= uint16_t(~kActorHuman);  // a Fighter on the monster side, for the test
        s.direction = 6;
        SeedRandom(seed);
        Draws r(seed);
        int32_t hit = 85;
        hit -= hit / 10;
        if (r.Below(100) < 20) hit /= 2;
        const int32_t h = hit / 2, chance = h + r.Below(h);
        const bool lands = r.Below(100) < chance;
        headless::ClearAudioLog();
        MeleeAttack(f, s);
        if (lands) {
            EXPECT_LT(s.hp, 100) << seed;
        } else {
            EXPECT_EQ(s.hp, 100) << seed;
            const auto played = uitest::PlayedSounds();
            ASSERT_FALSE(played.empty()) << seed;  // a miss on a Sword Master is heard
            EXPECT_GE(played[0], 46);
            EXPECT_LE(played[0], 48);
        }
    }
}

TEST_F(CombatTest, AnOrdinaryMissIsSilentButTheDodgeCountsOnce) {
    LoadMap({"#####", "#Q..#", "#...#", "#...#", "#...#", "#.zm#", "#####"}, {{'m', Standing(kKindMonk)}}, 3, 0);
    Actor& z = ActorIn(5, 5);
    Actor& m = ActorIn(6, 5);
    m.flags |= kActorHuman;
    z.hit = 0;  // never lands
    for (int n = 0; n < 3; ++n) {
        z.busy = 0;
        MeleeAttack(z, m);
    }
    EXPECT_EQ(m.hp, 80);
    EXPECT_EQ(m.happiness, 1);
    EXPECT_EQ(m.goalsMet, kGoalDodged);
    EXPECT_EQ(uitest::PlayedSounds(), std::vector<int>{12});  // the goal's sound, no miss sound
}

TEST_F(CombatTest, MeleeGivesWayToBusyAndToTheSafeRows) {
    Duel d = SetUpDuel(6);
    d.fighter->busy = 3;
    MeleeAttack(*d.fighter, *d.zombie);
    EXPECT_EQ(d.fighter->busy, 2);  // only the busy time runs down
    EXPECT_EQ(d.fighter->meleeTicks, 0);
    d.fighter->busy = 0;
    d.zombie->y = 47.0f;
    MeleeAttack(*d.fighter, *d.zombie);
    EXPECT_EQ(d.fighter->meleeTicks, 0);
    EXPECT_EQ(ApplyDamage(nullptr, *d.zombie, 50, 0), 0);
    EXPECT_EQ(d.zombie->hp, 90);
}

TEST_F(CombatTest, TheQueenIsLeftAtOneHpByABlow) {
    LoadMap({"#####", "#...#", "#...#", "#...#", "#Q..#", "#####"}, {}, 0, 0);
    Actor& q = Queen();
    q.hp = 2;
    EXPECT_EQ(ApplyDamage(nullptr, q, 500, 0), 0);
    EXPECT_EQ(q.hp, 1);
    EXPECT_EQ(ApplyDamage(nullptr, q, 500, 0), 1);
    EXPECT_EQ(q.hp, 0);
}

TEST_F(CombatTest, HpArithmeticDoesNotWrap) {
    Duel d = SetUpDuel(6);
    EXPECT_EQ(ApplyDamage(nullptr, *d.zombie, 100000, 0), 1);
    EXPECT_EQ(d.zombie->hp, 0);
    EXPECT_EQ(d.zombie->lastDamage, 255);
}

TEST_F(CombatTest, AbsorbedMagicDoesNothingAtAll) {
    Duel d = SetUpDuel(6);
    d.zombie->magicDefence = 50;
    const int32_t rows = gProjectileCount;
    EXPECT_EQ(ApplyDamage(d.fighter, *d.zombie, 20, 1), 0);
    EXPECT_EQ(d.zombie->hp, 90);
    EXPECT_EQ(d.zombie->flash, 0);
    EXPECT_EQ(gProjectileCount, rows);
    // Without an attacker magic defence does not apply.
    EXPECT_EQ(ApplyDamage(nullptr, *d.zombie, 20, 1), 0);
    EXPECT_EQ(d.zombie->hp, 70);
}

TEST_F(CombatTest, HeavyTargetsIgnoreTheSmallPushButNotAGreatMonk) {
    for (int attacker : {kKindFighter, kKindGreatMonk}) {
        LoadMap({"######", "#Q...#", "#....#", "#....#", "#....#", "#.ag.#", "#....#", "######"},
                {{'a', Standing(attacker)}}, 0, 0);
        Actor& a = ActorIn(2, 5);
        Actor& g = ActorIn(3, 5);
        a.flags |= kActorHuman;
        a.direction = 2;
        a.heading = kPiF / 2;
        const float x = g.x;
        ApplyDamage(&a, g, 5, 0);
        if (attacker == kKindFighter) {
            EXPECT_EQ(g.x, x);
            EXPECT_EQ(g.knockDistance, 0);
        } else {
            EXPECT_FLOAT_EQ(g.x, x + 10.0f);  // the first 10 of 32 pixels
            EXPECT_EQ(g.knockDistance, 22);
            EXPECT_EQ(g.busy, 2);
        }
        EXPECT_EQ(CheckInvariants(), 0);
    }
    // A light target is pushed 12 pixels along the attacker's heading.
    Duel d = SetUpDuel(6);
    d.fighter->heading = kPiF / 2;
    const float x = d.zombie->x;
    ApplyDamage(d.fighter, *d.zombie, 5, 0);
    EXPECT_FLOAT_EQ(d.zombie->x, x + 12.0f);
    EXPECT_EQ(CellIndexOfActor(*d.zombie), CellIndex(7, 5));
    EXPECT_EQ(CheckInvariants(), 0);
}

TEST_F(CombatTest, DeathsPayGhostByKind) {
    struct Case {
        int kind;
        int happiness;
        int ghostBefore, ghostAfter, flash;
        int corpses;
    } cases[] = {
        {kKindZombie, 0, 10, 10, 0, 1},
        {kKindSlimeChild, 0, 10, 11, 20, 0},
        {kKindFighter, 0, 10, 10, 0, 0},
        {kKindFighter, 3, 10, 13, 20, 0},
        {kKindFighter, 3, 59999, 60000, 20, 0},
        {kKindFighter, 3, 65534, 60000, 20, 0},
    };
    for (const Case& c : cases) {
        LoadMap({"Q..", ".x.", "..."}, {{'x', Standing(c.kind)}}, 5, 5);
        gHumanBlock.rows[0].kind = kKindKnight;  // more invaders to come: no victory
        Actor& a = ActorIn(6, 6);
        if (IsHumanKind(c.kind)) a.flags |= kActorHuman;
        a.happiness = uint8_t(c.happiness);
        gGhost = uint16_t(c.ghostBefore);
        a.hp = 0;
        a.flash = 1;
        EXPECT_EQ(UpdateActorState(a), 1);
        EXPECT_EQ(gGhost, c.ghostAfter) << c.kind << "/" << c.happiness;
        EXPECT_EQ(gMoneyFlash, c.flash) << c.kind;
        EXPECT_EQ(CellAt(6, 6).corpseCount, c.corpses) << c.kind;
        EXPECT_EQ(CellAt(6, 6).occupantCount, 0);
        EXPECT_EQ(ActorAt(2).index, 0);
        EXPECT_EQ(CheckInvariants(), 0);
    }
}

TEST_F(CombatTest, TheLastInvaderDownWinsAndItsRecordStays) {
    LoadMap({"Q..", ".f."}, {}, 5, 5);
    Actor& f = ActorIn(6, 6);
    f.hp = 0;
    f.flash = 1;
    EXPECT_EQ(UpdateActorState(f), 1);
    EXPECT_EQ(gBattleResult, 3);
    EXPECT_EQ(f.index, 2);  // kept for the victory screen's reward
    EXPECT_EQ(CellAt(6, 6).occupantCount, 0);
}

TEST_F(CombatTest, TheQueenTakesHerFormsThenFalls) {
    LoadMap({"....", ".Q..", "...."}, {}, 10, 10);
    gExtraQueenForms = 2;
    Actor& q = Queen();
    q.x += 5.0f;
    for (int form : {kKindQueenSecond, kKindQueenThird}) {
        q.hp = 0;
        q.flash = 1;
        EXPECT_EQ(UpdateActorState(q), 2);
        EXPECT_EQ(q.kind, form);
        EXPECT_EQ(q.index, kQueenIndex);
        EXPECT_EQ(q.hp, gActorKinds[form].hp);
        EXPECT_EQ(q.direction, 4);
        EXPECT_EQ(q.x, float(16 * 11 + 8));
        EXPECT_EQ(CellAt(11, 11).occupants[0], kQueenIndex);
        EXPECT_EQ(gBattleResult, 0);
    }
    EXPECT_EQ(gQueenForm, 2);
    EXPECT_FALSE(q.flags & kActorHeavy);  // the third form is not heavy
    q.hp = 0;
    q.flash = 1;
    EXPECT_EQ(UpdateActorState(q), 1);
    EXPECT_EQ(gBattleResult, 1);
    EXPECT_EQ(CellAt(11, 11).occupantCount, 0);
}

TEST_F(CombatTest, BurningNeverKills) {
    LoadMap({"Qf"}, {}, 3, 4);
    Actor& f = ActorIn(4, 4);
    f.hp = 2;
    SetBurning(f, 1, 0);
    int burns = 0;
    for (int t = 0; t < 130; ++t) {
        ++gBattleTick;
        UpdateActorState(f);
        if (f.flash == 3) ++burns;
        EXPECT_GE(f.hp, 1);
    }
    EXPECT_EQ(ActorStatus(f), kStatusNormal);
    EXPECT_EQ(burns, 19);  // at timer values 114, 108, ..., 6
}

TEST_F(CombatTest, StatusTimersByDungeonType) {
    struct Case {
        int type;
        int fixedBurn, fixedFreeze, burnPower8, freezePower1;
    } cases[] = {
        {0, 120, 80, 14, 50},
        {1, 180, 40, 21, 25},
        {2, 60, 120, 7, 75},
        {3, 180, 120, 21, 75},
    };
    for (const Case& c : cases) {
        gDungeonType = uint8_t(c.type);
        Actor a{};
        a.kind = kKindFighter;
        SetBurning(a, 1, 0);
        EXPECT_EQ(a.statusTimer, c.fixedBurn) << c.type;
        EXPECT_EQ(ActorStatus(a), kStatusBurning);
        SetFrozen(a, 1, 0);
        EXPECT_EQ(a.statusTimer, c.fixedFreeze) << c.type;
        EXPECT_EQ(ActorStatus(a), kStatusFrozen);  // replaces the burning
        SetBurning(a, 0, 8);  // (8 + 1) x 30 = 270 is stored as 14
        EXPECT_EQ(a.statusTimer, c.burnPower8) << c.type;
        SetFrozen(a, 0, 1);
        EXPECT_EQ(a.statusTimer, c.freezePower1) << c.type;
    }
    Actor dragon{};
    dragon.kind = kKindDragon;
    SetBurning(dragon, 1, 0);
    EXPECT_EQ(ActorStatus(dragon), kStatusNormal);
    Actor devil{};
    devil.kind = kKindDevil;
    SetFrozen(devil, 1, 0);
    EXPECT_EQ(ActorStatus(devil), kStatusNormal);
}

TEST_F(CombatTest, StateUpdateRunsTheTimers) {
    LoadMap({"Qw"}, {{'w', Standing(kKindWizard)}}, 3, 4);
    Actor& w = ActorIn(4, 4);
    w.meleeTicks = 2;
    w.flags |= kActorHitPose | kActorCastPose | (2 << 5);
    w.cooldown = 1;
    EXPECT_EQ(UpdateActorState(w), 0);
    EXPECT_EQ(w.meleeTicks, 1);
    EXPECT_FALSE(w.flags & kActorHitPose);
    EXPECT_EQ((w.flags >> 5) & 3, 1);
    EXPECT_EQ(w.cooldown, 0);
    EXPECT_FALSE(w.flags & kActorCastPose);
    w.busy = 2;
    EXPECT_EQ(UpdateActorState(w), 1);
    EXPECT_EQ(w.busy, 1);
    w.busy = 0;
    w.flash = 2;
    EXPECT_EQ(UpdateActorState(w), 1);  // still flashing
    EXPECT_EQ(UpdateActorState(w), 0);
    // Regeneration on its ticks: HP when (level + tick) is a multiple of 120, MP on (index + tick) of 100.
    w.hp = 10;
    w.mp = 0;
    gBattleTick = 119;
    UpdateActorState(w);
    EXPECT_EQ(w.hp, 11);
    gBattleTick = 100 - w.index;
    UpdateActorState(w);
    EXPECT_EQ(w.mp, 1);
    // Frozen: kept busy every tick.
    SetFrozen(w, 1, 0);
    w.speed = 3.0f;
    EXPECT_EQ(UpdateActorState(w), 1);
    EXPECT_EQ(w.speed, 0.0f);
}

TEST_F(CombatTest, KillsLevelUpTheKillerKeepingHpAndMp) {
    LoadMap({"Qfz"}, {}, 3, 4);
    Actor& f = ActorIn(4, 4);
    Actor& z = ActorIn(5, 4);
    f.flags |= kActorHuman;
    f.hp = 30;
    f.mp = 2;
    z.level = 3;
    OnActorKilled(&f, z);
    EXPECT_EQ(f.level, 2);
    EXPECT_EQ(f.maxHp, 83);
    EXPECT_EQ(f.hp, 30);
    EXPECT_EQ(f.mp, 2);
    EXPECT_EQ(ActorStatus(f), kStatusLevelledUp);
    EXPECT_EQ(f.statusTimer, 20);
    EXPECT_EQ(f.goalsMet, kGoalLevelUp);  // a Fighter lists no kill goal
    EXPECT_EQ(uitest::PlayedSounds(), (std::vector<int>{12, 37}));
    // A killer above its victim's level does not grow.
    z.level = 1;
    OnActorKilled(&f, z);
    EXPECT_EQ(f.level, 2);
}

TEST_F(CombatTest, MagicRangeAndShots) {
    LoadMap({"Qw.........f"}, {{'w', Standing(kKindWizard)}}, 1, 5);
    Actor& w = ActorIn(2, 5);
    Actor& f = ActorIn(12, 5);
    w.flags |= kActorHuman;
    int32_t speed, life;
    EXPECT_EQ(MagicRange(w, &speed, &life), 150);
    EXPECT_EQ(speed, 15);
    EXPECT_EQ(life, 10);
    EXPECT_TRUE(CanCastMagic(w));
    EXPECT_FALSE(MagicTargetInRange(w, f));  // ten cells: 160 pixels
    f.x = w.x + 150.0f;
    EXPECT_TRUE(MagicTargetInRange(w, f));
    f.x = w.x + 151.0f;
    EXPECT_FALSE(MagicTargetInRange(w, f));
    // A Fighter given an item with a magic level casts at range 100.
    EquipItem(f, 5);
    EXPECT_EQ(f.magicAttack, 1);
    EXPECT_EQ(MagicRange(f, &speed, &life), 100);
    EXPECT_EQ(speed, 12);
    EquipItem(f, 4);  // magic level -1: no magic
    EXPECT_FALSE(CanCastMagic(f));
    UnequipItem(f);
    EXPECT_EQ(f.magicAttack, 0);
    // The shot: one MP, a row in the pool, the caster turned and held.
    const int mp = w.mp;
    f.x = w.x + 100.0f;
    EXPECT_EQ(RangedAttack(w, f), 0);
    EXPECT_EQ(w.mp, mp - 1);
    EXPECT_EQ(w.direction, 2);
    EXPECT_EQ(w.cooldown, 10);
    EXPECT_EQ(w.busy, 4);
    EXPECT_EQ((w.flags >> 5) & 3, 3);
    EXPECT_TRUE(w.flags & kActorCastPose);
    ASSERT_EQ(gProjectileCount, 1);
    EXPECT_EQ(gProjectiles[0].owner, w.index);
    EXPECT_EQ(gProjectiles[0].sprite, 80);
    EXPECT_EQ(gProjectiles[0].flags, kProjMoves | kProjHits);
    // Running cooldown: nothing.
    EXPECT_EQ(RangedAttack(w, f), 0);
    EXPECT_EQ(gProjectileCount, 1);
}

TEST_F(CombatTest, AdjacentEnemiesInRingOrder) {
    LoadMap({"f.f", ".z.", "f..", "..Q"}, {}, 4, 4);
    const Actor& z = ActorIn(5, 5);
    for (int x : {4, 6})
        ActorIn(x, 4).flags |= kActorHuman;
    ActorIn(4, 6).flags |= kActorHuman;
    EXPECT_EQ(FindAdjacentEnemy(z, 1), ActorIn(6, 4).index);  // up-right comes before left-side cells
    ActorIn(6, 4).hp = 0;
    EXPECT_EQ(FindAdjacentEnemy(z, 1), ActorIn(4, 6).index);  // down-left before up-left
    EXPECT_EQ(FindAdjacentEnemy(z, 0), 0);
    EXPECT_EQ(TileDistance(z, ActorIn(4, 4)), 1);
}

TEST_F(CombatTest, AreaPushAndPull) {
    LoadMap({
                "........Q",
                ".........",
                "....z....",
                ".........",
                ".k.......",
            },
            {}, 10, 10);
    Actor& z = ActorIn(14, 12);
    Actor& k = ActorIn(11, 14);
    k.flags |= kActorHuman;
    const float zx = z.x, zy = z.y;
    // A pull of one pixel toward (x, y), not reduced to a straight direction.
    KnockBackArea(zx + 40.0f, zy + 30.0f, kSideEveryone, -1);
    EXPECT_NEAR(z.x, zx + 0.8f, 1e-4);
    EXPECT_NEAR(z.y, zy + 0.6f, 1e-4);
    // A push of 32 along the straight direction away from the point; a Knight goes half as far.
    const float kx = k.x, ky = k.y;
    KnockBackArea(kx + 20.0f, ky - 5.0f, kSideEveryone, 32);
    EXPECT_NEAR(k.x, kx - 16.0f, 1e-4);
    EXPECT_NEAR(k.y, ky, 1e-4);
    EXPECT_EQ(CheckInvariants(), 0);
}

}  // namespace
}  // namespace dtest

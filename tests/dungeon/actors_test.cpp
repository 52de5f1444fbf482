// The actor table: creation from the kind rows, level-ups, spawning and the
// limits, deletion and the counters, the queen's record, happiness goals.
#include "tests/dungeon/dungeon_fixture.h"

namespace dtest {
namespace {

using ActorsTest = DungeonTest;

// Each expected value below comes from the Dragon's kind row at level 1, except the index, the
// script slot and the table end, which come from the call. gActorEnd is one past the highest
// record in use, so record 1 gives 2.
TEST_F(ActorsTest, CreateActorCopiesTheKindRow) {
    const int32_t i = CreateActor(kKindDragon, 0, 7, 1);
    ASSERT_EQ(i, 1);  // the first free record (no queen yet)
    const Actor& a = ActorAt(i);
    EXPECT_EQ(a.index, i);
    EXPECT_EQ(a.kind, kKindDragon);
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.hp, 300);
    EXPECT_EQ(a.maxHp, 300);
    EXPECT_EQ(a.mp, 6);
    EXPECT_EQ(a.attack, 20);
    EXPECT_EQ(a.hit, 85);
    EXPECT_EQ(a.defence, 8);
    EXPECT_EQ(a.magicAttack, 20);
    EXPECT_EQ(a.magicDefence, 5);
    EXPECT_EQ(a.eye, 5);
    EXPECT_EQ(a.maxSpeed, 4);
    EXPECT_EQ(a.speedStep, 3);  // 4 - 2, raised to 3
    EXPECT_EQ(a.scriptSlot, 7);
    EXPECT_EQ(a.acceleration, 0.25f);
    EXPECT_EQ(a.flags, kActorHeavy);
    EXPECT_EQ(gActorEnd, 2);
    // Pairs each kind with the class bit and walking step expected of it. The rows with step 3 sit
    // at the lower bound; the Ninja and the queen's third form show that larger steps are kept.
    struct Bits {
        int kind;
        uint16_t flags;
        int step;
    } bits[] = {{kKindGolem, kActorHeavy, 3}, {kKindQueenSecond, kActorHeavy, 3}, {kKindPriest, kActorHealer, 3},
                {kKindValkyrie, kActorHealer, 3}, {kKindBraveHero, kActorHealer, 3}, {kKindNinja, 0, 4},
                {kKindQueenThird, 0, 5}, {kKindFighter, 0, 3}};
    for (const Bits& b : bits) {
        const Actor& x = ActorAt(CreateActor(b.kind, 0, 0, 1));
        EXPECT_EQ(x.flags, b.flags) << b.kind;
        EXPECT_EQ(x.speedStep, b.step) << b.kind;
    }
}

TEST_F(ActorsTest, LevelUpOverTwentyNineLevels) {
    // A Wizard from level 1 to 30, stat by stat by hand: max HP grows by a tenth
    // rounded half up each step; attack at steps from L = 2, 5, ..., 29 (10);
    // hit at L = 5, 11, 17, 23, 29 (5); defence at L = 3, 8, ..., 28 (6);
    // magic attack at L = 1, 4, ..., 28 (10); MP + 1 per step.
    // Max HP: 60 66 73 80 88 97 107 118 130 143 157 173 190 209 230 253 278
    // 306 337 371 408 449 494 543 597 657 723 795 875 963.
    const Actor& w = ActorAt(CreateActor(kKindWizard, 0, 0, 30));
    EXPECT_EQ(w.level, 30);
    EXPECT_EQ(w.maxHp, 963);
    EXPECT_EQ(w.hp, 963);
    EXPECT_EQ(w.attack, 3 + 10);
    EXPECT_EQ(w.hit, 85 + 5);
    EXPECT_EQ(w.defence, 1 + 6);
    EXPECT_EQ(w.magicAttack, 10 + 10);
    EXPECT_EQ(w.mp, 8 + 29);
    // Level 30 is the top: further steps change nothing.
    Actor copy = w;
    // The copy lies outside the actor table, so the step has to work on the record it is handed
    // and nothing else.
    LevelUpActor(copy, 5);
    EXPECT_EQ(std::memcmp(&copy, &w, sizeof copy), 0);
    // Hit stops at 99 and HP at 32,767; a kind without magic attack keeps 0.
    Actor& m = ActorAt(CreateActor(kKindGreatMonk, 0, 0, 30));
    EXPECT_EQ(m.hit, 99);
    EXPECT_EQ(m.magicAttack, 0);
    Actor& big = ActorAt(CreateActor(kKindDragon, 0, 0, 1));
    // A tenth of 32000 is 3200, and 35200 would not fit a signed 16-bit value, so the cap has to
    // apply. HP starts at 300 here and still ends at the cap: a level-up refills it to the new
    // maximum.
    big.maxHp = 32000;
    LevelUpActor(big, 1);
    EXPECT_EQ(big.maxHp, 32767);
    EXPECT_EQ(big.hp, 32767);
}

TEST_F(ActorsTest, SpawnPlacesMonstersInCellsAndInvadersOnTheSurface) {
    LoadMap({"...", "..."}, {}, 10, 10);
    // Twenty tries go round the six floor cells, so each cell is asked for at least three times. A
    // refused spawn returns null and is skipped.
    for (int n = 0; n < 20; ++n) {
        Actor* a = SpawnActor(10 + n % 3, 10 + (n / 3) % 2, kKindBat, 0);
        if (a == nullptr) continue;
        // Even directions are the four straight ones; the odd ones are diagonals.
        EXPECT_EQ(a->direction % 2, 0);
        EXPECT_FALSE(a->flags & kActorOnSurface);
        // A cell is 16 pixels wide and a monster stands at its centre: column 11 gives 16 * 11 + 8
        // = 184.
        EXPECT_EQ(a->x, float(16 * (10 + n % 3) + 8));
    }
    // Row -1 means the surface. The invader starts left of the map at x = -24 and faces right (2),
    // the way it walks towards the entrances.
    Actor* h = SpawnActor(0, -1, kKindKnight, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->x, -24.0f);
    EXPECT_EQ(h->y, 18.0f);
    EXPECT_EQ(h->direction, 2);
    EXPECT_TRUE(h->flags & kActorOnSurface);
    EXPECT_EQ(gHumanCount, 1);
    EXPECT_EQ(CheckInvariants(), 0);
}

TEST_F(ActorsTest, LimitsRefuseTheSpawnAndLeaveEverythingElse) {
    // The queen stands at (4, 5) and (5, 5) is open floor, so only the limit can refuse the
    // zombie.
    LoadMap({"Q."}, {}, 4, 5);
    // The counter is raised by hand with no actors behind it: the limit is judged by the counter,
    // not by the records in the table.
    gMonsterCount = kMonsterLimit;
    const int32_t end = gActorEnd;
    EXPECT_EQ(SpawnActor(5, 5, kKindZombie, 0), nullptr);
    EXPECT_EQ(gActorEnd, end);
    EXPECT_EQ(CellAt(5, 5).occupantCount, 0);
    gMonsterCount = 0;
    gHumanCount = kHumanLimit;
    EXPECT_EQ(SpawnActor(0, -1, kKindFighter, 0), nullptr);
    // A record the caller created for the spawn is freed again, not left orphaned.
    const int32_t made = CreateActor(kKindFighter, 0, 0, 1);
    ASSERT_NE(made, 0);
    EXPECT_EQ(SpawnActor(0, -1, kKindFighter, made), nullptr);
    EXPECT_EQ(ActorAt(made).index, 0);
    // The freed record was the topmost one, so the end drops back to where it was before
    // CreateActor.
    EXPECT_EQ(gActorEnd, end);
    // Monsters still spawn while humans are at their limit.
    EXPECT_NE(SpawnActor(5, 5, kKindZombie, 0), nullptr);
}

TEST_F(ActorsTest, FullTableCreatesNothing) {
    // A nonzero index marks a record as used. Record 0 is left out because index 0 means "no
    // actor", which is also what the two calls below answer when nothing is free.
    for (int i = 1; i < kActorCapacity; ++i) ActorAt(i).index = uint16_t(i);
    gActorEnd = kActorCapacity;
    EXPECT_EQ(FindFreeActorSlot(), 0);
    EXPECT_EQ(CreateActor(kKindZombie, 0, 0, 1), 0);
    LoadMap({"."});
    // The table is filled again after LoadMap, and the monster count is set to 0, so that the full
    // table is the only reason left to refuse. The refusal must come before the count or the cell
    // is touched.
    for (int i = 1; i < kActorCapacity; ++i) ActorAt(i).index = uint16_t(i);
    gActorEnd = kActorCapacity;
    gMonsterCount = 0;
    EXPECT_EQ(SpawnActor(0, 0, kKindZombie, 0), nullptr);
    EXPECT_EQ(gMonsterCount, 0);
    EXPECT_EQ(CellAt(0, 0).occupantCount, 0);
}

TEST_F(ActorsTest, DeleteBelowTheTopKeepsTheEndAndTheRecordIsReused) {
    LoadMap({"...."});
    Actor* a = SpawnActor(0, 0, kKindZombie, 0);
    Actor* b = SpawnActor(1, 0, kKindZombie, 0);
    Actor* c = SpawnActor(2, 0, kKindFighter, 0);
    ASSERT_TRUE(a && b && c);
    // The side bit is set by hand, as the record is to be deleted as an invader and gHumanCount
    // must return to 0.
    c->flags |= kActorHuman;
    EXPECT_EQ(gActorEnd, 4);
    // Kept before the deletion, which sets the record's index to 0.
    const int32_t bi = b->index;
    // The actor leaves its cell before its record is freed, so that the cell does not go on
    // listing a record that may soon be another actor.
    LeaveCell(*b);
    DeleteActor(b);
    // The three actors hold records 1 to 3. Freeing 2 leaves a gap below 3, so the end stays 4;
    // the next spawn fills that gap. Only freeing record 3 lowers the end, to 3.
    EXPECT_EQ(gActorEnd, 4);
    EXPECT_EQ(gMonsterCount, 1);
    EXPECT_EQ(SpawnActor(3, 0, kKindZombie, 0)->index, bi);
    LeaveCell(*c);
    DeleteActor(c);
    EXPECT_EQ(gActorEnd, 3);
    EXPECT_EQ(gHumanCount, 0);
    DeleteActor(nullptr);
    DeleteActor(c);  // a free record: nothing
    EXPECT_EQ(gActorEnd, 3);
}

TEST_F(ActorsTest, RecountCountsTheQueenNeverAsAnInvader) {
    PlaceQueen(2, 2);
    for (int kind : {kKindQueen, kKindQueenSecond, kKindQueenThird}) {
        Queen().kind = uint8_t(kind);
        // Records 7 and 9 are written directly, with gaps around them. The recount must pass over
        // the free records and put the end at 9 + 1 = 10, while the queen in record 1 adds to
        // neither count in any of her forms.
        ActorAt(7).index = 7;
        ActorAt(7).kind = kKindSpirialKnight;
        ActorAt(9).index = 9;
        ActorAt(9).kind = kKindZombie;
        RecountActors();
        EXPECT_EQ(gHumanCount, 1) << kind;
        EXPECT_EQ(gMonsterCount, 1) << kind;
        EXPECT_EQ(gActorEnd, 10) << kind;
    }
}

TEST_F(ActorsTest, ClearActorsKeepsOnlyTheQueen) {
    PlaceQueen(3, 3);
    // A marker value: it shows that the queen's record is kept as it was, not created anew.
    Queen().item = 12;
    CreateActor(kKindZombie, 0, 0, 1);
    ClearActors();
    EXPECT_EQ(Queen().index, kQueenIndex);
    EXPECT_EQ(Queen().item, 12);
    EXPECT_EQ(ActorAt(2).index, 0);
    EXPECT_EQ(gActorEnd, 2);
    // Clearing also leaves gSavedQueen equal to her record, byte for byte.
    EXPECT_EQ(std::memcmp(&gSavedQueen, &Queen(), sizeof(Actor)), 0);
}

TEST_F(ActorsTest, ResetActorStateRefillsAndClearsTimers) {
    Actor& a = ActorAt(CreateActor(kKindWitch, 0, 0, 5));
    a.hp = 3;
    a.mp = 0;
    a.flash = 2;
    a.flashReserved = 1;
    a.busy = 9;
    a.cooldown = 4;
    a.pathSteps = 3;
    a.heading = 2.0f;
    a.flags |= kActorHitPose | kActorCastPose | kActorPoseSpare | kActorStatusMask | kActorHuman;
    a.statusTimer = 9;
    ResetActorState(a);
    EXPECT_EQ(a.hp, a.maxHp);
    // The Witch has 7 MP at level 1 and gains 1 per level-up, so four steps to level 5 give 11.
    EXPECT_EQ(a.mp, 7 - 1 + 5);
    EXPECT_EQ(a.direction, 4);
    // The side bit must survive the reset, or an invader would change sides; the pose and status
    // bits are cleared.
    EXPECT_EQ(a.flags, kActorHuman);
    EXPECT_EQ(a.flash + a.flashReserved + a.busy + a.cooldown + a.pathSteps + a.statusTimer, 0);
    EXPECT_EQ(a.heading, 0.0f);
}

TEST_F(ActorsTest, HappinessCountsEachListedGoalOnce) {
    Actor& f = ActorAt(CreateActor(kKindFighter, 0, 0, 1));  // goals 0x085: treasure, melee hit, level up
    AwardHappiness(f, kGoalTreasure);
    // The goal's bit is already in goalsMet, so the second treasure adds nothing. Of the four
    // awards two count, each with one sound.
    AwardHappiness(f, kGoalTreasure);
    AwardHappiness(f, kGoalKill);  // not a goal of the Fighter
    AwardHappiness(f, kGoalLevelUp);
    EXPECT_EQ(f.happiness, 2);
    EXPECT_EQ(f.goalsMet, kGoalTreasure | kGoalLevelUp);
    EXPECT_EQ(uitest::PlayedSounds(), (std::vector<int>{12, 12}));  // row 0 is on screen
}

TEST_F(ActorsTest, KindNamesAndCounts) {
    EXPECT_STREQ(ActorKindName(kKindFighter), "Fighter");
    EXPECT_STREQ(ActorKindName(kKindSpirialKnight), "Spirial Knight");
    EXPECT_STREQ(ActorKindName(kKindDragon), "ドラゴン");
    // A kind without a name gives an empty string, not null, so the result can be used as text
    // directly.
    EXPECT_STREQ(ActorKindName(10), "");
    EXPECT_STREQ(ActorKindName(kKindQueenSecond), "");
    LoadMap({"...."});
    SpawnActor(0, 0, kKindSlimeChild, 0);
    // At 0 HP the slime child still holds its record and its cell but is no longer alive, so the
    // count leaves it out.
    SpawnActor(1, 0, kKindSlimeChild, 0)->hp = 0;
    SpawnActor(2, 0, kKindBat, 0);
    EXPECT_EQ(CountSlimeChildren(), 1);
    EXPECT_TRUE(IsFlyingActor(ActorIn(2, 0)));
    // Index 0 means no actor and kActorCapacity is one past the last record; both must be answered
    // with false.
    EXPECT_FALSE(IsActorAlive(0));
    EXPECT_FALSE(IsActorAlive(kActorCapacity));
    EXPECT_FALSE(IsActorAlive(ActorIn(1, 0).index));
}

TEST_F(ActorsTest, ScriptSlotsFromOne) {
    EXPECT_EQ(AllocScriptSlot(), 1);
    // A slot is taken when its text is not empty. The search starts at 1, which leaves 0 free to
    // mean that no slot is left; emptying slot 77 makes it available again.
    for (int i = 1; i < kWaveRows; ++i) gHumanBlock.scripts[i].text[0] = 'a';
    EXPECT_EQ(AllocScriptSlot(), 0);
    gHumanBlock.scripts[77].text[0] = 0;
    EXPECT_EQ(AllocScriptSlot(), 77);
}

}  // namespace
}  // namespace dtest

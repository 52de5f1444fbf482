// The battle tick: its order, the time limit, arrivals from the human block,
// the walk on the surface down into an entrance, victory on the last death,
// and the window answered between the actors of a long tick.
#include "script/calculator.h"
#include "tests/dungeon/battle_fixture.h"

namespace battletest {
namespace {

class BattleTickTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        DrawMap({"....E....", "", "", "   ......", "   ......", "   ......"});
        PlaceQueen(8, 5);
    }
    static WaveEntry& Row(int i) { return gHumanBlock.rows[i]; }
    static void SetRow(int i, int kind, int wait, int slot = 1) {
        Row(i).kind = uint8_t(kind);
        Row(i).level = 1;
        Row(i).wait = uint8_t(wait);
        Row(i).scriptSlot = uint8_t(slot);
    }
    static void Start() {
        StartBattleWithSeed(7);
        gHumansLeft = 0;
        for (int i = 0; i < kWaveRows && Row(i).kind; ++i) ++gHumansLeft;
    }
};

// Actors take their steps in table order, each once; the clock counts first.
TEST_F(BattleTickTest, ActorsStepInTableOrderAfterTheClock) {
    Actor& a = Place(kKindFighter, 4, 3, 1);
    Actor& b = Place(kKindFighter, 6, 3, 1);
    Actor& m = Place(kKindZombie, 5, 5);
    Program(1, "c+1 d(c=AI; e(c=MT; RS;");
    Start();
    gArrivalCountdown = kNoArrivalLeft;
    ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(Cell("c0"), 2);
    EXPECT_EQ(Cell("d1"), a.index);
    EXPECT_EQ(Cell("d2"), b.index);
    EXPECT_EQ(Cell("e1"), 1);  // the tick was counted before the actors
    EXPECT_LT(a.index, b.index);
    EXPECT_NE(m.index, 0);
}

TEST_F(BattleTickTest, TheTimeLimitEndsTheBattleInItsTickBeforeAnyActor) {
    Actor& a = Place(kKindFighter, 4, 3, 1);
    Program(1, "c+1 RS;");
    gHumanBlock.timeLimit = 3;
    Start();
    EXPECT_EQ(BattleTick(), 0);
    EXPECT_EQ(BattleTick(), 0);
    EXPECT_EQ(BattleTick(), 1);
    EXPECT_EQ(gBattleResult, kResultTimeUp);
    EXPECT_EQ(gBattleTick, 3);
    EXPECT_EQ(Cell("c0"), 2);
    EXPECT_NE(a.index, 0);
}

TEST_F(BattleTickTest, AnEmptyArrivalListLeavesNoneToArrive) {
    Start();
    EXPECT_EQ(gArrivalCountdown, 0);
    ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(gArrivalCountdown, kNoArrivalLeft);
    EXPECT_EQ(gArrivalIndex, 0);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(gBattleResult, kResultRunning);
}

TEST_F(BattleTickTest, ArrivalsComeAfterTheirWaitsAndWalkAtOnce) {
    SetRow(0, kKindMonk, 0);
    SetRow(1, kKindWizard, 2);
    Row(0).potions = 4;
    Start();
    ASSERT_EQ(BattleTick(), 0);  // a first row with wait 0 arrives in the first tick
    ASSERT_EQ(gArrivalIndex, 1);
    Actor& monk = ActorAt(2);
    EXPECT_EQ(monk.kind, kKindMonk);
    EXPECT_TRUE(monk.flags & kActorHuman);
    EXPECT_TRUE(monk.flags & kActorOnSurface);
    EXPECT_EQ(monk.potions, 4);
    EXPECT_EQ(monk.x, -23.0f);  // it walked in the same tick
    EXPECT_EQ(gArrivalCountdown, 2 * kArrivalWaitUnit);
    EXPECT_EQ(gHumansLeft, 1);
    for (int i = 0; i < 2 * kArrivalWaitUnit; ++i) ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(gArrivalIndex, 1);
    ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(gArrivalIndex, 2);
    EXPECT_EQ(ActorAt(3).kind, kKindWizard);
    EXPECT_EQ(gArrivalCountdown, kNoArrivalLeft);
    EXPECT_EQ(gHumansLeft, 0);
}

TEST_F(BattleTickTest, AFullActorTableDelaysAnArrivalWithoutLosingIt) {
    SetRow(0, kKindKnight, 0);
    // Every record in use (they stand nowhere and do nothing).
    for (int32_t i = 2; i < kActorCapacity; ++i) ActorAt(i).index = uint16_t(i);
    gActorEnd = kActorCapacity;
    Start();
    for (int t = 0; t < 3; ++t) {
        ASSERT_EQ(BattleTick(), 0);
        EXPECT_EQ(gArrivalIndex, 0);
        EXPECT_EQ(gArrivalCountdown, 0);
    }
    ActorAt(4000) = Actor{};
    ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(gArrivalIndex, 1);
    EXPECT_EQ(ActorAt(4000).kind, kKindKnight);
}

// With one entrance every invader walking the surface takes it, climbs,
// turns and descends, then steps into the entrance cell when it has room.
TEST_F(BattleTickTest, InvadersWalkTheSurfaceIntoTheEntrance) {
    SetRow(0, kKindFighter, 0, 2);
    Start();
    ASSERT_EQ(BattleTick(), 0);
    Actor& h = ActorAt(2);
    // Entrance column 4: its x on the surface is 24 + 16 * 4 + 4 = 92.
    while (h.direction == 2 && gBattleTick < 300) ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(h.x, 92.0f);
    EXPECT_EQ(h.direction, 0);
    // Two actors in the entrance cell: the invader waits above it. (Without
    // HP they stay where they are.)
    Actor* blockers[2] = {&Place(kKindFighter, 7, 3, 2), &Place(kKindFighter, 7, 4, 2)};
    for (Actor* b : blockers) {
        LeaveCell(*b);
        b->x = 4 * 16 + 8;
        b->y = 8.0f;
        b->hp = 0;
        EnterCellAtPosition(*b);
    }
    for (int i = 0; i < 60; ++i) ASSERT_EQ(BattleTick(), 0);
    EXPECT_TRUE(h.flags & kActorOnSurface);
    EXPECT_GT(h.y, 28.0f);
    LeaveCell(*blockers[0]);
    ASSERT_EQ(BattleTick(), 0);
    EXPECT_FALSE(h.flags & kActorOnSurface);
    EXPECT_EQ(h.x, 72.0f);
    EXPECT_EQ(h.y, 0.0f);
    EXPECT_EQ(CellAt(4, 0).occupantCount, 2);
    // Then it steps down out of the entrance rows on its own.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(BattleTick(), 0);
    EXPECT_GT(h.y, 48.0f);
    EXPECT_TRUE(h.flags & kActorAppeared);
}

// Walking right along the surface past three entrances, an invader takes the
// first with a chance of 1 in 3, the second 1 in 2, the last always.
TEST_F(BattleTickTest, EntrancesFurtherRightShareTheInvadersEvenly) {
    DrawMap({"....E...E...E", "", "", "   ..........."});
    Start();
    int taken[13] = {};
    for (int i = 0; i < 3000; ++i) {
        Actor a = {};
        a.x = -24.0f;
        a.y = 18.0f;
        a.direction = 2;
        a.flags = kActorOnSurface;
        while (a.direction == 2 && a.x < 300.0f) WalkSurface(&a);
        ASSERT_EQ(a.direction, 0);
        ++taken[(int32_t(a.x) - 24) / 16];
    }
    EXPECT_NEAR(taken[4], 1000, 90);
    EXPECT_NEAR(taken[8], 1000, 90);
    EXPECT_NEAR(taken[12], 1000, 90);
}

// In story play each class is introduced once, as it steps in from an
// entrance; not in a downloaded dungeon.
TEST_F(BattleTickTest, ANewClassIsIntroducedOnceInStoryPlay) {
    headless::OnPresent([](int n) {
        if (n % 4 == 1) headless::LeftDown(480, 270);
        if (n % 4 == 3) headless::LeftUp(480, 270);
    });
    for (uint32_t kind : {0u, uint32_t(kPlayDownloaded)}) {
        SCOPED_TRACE(kind);
        gPlayKind = kind;
        gSeenHumans = 0;
        Actor& h = Place(kKindMonk, 7, 3, 1);
        LeaveCell(h);
        h.x = 4 * 16 + 8;
        h.y = 46.0f;  // in the last entrance row, about to step down
        EnterCellAtPosition(h);
        Start();
        gArrivalCountdown = kNoArrivalLeft;
        const int presented = headless::PresentCount();
        ASSERT_EQ(BattleTick(), 0);
        const bool story = kind == 0;
        EXPECT_EQ(gSeenHumans, story ? 1u << (kKindMonk - kKindFirstHuman) : 0u);
        EXPECT_EQ(headless::PresentCount() > presented, story);
        LeaveCell(h);
        DeleteActor(&h);
    }
}

TEST_F(BattleTickTest, TheLastDeathWinsTheBattle) {
    SetRow(0, kKindFighter, 0);
    Start();
    ASSERT_EQ(BattleTick(), 0);  // the one row arrives
    Actor& h = ActorAt(2);
    LeaveCell(h);
    h.flags &= uint16_t(~kActorOnSurface);
    h.x = 5 * 16 + 8;
    h.y = 4 * 16 + 8;
    EnterCellAtPosition(h);
    h.happiness = 3;
    gGhost = 10;
    h.hp = 0;
    h.flash = 1;
    EXPECT_EQ(BattleTick(), 1);
    EXPECT_EQ(gBattleResult, kResultLastInvaderDied);
    EXPECT_EQ(gGhost, 13);  // its reward is paid before the victory screen
    EXPECT_EQ(gMoneyFlash, 0);
}

TEST_F(BattleTickTest, AFireNinjaExplodesOnceAsItDies) {
    Actor& ninja = Place(kKindFireNinja, 5, 4, 1);
    Actor& near = Place(kKindGolem, 5, 4);  // within the blast's 12 pixels
    Actor& other = Place(kKindFighter, 7, 5, 1);  // keeps the battle going
    CellAt(4, 3).trapKind = 11;
    CellAt(6, 5).trapKind = 14;
    ninja.hp = 0;
    ninja.flash = 2;
    Start();
    gArrivalCountdown = kNoArrivalLeft;
    const int hp = near.hp;
    ASSERT_EQ(BattleTick(), 0);
    EXPECT_LT(near.hp, hp);
    EXPECT_EQ(CellAt(4, 3).trapKind, 0);   // traps around it are removed
    EXPECT_EQ(CellAt(6, 5).trapKind, 14);  // chests are not
    const int after = near.hp;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(BattleTick(), 0);
    EXPECT_EQ(near.hp, after);
    EXPECT_EQ(ninja.index, 0);
    EXPECT_NE(other.index, 0);
}

// A program's first "CR" does not seed the generator from the clock in a
// battle: every number follows from the battle's seed.
TEST_F(BattleTickTest, ProgramsDrawFromTheBattleSeed) {
    Actor& a = Place(kKindFighter, 4, 3, 1);
    Program(1, "a=CR; b=CR; RS;");
    gCalcRandomSeeded = 0;
    StartBattleWithSeed(5);
    ASSERT_EQ(RunActorTurn(&a), 0);
    SeedRandom(5);
    const int32_t first = RandomNext();
    EXPECT_EQ(Cell("a0"), first);
    EXPECT_EQ(Cell("b0"), RandomNext());
}

// Between the actors of a long tick the window is answered: a close request
// ends the tick at once; otherwise the tick's result is what it would have
// been without a look at the window.
TEST_F(BattleTickTest, ALongTickAnswersTheWindowWithoutChangingTheBattle) {
    auto run = [&](bool look, bool close) {
        ResetBattleState();
        gHumanBlock.timeLimit = 12000;
        DrawMap({"....E....", "", "", "   ......", "   ......", "   ......"});
        PlaceQueen(8, 5);
        for (int i = 0; i < 6; ++i) Place(kKindFighter, 3 + i, 3 + i % 3, 1);
        Program(1, "a=CR; a%8 RRa;");
        Start();
        gArrivalCountdown = kNoArrivalLeft;
        uint64_t sum = 0;
        for (int t = 0; t < 20; ++t) {
            if (look) headless::AdvanceMs(250);
            if (close && t == 10) headless::CloseWindow();
            const int r = BattleTick();
            if (r == -1) return uint64_t(t);
            EXPECT_EQ(r, 0);
        }
        for (int32_t i = 2; i < gActorEnd; ++i) sum = sum * 31 + uint64_t(ActorAt(i).x * 16) + uint64_t(ActorAt(i).y);
        return sum + uint64_t(RandomState());
    };
    const uint64_t plain = run(false, false);
    EXPECT_EQ(run(true, false), plain);
    EXPECT_EQ(run(true, true), 10u);
}

// A turn that runs long looks at the window between its runs of statements:
// a close request ends it long before its budget.
TEST_F(BattleTickTest, ALongTurnAnswersTheWindowWithinItsStatements) {
    Actor& a = Place(kKindFighter, 4, 3, 1);
    Program(1, "a=1[b+1 a]");
    Start();
    gArrivalCountdown = kNoArrivalLeft;
    headless::AdvanceMs(250);
    headless::CloseWindow();
    EXPECT_EQ(BattleTick(), -1);
    EXPECT_LT(Cell("b0"), 100);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(a.index, 0);
}

}  // namespace
}  // namespace battletest

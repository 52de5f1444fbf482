// Seeded battlefields run for hundreds of ticks: melee, shots, traps, pushes,
// deaths and corpses together, with the invariants checked after every tick,
// and the same seed giving the same battle.
#include "tests/dungeon/dungeon_fixture.h"

namespace dtest {
namespace {

class BattleSoak : public DungeonTest {
protected:
    void SetUp() override {
        DungeonTest::SetUp();
        headless::OnPresent([](int presented) {
            if (presented % 4 == 0) headless::KeyDown(kVkReturn);
            if (presented % 4 == 2) headless::KeyUp(kVkReturn);
        });
    }
};

// What an actor does in its turn: fight what is next to it, shoot what is in
// range, now and then test a path, else take a small step somewhere.
void Act(Actor& a, MapRandom& rnd) {
    const int enemySide = 1 - ActorSide(a);
    if (const int32_t e = FindAdjacentEnemy(a, enemySide)) {
        MeleeAttack(a, ActorAt(e));
        return;
    }
    if (const int32_t t = FindNearestTarget(a, a.eye, enemySide, 1)) {
        RangedAttack(a, ActorAt(t));
        return;
    }
    const int32_t cx = int32_t(a.x) / 16, cy = int32_t(a.y) / 16;
    if (rnd.Below(8) == 0) {
        PlanPath(a, cx, cy, cx - 10 + rnd.Below(21), cy - 10 + rnd.Below(21), 1);
        a.pathSteps = 0;
        return;
    }
    a.heading = DirectionToAngle(rnd.Below(8));
    float nx = a.x, ny = a.y;
    MoveByAngle(&nx, &ny, a.heading, float(2 + rnd.Below(4)));
    if (CanMoveTo(a, nx, ny) == 0) RelocateActor(a, nx, ny);
}

// FNV-1a over the grid, the actor table and the pool.
uint64_t BattleHash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&gDungeonGrid, sizeof gDungeonGrid);
    mix(gActorTable, sizeof *gActorTable);
    for (const Projectile& p : gProjectiles) mix(&p, 20);  // the row without the owner's serial
    mix(&gGhost, sizeof gGhost);
    return h;
}

uint64_t RunBattle(uint32_t seed, int ticks, int* deaths, int* failures) {
    SeedRandom(seed);
    GenerateBattlefield(seed, 150, 100);
    gHumanBlock.rows[0].kind = kKindFighter;  // more to come: invaders dying end nothing
    gExtraQueenForms = 2;
    MapRandom rnd(seed + 17);
    const int start = gMonsterCount + gHumanCount;
    for (int t = 0; t < ticks && gBattleResult == 0; ++t) {
        SimulateTick([&rnd](Actor& a) { Act(a, rnd); });
        *failures += ::testing::Test::HasFailure() ? 1 : 0;
        if (*failures) break;
    }
    *deaths = start - (gMonsterCount + gHumanCount);
    return BattleHash();
}

TEST_F(BattleSoak, InvariantsHoldThroughLongBattles) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        int deaths = 0, failures = 0;
        RunBattle(seed, 400, &deaths, &failures);
        EXPECT_EQ(failures, 0) << seed;
        EXPECT_GT(deaths, 10) << seed;  // the battles do kill
    }
}

TEST_F(BattleSoak, TheSameSeedGivesTheSameBattle) {
    int deaths = 0, failures = 0;
    const uint64_t a = RunBattle(11, 200, &deaths, &failures);
    const uint64_t b = RunBattle(11, 200, &deaths, &failures);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunBattle(12, 200, &deaths, &failures));
}

}  // namespace
}  // namespace dtest

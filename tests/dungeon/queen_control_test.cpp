// Queen control from scripted input: walking by keys and pointer, planned
// walks, magic shots and their refusals, summons, melee on her own and
// regeneration; and the movement step every walker takes.
#include "dungeon/items.h"
#include "dungeon/pathfinding.h"
#include "dungeon/projectiles.h"
#include "engine/base/input_state.h"
#include "engine/main_window.h"
#include "platform/headless/headless.h"
#include "tests/dungeon/battle_fixture.h"

namespace battletest {
namespace {

class QueenControlTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        DrawMap({"E", "", "", "............", "............", "............", "............", "............"});
        q = &PlaceQueen(5, 5);
        gQueenMpCap = 20;
        gBattleTick = 1;
    }
    void TearDown() override {
        for (int vk : {'X', 'Z', 'A', 'C'}) headless::SetAsyncKey(vk, false);
        BattleTest::TearDown();
    }
    // One frame's input, then ControlQueen.
    int32_t Steer(uint16_t keys, uint16_t dirs = 0) {
        gHeldKeys = keys;
        gHeldDirs = dirs;
        ++gBattleTick;
        return ControlQueen();
    }
    static int LiveProjectiles() {
        int n = 0;
        for (int i = 0; i < gProjectileCount; ++i) n += gProjectiles[i].life != 0;
        return n;
    }
    Actor* q = nullptr;
};

TEST_F(QueenControlTest, DirectionKeysWalkHerAndHideThePointer) {
    struct Case {
        uint16_t dirs;
        int dx, dy;  // sign of the move
    } cases[] = {
        {kDir6, 1, 0}, {kDir4, -1, 0}, {kDir8, 0, -1}, {kDir2, 0, 1}, {kDir8 | kDir6, 1, -1}, {kDir2 | kDir4, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirs);
        LeaveCell(*q);
        q->x = q->y = 5 * 16 + 8;
        q->speed = 0.0f;
        EnterCellAtPosition(*q);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(Steer(0, c.dirs), 0);
        const float mx = q->x - 88.0f, my = q->y - 88.0f;
        EXPECT_EQ(mx > 0.5f ? 1 : mx < -0.5f ? -1 : 0, c.dx);
        EXPECT_EQ(my > 0.5f ? 1 : my < -0.5f ? -1 : 0, c.dy);
        EXPECT_FLOAT_EQ(gQueenAim, q->heading);
        EXPECT_TRUE(gScreenFlags & 1u);
    }
    // Released: she stops and the pointer shows again.
    ASSERT_EQ(Steer(0, 0), 0);
    EXPECT_EQ(q->speed, 0.0f);
    EXPECT_FALSE(gScreenFlags & 1u);
}

TEST_F(QueenControlTest, UpAndDownTogetherNeitherMoveNorFollowAPath) {
    ASSERT_EQ(PlanPath(*q, 5, 5, 9, 5, 1), 1);
    q->pathSteps = 4;
    const float x = q->x, y = q->y;
    ASSERT_EQ(Steer(0, kDir8 | kDir2), 0);
    EXPECT_EQ(q->x, x);
    EXPECT_EQ(q->y, y);
    EXPECT_EQ(q->pathSteps, 0);
}

TEST_F(QueenControlTest, AClickWithAPlansAWalkSheThenFollows) {
    headless::SetAsyncKey('A', true);
    gMouseX = 9 * 16 + 8 + 32;  // cell (9, 5) on screen
    gMouseY = 5 * 16 + 8 + 60;
    ASSERT_EQ(Steer(kKeyLeft), 0);
    EXPECT_GT(q->pathSteps, 0);
    headless::SetAsyncKey('A', false);
    const float x = q->x;
    for (int i = 0; i < 40 && q->pathSteps; ++i) ASSERT_EQ(Steer(0), 0);
    EXPECT_GT(q->x, x);
    EXPECT_EQ(int32_t(q->x) / 16, 9);
}

TEST_F(QueenControlTest, ShotsCostGhostAndRefusalsCostTime) {
    gGhost = 1;
    ASSERT_EQ(Steer(kKeySpace), 0);
    EXPECT_EQ(gGhost, 0);
    EXPECT_EQ(LiveProjectiles(), 1);
    EXPECT_EQ(q->cooldown, 10);
    q->cooldown = 0;
    ASSERT_EQ(Steer(kKeySpace), 0);  // no Ghost left: a fizzle
    EXPECT_EQ(q->cooldown, 8);
    EXPECT_EQ(LiveProjectiles(), 1);
    // A right click outside the field does not cast; inside it aims and casts.
    gGhost = 5;
    q->cooldown = 0;
    gMouseX = 5;
    gMouseY = 5;
    ASSERT_EQ(Steer(kKeyRight), 0);
    EXPECT_EQ(gGhost, 5);
    gMouseX = 5 * 16 + 8 + 32;  // straight below her
    gMouseY = 9 * 16 + 8 + 60;
    ASSERT_EQ(Steer(kKeyRight), 0);
    EXPECT_EQ(gGhost, 4);
    EXPECT_FLOAT_EQ(gQueenAim, 0.0f);
}

TEST_F(QueenControlTest, TheNegativeMagicNoticeShowsOncePerBattle) {
    int negative = -1;
    for (int i = 1; i < kItemCount; ++i)
        if (ItemRow(i).magicLevel < 0) negative = i;
    ASSERT_GT(negative, 0);
    q->item = uint8_t(negative);
    gGhost = 5;
    headless::OnPresent([](int n) {
        if (n % 4 == 1) headless::LeftDown(480, 270);
        if (n % 4 == 3) headless::LeftUp(480, 270);
    });
    const int before = headless::PresentCount();
    ASSERT_EQ(Steer(kKeySpace), 0);
    EXPECT_TRUE(gEditorFlags & kEditorMagicNotice);
    EXPECT_GT(headless::PresentCount(), before);  // the panel showed
    EXPECT_EQ(gGhost, 5);
    const int shown = headless::PresentCount();
    ASSERT_EQ(Steer(kKeySpace), 0);
    EXPECT_EQ(headless::PresentCount(), shown);
    EXPECT_EQ(q->cooldown, 8);
}

TEST_F(QueenControlTest, SummonsFillTheFacingCellFirstAndNeverAnEntranceOrAnInvader) {
    headless::SetAsyncKey('Z', true);
    gZombieStock = 0;
    ASSERT_EQ(Steer(0), 0);
    EXPECT_EQ(q->cooldown, 8);
    EXPECT_EQ(q->busy, 4);
    EXPECT_EQ(gMonsterCount, 0);

    q->cooldown = q->busy = 0;
    gZombieStock = 2;
    q->direction = 2;  // facing right: (6, 5) first
    Actor& invader = Place(kKindFighter, 6, 5, 1);
    ASSERT_EQ(Steer(0), 0);
    EXPECT_EQ(gZombieStock, 1);
    EXPECT_EQ(q->cooldown, 8);
    EXPECT_EQ(q->busy, 8);
    // (6, 5) holds an invader; facing + 1 is (6, 6).
    const DungeonCell& c = CellAt(6, 6);
    ASSERT_EQ(c.occupantCount, 1);
    const Actor& z = ActorAt(c.occupants[0]);
    EXPECT_EQ(z.kind, kKindZombie);
    EXPECT_EQ(z.busy, 8);
    EXPECT_NE(invader.index, 0);
}

TEST_F(QueenControlTest, StandingStillSheHitsNeighboursAndRegenerates) {
    Actor& h = Place(kKindFighter, 6, 5, 1);
    ASSERT_EQ(Steer(0), 0);
    EXPECT_EQ(q->meleeTicks, 5);  // she attacked
    q->meleeTicks = 0;
    q->busy = 0;
    q->cooldown = 0;
    headless::SetAsyncKey('C', true);  // C holds her back
    ASSERT_EQ(Steer(0), 0);
    EXPECT_EQ(q->meleeTicks, 0);
    LeaveCell(h);
    DeleteActor(&h);
    headless::SetAsyncKey('C', false);
    q->hp = 50;
    q->mp = 0;
    gBattleTick = 39;  // the next is 40: both HP and MP grow
    ASSERT_EQ(Steer(0), 0);
    EXPECT_EQ(q->hp, 51);
    EXPECT_EQ(q->mp, 1);
    ASSERT_EQ(Steer(0), 0);
    EXPECT_EQ(q->hp, 51);
}

// The movement step: reversing halves the speed, low HP pauses a walker.
TEST_F(QueenControlTest, MovementStepRules) {
    Actor& w = Place(kKindNinja, 3, 3, 1);
    w.heading = kPiF / 2;  // right
    w.direction = 6;       // it faced left
    w.speed = 4.0f;
    MoveActorStep(w);
    EXPECT_FLOAT_EQ(w.speed, (4.0f + w.acceleration) / 2);

    w.hp = int16_t(w.maxHp / 5);
    w.speed = 2.0f;
    w.busy = 0;
    MoveActorStep(w);
    EXPECT_EQ(w.busy, 1);
}

// A loaded cell can list actors it does not count, or actors that stand
// elsewhere, so the cell a walker steps into may have no free slot: the walker
// then stays in its own cell, found there, and a friend it would have swapped
// with stays in its own too.
TEST_F(QueenControlTest, AWalkerTheNextCellCannotTakeStaysInItsOwn) {
    auto listed = [](const Actor& x) {
        const DungeonCell& c = CellAt(int32_t(x.x) / 16, int32_t(x.y) / 16);
        return c.occupants[0] == x.index || c.occupants[1] == x.index;
    };
    auto walkRight = [](Actor& w) {
        w.heading = kPiF / 2;
        w.speed = 8.0f;
        w.pathSteps = 0;
        for (int i = 0; i < 6; ++i) MoveActorStep(w);
    };
    Actor& other = Place(kKindFighter, 10, 7, 1);

    // A step: the cell right of the walker names two actors and counts none.
    Actor& walker = Place(kKindFighter, 3, 3, 1);
    DungeonCell& uncounted = CellAt(4, 3);
    uncounted.occupants[0] = other.index;
    uncounted.occupants[1] = q->index;
    walkRight(walker);
    EXPECT_EQ(CellIndexOfActor(walker), CellIndex(3, 3));
    EXPECT_TRUE(listed(walker));

    // A swap: the queen meets a zombie that the cell right of her lists first,
    // though it stands two cells further on, beside another actor.
    Actor& zombie = Place(kKindZombie, 6, 5);
    DungeonCell& t = CellAt(4, 5);
    t.occupants[0] = zombie.index;
    t.occupants[1] = other.index;
    t.occupantCount = 2;
    LeaveCell(*q);
    q->x = 3 * 16 + 8;
    q->y = 5 * 16 + 8;
    EnterCellAtPosition(*q);
    walkRight(*q);
    EXPECT_EQ(CellIndexOfActor(*q), CellIndex(3, 5));
    EXPECT_TRUE(listed(*q));
    EXPECT_EQ(CellIndexOfActor(zombie), CellIndex(6, 5));
    EXPECT_TRUE(listed(zombie));
}

TEST_F(QueenControlTest, StepsDownFromTheEntranceWithItsJingleOnce) {
    Actor& h = Place(kKindFighter, 4, 4, 1);
    LeaveCell(h);
    h.x = 8.0f;
    h.y = 0.0f;
    EnterCellAtPosition(h);
    h.direction = 2;
    h.flash = 3;
    ASSERT_EQ(StepInFromEntrance(h), 1);
    EXPECT_TRUE(h.flags & kActorAppeared);
    EXPECT_EQ(h.direction, 4);
    EXPECT_EQ(h.flash, 0);
    EXPECT_GT(h.y, 0.0f);
    EXPECT_TRUE(CellAt(0, 0).flags & kCellSolid);  // the entrance is solid again
    for (int i = 0; i < 40 && StepInFromEntrance(h); ++i) {
    }
    EXPECT_GE(h.y, 48.0f);
    EXPECT_EQ(StepInFromEntrance(h), 0);
}

}  // namespace
}  // namespace battletest

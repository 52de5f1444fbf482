// The projectile pool: allocation and trimming, flights, hits and
// explosions, wall arrows, the owner kept from the spawn, the square target
// search and the Ghost highlight.
#include "tests/dungeon/dungeon_fixture.h"

#include "graphics/rect.h"

namespace dtest {
namespace {

using ProjectileTest = DungeonTest;

int LiveRows() {
    int n = 0;
    for (int i = 0; i < gProjectileCount; ++i) n += gProjectiles[i].life != 0;
    return n;
}

TEST_F(ProjectileTest, AFullPoolDropsTheSpawn) {
    LoadMap({"Q"}, {}, 5, 5);
    for (int i = 0; i < kProjectileCapacity; ++i) SpawnHitMark(Queen());
    ASSERT_EQ(gProjectileCount, kProjectileCapacity);
    EXPECT_EQ(AllocProjectile(), -1);
    SpawnHitMark(Queen());
    SpawnShot(Queen(), 10, 10, 5, 5, 72);
    EXPECT_EQ(gProjectileCount, kProjectileCapacity);
    EXPECT_EQ(LiveRows(), kProjectileCapacity);
    EXPECT_EQ(Queen().cooldown, 10);  // the shot's effect on its caster still holds
}

TEST_F(ProjectileTest, FreedRowsAreReusedAndTheTopIsTrimmed) {
    LoadMap({"Q"}, {}, 5, 5);
    SpawnHitMark(Queen());        // row 0, life 10
    SpawnActorEffect(Queen(), 5, 0);  // row 1, life 12
    SpawnActorEffect(Queen(), 6, 0);  // row 2, life 12
    gProjectiles[1].life = 0;     // freed in the middle
    EXPECT_EQ(gProjectileCount, 3);
    SpawnHealMark(Queen());
    EXPECT_EQ(gProjectiles[1].sprite, 456);
    EXPECT_EQ(gProjectileCount, 3);
    // Rows run out of life; the last one freed trims the count.
    for (int t = 0; t < 10; ++t) UpdateProjectiles();
    EXPECT_EQ(gProjectiles[0].life, 0);
    EXPECT_EQ(gProjectileCount, 3);
    UpdateProjectiles();
    UpdateProjectiles();
    EXPECT_EQ(gProjectileCount, 2);  // row 2 freed (the last), row 1 the heal mark freed before it
}

TEST_F(ProjectileTest, SpawnPositions) {
    LoadMap({"Q"}, {}, 5, 5);
    const Actor& q = Queen();  // centre (88, 88)
    SpawnHitMark(q);
    EXPECT_EQ(gProjectiles[0].x, 88 + 32 - 64);
    EXPECT_EQ(gProjectiles[0].y, 88 + 52 - 64);
    EXPECT_EQ(gProjectiles[0].sprite, 352);
    SpawnCellEffect(2, 3, 7, 1);
    EXPECT_EQ(gProjectiles[1].x, 16 * 2 + 8 + 30 - 64);
    EXPECT_EQ(gProjectiles[1].y, 16 * 3 + 8 + 62 - 64);
    EXPECT_EQ(gProjectiles[1].flags, kProjBlended);
    SpawnSwing(q, 88, 88);
    EXPECT_EQ(gProjectiles[2].sprite, 88 + 6 * 4);
    EXPECT_EQ(gProjectiles[2].x, 88 - 34);
    EXPECT_EQ(gProjectiles[2].life, 6);
    SpawnThrow(5, 5, 2);
    const Projectile& arrow = gProjectiles[3];
    EXPECT_EQ(arrow.sprite, 85);
    EXPECT_EQ(arrow.x, 88 + 8 - 34);
    EXPECT_EQ(arrow.y, 88 - 2 - 2);
    EXPECT_EQ(arrow.endX, 88 + 20 - 34);
    EXPECT_EQ(arrow.flags, kProjMoves | kProjHits | kProjStops);
}

TEST_F(ProjectileTest, AShotThatMeetsNobodyExplodesAtTheEndOfItsLife) {
    LoadMap({"Q............."}, {}, 2, 10);
    Actor& q = Queen();
    SpawnShot(q, int32_t(q.x) + 200, int32_t(q.y) - 4, 5, 10, 72);  // a level flight
    for (int t = 0; t < 4; ++t) UpdateProjectiles();
    EXPECT_EQ(gProjectiles[0].sprite, 72);
    EXPECT_EQ(gProjectiles[0].life, 1);
    EXPECT_EQ(gProjectiles[0].x, int32_t(q.x) - 34 + 40);
    const int16_t x = gProjectiles[0].x, y = gProjectiles[0].y;
    UpdateProjectiles();
    // The explosion: the queen's magic (12, no item) is level 1, sprite 232, at the shot's place.
    ASSERT_EQ(LiveRows(), 1);
    EXPECT_EQ(gProjectiles[0].sprite, 232);
    EXPECT_EQ(gProjectiles[0].life, 12);
    EXPECT_EQ(gProjectiles[0].x, x);
    EXPECT_EQ(gProjectiles[0].y, y + 6);
}

TEST_F(ProjectileTest, AnExplosionHurtsTheCastersSideAndTheCaster) {
    LoadMap({"#####", "#...#", "#...#", "#...#", "#.Q.#", "#####"});
    Actor& q = Queen();
    Actor& z = *SpawnActor(2, 4, kKindZombie, 0);  // in the queen's cell
    // A shot of one tick explodes where it starts, beside the caster.
    SpawnShot(q, int32_t(q.x), int32_t(q.y), 1, 10, 72);
    UpdateProjectiles();
    EXPECT_LT(q.hp, 100);
    EXPECT_LT(z.hp, 90);
    EXPECT_EQ(q.flash, 4);
}

TEST_F(ProjectileTest, ShotsStrikeTheFirstEnemyInReach) {
    LoadMap({"Q.....f."}, {}, 2, 10);
    Actor& q = Queen();
    Actor& f = ActorIn(8, 10);
    SpawnShot(q, int32_t(f.x), int32_t(f.y), 20, 10, 72);
    int ticks = 0;
    while (f.hp == 75 && ticks < 20) {
        UpdateProjectiles();
        ++ticks;
    }
    EXPECT_LT(f.hp, 75);
    EXPECT_LT(ticks, 12);
    EXPECT_TRUE(f.goalsMet == 0);  // a Fighter lists no goal for being hit by the queen
}

TEST_F(ProjectileTest, ArrowsStopAtWallsAndStrikeAnyActor) {
    // An empty corridor: the arrow flies to the wall and stops without a sound or a sprite.
    LoadMap({"#######", "#.....#", "#######"}, {}, 3, 10);
    SpawnThrow(3, 11, 2);
    int live = 1;
    for (int t = 0; t < 20 && live; ++t) {
        UpdateProjectiles();
        live = LiveRows();
    }
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(uitest::PlayedSounds().empty());
    // A zombie in the way: struck with the wall arrow's power, everyone within 4 pixels.
    LoadMap({"#######", "#..z..#", "#######"}, {}, 3, 10);
    SpawnThrow(3, 11, 2);
    headless::ClearAudioLog();
    for (int t = 0; t < 20 && LiveRows(); ++t) UpdateProjectiles();
    EXPECT_EQ(ActorIn(6, 11).hp, 90 - 10);
    EXPECT_EQ(uitest::PlayedSounds(), std::vector<int>{38});
}

TEST_F(ProjectileTest, AShotLeavingTheGridVanishes) {
    LoadMap({"Q"}, {}, 1, 1);
    Actor& q = Queen();
    SpawnShot(q, -200, int32_t(q.y), 30, 10, 72);
    for (int t = 0; t < 10; ++t) UpdateProjectiles();
    EXPECT_EQ(LiveRows(), 0);
    EXPECT_EQ(gProjectileCount, 0);
}

TEST_F(ProjectileTest, TheHitKeepsWhatTheOwnerWasAtTheSpawn) {
    // A Wizard's shot lands after the Wizard died and its record went to a Dragon:
    // the explosion is the Wizard's (sprite 232, no burning), the Dragon gains nothing.
    LoadMap({"Q.....", "......", "....k.", "......"}, {{'w', Standing(kKindWizard)}}, 4, 10);
    Actor* w = SpawnActor(4, 12, kKindWizard, 0);
    ASSERT_TRUE(w);
    w->flags |= kActorHuman;
    const int32_t index = w->index;
    Actor& k = ActorIn(8, 12);
    k.flags &= uint16_t(~kActorHuman);  // a Knight on the queen's side, for the test
    SpawnShot(*w, int32_t(k.x), int32_t(k.y), 30, 10, 80);
    LeaveCell(*w);
    DeleteActor(w);
    ASSERT_EQ(CreateActor(kKindDragon, 0, 0, 1), index);
    ActorAt(index).x = 24.0f;  // far away, in no cell
    ActorAt(index).y = 400.0f;
    ActorAt(index).level = 1;
    k.level = 5;
    int t = 0;
    while (k.hp == 85 && t++ < 20) UpdateProjectiles();
    EXPECT_LT(k.hp, 85);
    EXPECT_EQ(ActorStatus(k), kStatusNormal);
    bool sawExplosion = false;
    for (int i = 0; i < gProjectileCount; ++i)
        if (gProjectiles[i].life != 0 && gProjectiles[i].sprite == 232) sawExplosion = true;
    EXPECT_TRUE(sawExplosion);
    EXPECT_EQ(ActorAt(index).happiness, 0);
    EXPECT_EQ(ActorAt(index).level, 1);
}

TEST_F(ProjectileTest, ElementShotsBurnAndFreeze) {
    struct Case {
        int item;
        int sprite, status;
    } cases[] = {
        {12, 268, kStatusBurning},  // Flame, magic level 0 + 1
        {8, 304, kStatusFrozen},    // Ice
        {15, 256, kStatusNormal},   // magic level 2 + 1, no element: 232 + 24
    };
    for (const Case& c : cases) {
        LoadMap({"Q.....", "......", "..f...", "......"}, {}, 4, 10);
        Actor& q = Queen();
        Actor& f = ActorIn(6, 12);
        EquipItem(q, c.item);
        f.hp = 10000;
        f.maxHp = 10000;
        SpawnShot(q, int32_t(f.x), int32_t(f.y), 30, 10, 72);
        for (int t = 0; t < 20 && f.hp == 10000; ++t) UpdateProjectiles();
        EXPECT_LT(f.hp, 10000) << c.item;
        EXPECT_EQ(ActorStatus(f), c.status) << c.item;
        bool sawExplosion = false;
        for (int i = 0; i < gProjectileCount; ++i)
            if (gProjectiles[i].life != 0 && gProjectiles[i].sprite == c.sprite) sawExplosion = true;
        EXPECT_TRUE(sawExplosion) << c.item;
    }
}

TEST_F(ProjectileTest, TargetSearchStopsAtTheListsCapacity) {
    std::vector<std::string> rows(10, std::string(10, '.'));
    rows.push_back("Q");
    LoadMap(rows, {}, 10, 10);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            for (int k = 0; k < 2; ++k) SpawnActor(x, y, kKindZombie, 0);
    ASSERT_EQ(gMonsterCount, 200);
    uint16_t list[kAreaTargetList + 8];
    for (uint16_t& v : list) v = 0xBEEF;
    EXPECT_EQ(FindTargetsInRadius(240, 240, 100, 1, list, kAreaTargetList), kAreaTargetList);
    for (int i = kAreaTargetList; i < kAreaTargetList + 8; ++i) EXPECT_EQ(list[i], 0xBEEF);
    // Everyone at once is damaged without overrunning the area list either.
    AreaDamage(0, 240, 240, 100, 5, kAreaDamageOnly, kSideEveryone);
    int hurt = 0;
    for (int i = 1; i < gActorEnd; ++i) hurt += ActorAt(i).hp == 85;
    EXPECT_EQ(hurt, kAreaTargetList);
    KnockBackArea(240.0f, 240.0f, kSideEveryone, 4);
    EXPECT_EQ(CheckInvariants(), 0);
}

TEST_F(ProjectileTest, TargetSquareIsHalfOpen) {
    LoadMap({"....", "....", "....", "...."}, {}, 10, 10);
    Actor* a = SpawnActor(11, 11, kKindZombie, 0);
    ASSERT_TRUE(a);
    uint16_t list[4];
    // Point (x, y) with r 4: the square is x - 12 .. x + 11.
    a->x = 188.0f - 12.0f;
    a->y = 188.0f;
    EXPECT_EQ(FindTargetsInRadius(188, 188, 4, kSideEveryone, list, 4), 1);
    a->x = 188.0f + 12.0f;
    EXPECT_EQ(FindTargetsInRadius(188, 188, 4, kSideEveryone, list, 4), 0);
    a->x = 188.0f;
    EXPECT_EQ(FindTargetsInRadius(188, 188, 4, 0, list, 4), 0);  // its own side
    a->hp = 0;
    EXPECT_EQ(FindTargetsInRadius(188, 188, 4, kSideEveryone, list, 4), 0);
}

TEST_F(ProjectileTest, TheGhostHighlightFadesOverTwentyFrames) {
    uint16_t scratch[4] = {};
    SurfaceView ref;
    ref.pixels = scratch;
    ref.pitch = 2;
    ref.height = 2;
    ref.stride = 4;
    gMoneyFlash = 20;
    for (int frame = 0; frame < 20; ++frame) {
        uitest::FillFrame(0x0421);
        scratch[0] = 0x0421;
        const float a = float(20 - frame) / 20.0f;
        BlendRect(ref, 0, 0, 1, 1, 248, 240, 200, a >= 1.0f ? 0.9f : a);
        DrawMoneyFlash(gScreenView);
        EXPECT_EQ(uitest::ViewPixel(gScreenView, 712, 38), scratch[0]) << frame;
        EXPECT_EQ(uitest::ViewPixel(gScreenView, 841, 55), scratch[0]) << frame;
        EXPECT_EQ(uitest::ViewPixel(gScreenView, 842, 38), 0x0421) << frame;
    }
    EXPECT_EQ(gMoneyFlash, 0);
    uitest::FillFrame(0x0421);
    DrawMoneyFlash(gScreenView);
    EXPECT_EQ(uitest::ViewPixel(gScreenView, 712, 38), 0x0421);
}

TEST_F(ProjectileTest, DrawingEveryKindOfRowStaysInTheField) {
    LoadMap({"Q....f"}, {}, 2, 2);
    SpawnShot(Queen(), 200, 40, 10, 10, 72);
    SpawnThrow(3, 2, 2);
    SpawnCellEffect(3, 2, 5, 1);
    SpawnSwing(Queen(), 40, 40);
    uitest::FillFrame(0);
    DrawProjectiles(gScreenView);  // the test machine's effect sheet has no cells: nothing is drawn
    EXPECT_EQ(uitest::ViewPixel(gScreenView, 100, 100), 0);
}

}  // namespace
}  // namespace dtest

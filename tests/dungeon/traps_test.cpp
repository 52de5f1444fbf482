// Traps: each kind's firing, the tick parity, the active and recharge
// phases, evasion, flyers, the man-trap's hold, chests and their messages,
// corpses, sprite frames and the sounds tied to rows.
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"
#include "tests/dungeon/dungeon_fixture.h"

#include <cstdio>

#include "dungeon/messages.h"
#include "engine/base/text.h"

namespace dtest {
namespace {

// Drives the trap code directly on small maps. Most tests load a map, set gBattleTick and call
// TriggerTrap for one cell, or call UpdateTraps to let charges run on. The sign of trapCharge is
// what they read: 0 is armed, negative is the active phase and positive is recharging.
class TrapsTest : public DungeonTest {
protected:
    // Answers every message panel with Return.
    void AnswerPanels() {
        // The key goes down on every fourth present and up two presents later, so a second panel
        // in the same test meets a fresh press and not a key still held.
        headless::OnPresent([](int presented) {
            if (presented % 4 == 0) headless::KeyDown(kVkReturn);
            if (presented % 4 == 2) headless::KeyUp(kVkReturn);
        });
    }
    // Counts panels by their sound, number 43, in the audio log. Anything else that plays 43
    // during a test would be counted as a panel too.
    static int Panels() {
        int n = 0;
        for (int s : uitest::PlayedSounds()) n += s == 43;
        return n;
    }
};

// Puts a trap and an actor of the given kind in the same floor cell, so the trap has a victim as
// soon as the map is loaded.
Spec On(int trap, int kind, int dir = 0) { return Spec{Spec::kFloor, trap, dir, 0, kind}; }

TEST_F(TrapsTest, ArmedTrapsActOnlyOnEvenTickPlusCell) {
    // The last two arguments place the map's top left character at cell (4, 4), so 'P', one to the
    // right and one down, is at (5, 5). The other tests find their cells the same way.
    LoadMap({"Q....", ".P..."}, {{'P', On(kTrapFloorSpear, kKindFighter)}}, 4, 4);
    DungeonCell& c = CellAt(5, 5);
    Actor& f = ActorIn(5, 5);
    gBattleTick = 1;  // 1 + 5 + 5 is odd: the trap waits
    EXPECT_EQ(TriggerTrap(5, 5, c, 1), 0);
    EXPECT_EQ(f.hp, 75);
    EXPECT_EQ(c.trapCharge, 0);
    // 2 + 5 + 5 is even, so the same call now fires. The hit takes 18 from 75 and the charge drops
    // from 0 to -12, the start of the active phase.
    gBattleTick = 2;
    EXPECT_EQ(TriggerTrap(5, 5, c, 1), 0);
    EXPECT_EQ(f.hp, 75 - 18);
    EXPECT_EQ(c.trapCharge, -12);
    EXPECT_EQ(uitest::PlayedSounds(), std::vector<int>{14});
}

// Follows one trap through its whole cycle with nobody on it. The active phase climbs by one each
// tick, from -12 to -1 in 11 ticks, and the tick after that jumps to the recharge value of 30
// instead of passing through 0, which would mean armed.
TEST_F(TrapsTest, ActiveThenRechargingEveryOtherTickThenArmed) {
    LoadMap({"Q....", ".P..."}, {{'P', Trap(kTrapFloorSpear)}}, 4, 4);
    DungeonCell& c = CellAt(5, 5);
    c.trapCharge = -12;
    int ticks = 0;
    while (c.trapCharge != -1) {
        ++gBattleTick;
        UpdateTraps();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    ++gBattleTick;
    UpdateTraps();
    EXPECT_EQ(c.trapCharge, 30);
    ticks = 0;
    while (c.trapCharge != 0) {
        ++gBattleTick;
        const int before = c.trapCharge;
        UpdateTraps();
        // While recharging, the charge falls by one only when tick plus cell index is odd, and
        // stays put otherwise.
        EXPECT_EQ(before - c.trapCharge, (gBattleTick + CellIndex(5, 5)) & 1);
        ++ticks;
    }
    // Thirty steps on every other tick take 59 ticks if the first one counts and 60 if it does
    // not, so both are accepted whatever the starting tick.
    EXPECT_GE(ticks, 59);
    EXPECT_LE(ticks, 60);
}

TEST_F(TrapsTest, TheFlamethrowerTurnsAndFiresInAnyTick) {
    LoadMap({
                "Q.....",
                "......",
                ".T.f..",
                "......",
            },
            {{'T', Trap(kTrapFlamethrower)}}, 4, 4);
    DungeonCell& c = CellAt(5, 6);  // 5 + 6 odd
    // Two cells to the right of the trap at (5, 6), so it is hit only when the flame points right.
    // The direction follows the tick: up at 4, right at 9.
    Actor& f = ActorIn(7, 6);
    gBattleTick = 4;  // turned up: nobody there
    EXPECT_EQ(TriggerTrap(5, 6, c, 1), 0);
    EXPECT_EQ(c.trapCharge, 0);
    gBattleTick = 9;  // turned right; 9 + 5 + 6 is even, which does not matter to it
    EXPECT_EQ(TriggerTrap(5, 6, c, 1), 0);
    EXPECT_EQ(f.hp, 75 - 10);
    EXPECT_EQ(ActorStatus(f), kStatusBurning);
    EXPECT_EQ(f.statusTimer, 120);
    // Goes straight from 0 to the positive recharge value, without the negative active phase that
    // the floor spear has.
    EXPECT_EQ(c.trapCharge, 100);
    // Two cell effects, in the first and second cell.
    int effects = 0;
    for (int i = 0; i < gProjectileCount; ++i) effects += gProjectiles[i].sprite == 384 || gProjectiles[i].sprite == 396;
    EXPECT_EQ(effects, 2);
}

TEST_F(TrapsTest, WallTrapsNeedAnInvaderInFrontAndStrikeEveryoneThere) {
    LoadMap({
                "Q####",
                "#S..#",
                "#####",
            },
            {{'S', WallTrap(kTrapWallSpear)}}, 4, 4);
    EXPECT_EQ(CellAt(5, 5).trapDirection, 2);  // facing the floor on its right, (6, 5)
    Actor* z = SpawnActor(6, 5, kKindZombie, 0);
    ASSERT_TRUE(z);
    gBattleTick = 0;  // 0 + 5 + 5 even
    // The zombie alone in front does not set the trap off, though it is struck later, once an
    // invader joins it.
    EXPECT_EQ(TriggerTrap(5, 5, CellAt(5, 5), 1), 0);
    EXPECT_EQ(z->hp, 90);
    Actor* f = SpawnActor(6, 5, kKindFighter, 0);
    ASSERT_TRUE(f);
    // SpawnActor is called with 0 as its last argument and the flag is added by hand, so that the
    // fighter counts as an invader for the trap.
    f->flags |= kActorHuman;
    EXPECT_EQ(TriggerTrap(5, 5, CellAt(5, 5), 1), 0);
    EXPECT_EQ(z->hp, 90 - 20);
    EXPECT_EQ(f->hp, 75 - 20);
    EXPECT_EQ(CellAt(5, 5).trapCharge, -18);
    // Both pushed along the trap's direction, the first 10 of 16 pixels now.
    EXPECT_EQ(z->knockDistance, 6);
    EXPECT_EQ(f->knockDistance, 6);
    EXPECT_EQ(uitest::PlayedSounds().back(), 4);
    EXPECT_EQ(CheckInvariants(), 0);
}

// Evasion is random, so it is measured over 300 rounds with wide bounds: more than 150 and fewer
// than 210 misses, that is, between half and 70 percent. Charge, health and tick are put back each
// round so that every round starts with an armed trap and an unhurt rogue.
TEST_F(TrapsTest, ARogueEvadesMostFloorSpearsAndStillSetsThemOff) {
    LoadMap({"Q....", ".P..."}, {{'P', On(kTrapFloorSpear, kKindRogue)}}, 4, 4);
    DungeonCell& c = CellAt(5, 5);
    Actor& r = ActorIn(5, 5);
    int evaded = 0;
    for (int n = 0; n < 300; ++n) {
        c.trapCharge = 0;
        r.hp = 70;
        gBattleTick = 2;
        TriggerTrap(5, 5, c, 1);
        // The charge is checked in every round, dodged or not: evasion spares the rogue but still
        // uses up the trap.
        EXPECT_EQ(c.trapCharge, -12);
        evaded += r.hp == 70;
    }
    EXPECT_GT(evaded, 150);
    EXPECT_LT(evaded, 210);
    // Well over a hundred dodges still give a happiness of 1, because the goal is rewarded only
    // the first time it is met.
    EXPECT_EQ(r.happiness, 1);  // the trap-dodge goal, once
    EXPECT_EQ(r.goalsMet, kGoalTrapDodged);
}

TEST_F(TrapsTest, FlyersAndFloorTraps) {
    struct Case {
        int trap;
        bool fires;
    } cases[] = {
        {kTrapManTrap, false}, {kTrapSpringFloor, false}, {kTrapFloorSpear, false},
        {kTrapMpDrain, false}, {kTrapFreezingStone, true},
    };
    for (const Case& c : cases) {
        // Loading the map again for each case gives an armed trap and a new valkyrie. A charge
        // still at 0 after the trigger then means that the trap ignored the flyer.
        LoadMap({"Q....", ".P..."}, {{'P', On(c.trap, kKindValkyrie)}}, 4, 4);
        gBattleTick = 2;
        TriggerTrap(5, 5, CellAt(5, 5), 1);
        EXPECT_EQ(CellAt(5, 5).trapCharge != 0, c.fires) << c.trap;
    }
    // A land mine set off by a walker blasts the flyer beside it too.
    LoadMap({"Q....", ".P..."}, {{'P', On(kTrapLandMine, kKindValkyrie)}}, 4, 4);
    Actor& v = ActorIn(5, 5);
    gBattleTick = 2;
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    // Alone on the mine, the valkyrie does not set it off. The fighter spawned into the same cell
    // does, and then both lose 30.
    EXPECT_EQ(v.hp, 90);
    Actor* f = SpawnActor(5, 5, kKindFighter, 0);
    ASSERT_TRUE(f);
    f->flags |= kActorHuman;
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(v.hp, 90 - 30);
    EXPECT_EQ(f->hp, 75 - 30);
    EXPECT_EQ(CellAt(5, 5).trapCharge, 80);
    EXPECT_EQ(CheckInvariants(), 0);
    // A wall trap strikes a flyer in front of it.
    LoadMap({"Q####", "#Sv.#", "#####"}, {{'S', WallTrap(kTrapWallSpear)}}, 4, 4);
    Actor& fly = ActorIn(6, 5);
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(fly.hp, 90 - 20);
}

// The hold is renewed by UpdateTraps on each active tick and ends as soon as the victim is out of
// the cell, however much of the 80 ticks is left.
TEST_F(TrapsTest, TheManTrapHoldsItsVictimUntilItLeaves) {
    LoadMap({"Q....", ".P..."}, {{'P', On(kTrapManTrap, kKindFighter)}}, 4, 4);
    DungeonCell& c = CellAt(5, 5);
    Actor& f = ActorIn(5, 5);
    // A speed other than zero is set first, so that the 0 expected after the trigger shows that
    // the trap stopped the fighter.
    f.speed = 2.0f;
    gBattleTick = 2;
    TriggerTrap(5, 5, c, 1);
    EXPECT_EQ(f.hp, 75 - 5);
    EXPECT_EQ(c.trapCharge, -80);
    EXPECT_EQ(f.busy, 1);
    EXPECT_EQ(f.speed, 0.0f);
    for (int t = 0; t < 5; ++t) {
        ++gBattleTick;
        // Cleared before each update, so the 1 read afterwards can only have been set again by
        // UpdateTraps during this tick.
        f.busy = 0;
        UpdateTraps();
        EXPECT_EQ(f.busy, 1);
    }
    EXPECT_EQ(c.trapCharge, -75);
    // The victim gets away: the trap lets go at once.
    RelocateActor(f, f.x + 16.0f, f.y);
    ++gBattleTick;
    UpdateTraps();
    // The charge jumps from -75 to -1 in one tick, where a victim still held would have left it at
    // -74. The next tick starts the recharge at 50.
    EXPECT_EQ(c.trapCharge, -1);
    ++gBattleTick;
    UpdateTraps();
    EXPECT_EQ(c.trapCharge, 50);
}

// The pull takes in the dungeon's own side as well: the zombie at (7, 5) moves right and the queen
// at (12, 7) moves up toward the magnet at (9, 6).
TEST_F(TrapsTest, MagnetPullsEveryoneNearItsCell) {
    LoadMap({
                ".........",
                "...z.....",
                ".....G.f.",
                "........Q",
            },
            {{'G', Trap(kTrapMagnet)}}, 4, 4);
    Actor& z = ActorIn(7, 5);
    Actor& q = Queen();
    const float zx = z.x, qy = q.y;
    gBattleTick = 0;  // 0 + 9 + 6 odd: armed traps wait
    TriggerTrap(9, 6, CellAt(9, 6), 1);
    EXPECT_EQ(CellAt(9, 6).trapCharge, 0);
    gBattleTick = 1;
    TriggerTrap(9, 6, CellAt(9, 6), 1);
    EXPECT_EQ(CellAt(9, 6).trapCharge, -60);
    EXPECT_GT(z.x, zx);  // toward the magnet
    EXPECT_LT(q.y, qy);
    int effects = 0;
    for (int i = 0; i < gProjectileCount; ++i) effects += gProjectiles[i].sprite == 444;
    EXPECT_EQ(effects, 1);  // charge -60 is a multiple of 12
    EXPECT_EQ(CheckInvariants(), 0);
}

TEST_F(TrapsTest, MpDrainAndFreezingStone) {
    LoadMap({"Q....", ".P.k."}, {{'P', On(kTrapMpDrain, kKindWizard)}}, 4, 4);
    Actor& w = ActorIn(5, 5);
    Actor& k = ActorIn(7, 5);
    w.flags |= kActorHuman;
    gBattleTick = 2;
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(w.mp, 0);
    EXPECT_EQ(w.hp, 60 - 1);
    EXPECT_EQ(k.mp, 5);
    EXPECT_EQ(CellAt(5, 5).trapCharge, 70);
    // The stone freezes everyone within 40 pixels with power 1: 50 ticks, 75 in an Ice dungeon.
    for (int type : {0, 2}) {
        // Each pass needs a newly loaded map, since a stone that has already fired would no longer
        // be armed. The zombie on the cell is enough to set it off, so no invader is needed here.
        LoadMap({"Q....", ".F.k.", "....."}, {{'F', On(kTrapFreezingStone, kKindZombie)}}, 4, 4);
        gDungeonType = uint8_t(type);
        gBattleTick = 2;
        TriggerTrap(5, 5, CellAt(5, 5), 1);
        EXPECT_EQ(ActorStatus(ActorIn(5, 5)), kStatusFrozen);
        EXPECT_EQ(ActorIn(5, 5).statusTimer, type == 0 ? 50 : 75);
        EXPECT_EQ(ActorStatus(ActorIn(7, 5)), kStatusFrozen);
        EXPECT_EQ(ActorIn(7, 5).hp, 85);
        EXPECT_EQ(ActorStatus(Queen()), kStatusFrozen);  // everyone in the square around the stone
    }
}

TEST_F(TrapsTest, TakingAPotionChestWhileOthersRemainShowsNothing) {
    LoadMap({"Q...$", ".C..."}, {{'C', On(kTrapChest, kKindFighter)}}, 4, 4);
    Actor& f = ActorIn(5, 5);
    gBattleTick = 2;
    EXPECT_EQ(TriggerTrap(5, 5, CellAt(5, 5), 1), 0);
    EXPECT_EQ(f.potions, 1);
    EXPECT_EQ(f.busy, 8);
    EXPECT_EQ(f.happiness, 1);
    EXPECT_EQ(CellAt(5, 5).trapCharge, -40);
    EXPECT_EQ(Panels(), 0);
    // The '$' cell is the one chest left. A chest stops counting as soon as it is being taken,
    // before its forty ticks are over.
    EXPECT_EQ(CountChests(), 1);
    // Forty ticks later the chest is gone.
    for (int t = 0; t < 40; ++t) {
        ++gBattleTick;
        UpdateTraps();
    }
    // A chest does not recharge. When its charge has run from -40 up to 0, the trap is removed
    // from the cell.
    EXPECT_EQ(CellAt(5, 5).trapKind, 0);
}

TEST_F(TrapsTest, AnItemChestIsAnnouncedAndEquipped) {
    Legend legend{{'C', On(kTrapChest, kKindFighter)}};
    LoadMap({"Q...$", ".C..."}, legend, 4, 4);
    // A chest whose trapParam was left alone gave a potion in the test above. Here the parameter
    // names the item, so potions stay at 0.
    CellAt(5, 5).trapParam = 12;
    Actor& f = ActorIn(5, 5);
    // Has to be in place before the trigger, because the panel is shown and answered inside
    // TriggerTrap.
    AnswerPanels();
    gBattleTick = 2;
    EXPECT_EQ(TriggerTrap(5, 5, CellAt(5, 5), 1), 0);
    EXPECT_EQ(f.item, 12);
    EXPECT_EQ(f.potions, 0);
    EXPECT_EQ(Panels(), 1);
    char expected[256];
    std::snprintf(expected, sizeof expected, gMsgTreasureStolenFormat, ItemName(12, 1, 1));
    EXPECT_STREQ(gTextBuffer, expected);
    EXPECT_EQ(gBattleResult, 0);
    // A taker with a better item keeps it.
    LoadMap({"Q...$", ".C..."}, legend, 4, 4);
    CellAt(5, 5).trapParam = 3;
    EquipItem(ActorIn(5, 5), 20);
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(ActorIn(5, 5).item, 20);
}

TEST_F(TrapsTest, TheLastChestTakenEndsTheBattle) {
    LoadMap({"Q....", ".C..."}, {{'C', On(kTrapChest, kKindFighter)}}, 4, 4);
    // The defeat leads back to the dungeon selection, whose first-visit notice
    // is taken as seen so that only the chest's panels count here.
    struct KeepFlags {
        // Copied when keep is constructed, so keep must be declared before the flag is changed.
        // The destructor restores the value at the end of the test and so keeps the change away
        // from later tests.
        uint32_t flags = gProgressFlags;
        ~KeepFlags() { gProgressFlags = flags; }
    } keep;
    gProgressFlags |= kProgressFirstVisit;
    AnswerPanels();
    gBattleTick = 2;
    // Goes through UpdateTraps instead of TriggerTrap: it finds the fighter on the chest by
    // itself, and its return value of 1 reports that the battle has ended.
    EXPECT_EQ(UpdateTraps(), 1);
    EXPECT_EQ(gBattleResult, 2);
    EXPECT_EQ(Panels(), 2);  // what was taken, then that all is gone
    EXPECT_EQ(ActorIn(5, 5).potions, 1);
}

// Three tries on one chest: a zombie, a fighter still being knocked back and the same fighter at
// rest. Only the last moves the charge from 0 to -40. The second chest, '$', keeps that from
// ending the battle.
TEST_F(TrapsTest, OnlyALiveInvaderNotInFlightTakesAChest) {
    LoadMap({"Q...$", ".C..."}, {{'C', On(kTrapChest, kKindZombie)}}, 4, 4);
    gBattleTick = 2;
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(CellAt(5, 5).trapCharge, 0);
    Actor* f = SpawnActor(5, 5, kKindFighter, 0);
    ASSERT_TRUE(f);
    f->flags |= kActorHuman;
    f->knockDistance = 5;
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(CellAt(5, 5).trapCharge, 0);
    f->knockDistance = 0;
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(CellAt(5, 5).trapCharge, -40);
}

TEST_F(TrapsTest, WallArrowsFireAlongTheirLine) {
    // The trap is at (5, 5) and the fighter at (9, 5), four cells along its line and so within
    // reach. Firing adds one projectile and sets the charge straight to 30.
    LoadMap({"Q######", "#A...f#", "#######"}, {{'A', WallTrap(kTrapWallArrow)}}, 4, 4);
    gBattleTick = 0;
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(CellAt(5, 5).trapCharge, 30);
    ASSERT_EQ(gProjectileCount, 1);
    EXPECT_EQ(gProjectiles[0].flags, kProjMoves | kProjHits | kProjStops);
    // Five cells of reach: an invader six cells away is not seen.
    LoadMap({"Q#######", "#A.....f", "########"}, {{'A', WallTrap(kTrapWallArrow)}}, 4, 4);
    TriggerTrap(5, 5, CellAt(5, 5), 1);
    EXPECT_EQ(CellAt(5, 5).trapCharge, 0);
}

TEST_F(TrapsTest, CorpsesRiseOnOddTicks) {
    LoadMap({"Q..", "..."}, {}, 4, 4);
    CellAt(5, 5).corpseCount = 1;
    CellAt(5, 5).corpseTimer = 3;
    for (int t = 1; t <= 5; ++t) {
        // The tick is set directly, so the parity is known. Ticks 2 and 4 leave the timer alone,
        // and 3 needs the three odd ticks to run out.
        gBattleTick = t;
        UpdateTraps();
    }
    // Ticks 1, 3 and 5 count down: the zombie rises on tick 5.
    EXPECT_EQ(CellAt(5, 5).corpseCount, 0);
    EXPECT_EQ(CellAt(5, 5).occupantCount, 1);
    EXPECT_EQ(ActorIn(5, 5).kind, kKindZombie);
}

// The frame is worked out from the cell's kind, direction and charge alone, so no map is loaded.
// Kind 5 facing 6, for example, shows 36 when armed, 39 at charge -12 and 36 again at -3.
TEST_F(TrapsTest, SpriteFrames) {
    struct Case {
        int kind, dir, charge, frame;
    } cases[] = {
        {3, 4, 0, 14},  {3, 4, -5, 14},  {4, 2, 0, 21},  {4, 2, -3, 17},  {5, 6, 0, 36},
        {5, 6, -12, 39}, {5, 6, -3, 36}, {6, 0, -6, 41}, {7, 0, 0, 56},   {8, 0, -30, 57},
        {9, 0, 0, 58},  {9, 0, -1, 59},  {10, 2, -12, 67}, {11, 0, -12, 79}, {11, 0, -1, 76},
        {12, 0, 0, 80}, {13, 0, 5, 81},  {14, 0, 0, 83}, {14, 0, -40, 85}, {15, 0, 0, 86},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DungeonCell cell{};
        cell.trapKind = uint8_t(c.kind);
        cell.trapDirection = uint8_t(c.dir);
        cell.trapCharge = int8_t(c.charge);
        EXPECT_EQ(TrapSpriteFrame(cell), c.frame) << c.kind << " " << c.dir << " " << c.charge;
    }
}

TEST_F(TrapsTest, CountsNamesAndVisibleRows) {
    LoadMap({"Q.$.", "...."}, {}, 0, 1);
    SetCellTrap(CellAt(3, 2), kTrapLandMine, 0);
    SetCellTrap(CellAt(1, 2), kTrapChest, 0);
    CellAt(1, 2).trapCharge = -5;  // being taken
    SetCellTrap(CellAt(5, 0), kTrapChest, 0);  // before cell 57: never counted
    // Three chests exist, but only the '$' at (2, 1) counts: one is being taken and the other lies
    // before cell 57. The count of placed traps leaves chests out, so the land mine alone makes 1.
    EXPECT_EQ(CountChests(), 1);
    EXPECT_EQ(CountPlacedTraps(), 1);
    EXPECT_STREQ(TrapName(13), "地雷");
    EXPECT_STREQ(TrapName(2), "");
    gScrollY = 160;  // rows 9 to 41 are on screen
    // The first argument is the row and the second the sound. Rows 8 and 42 lie just outside the
    // view, so their calls return 0 and only sounds 3 and 4 reach the log.
    EXPECT_EQ(PlaySeIfVisible(8, 3), 0);
    EXPECT_EQ(PlaySeIfVisible(9, 3), 1);
    EXPECT_EQ(PlaySeIfVisible(41, 4), 1);
    EXPECT_EQ(PlaySeIfVisible(42, 5), 0);
    EXPECT_EQ(uitest::PlayedSounds(), (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace dtest

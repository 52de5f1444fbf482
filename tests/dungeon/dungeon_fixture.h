// Dungeon fixtures: small ASCII maps loaded into the grid, a seeded map
// generator, a simulated battle tick, and the invariants checked after every
// tick. Built on the widget tests' headless machine, so bank sounds are
// recorded and modal panels can be answered.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/combat.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/items.h"
#include "dungeon/pathfinding.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "dungeon/traps.h"
#include "engine/base/random.h"
#include "tests/support/maze.h"
#include "tests/ui/ui_fixture.h"

namespace dtest {

// What one map character stands for.
struct Spec {
    enum Terrain { kRock, kFloor, kWall, kEntrance, kWallFace } terrain = kFloor;
    int trap = 0;
    int dir = -1;   // -1: a wall trap faces its first open neighbour (up, right, down, left)
    int param = 0;  // a chest's item
    int kind = 0;   // an actor standing in the cell
};
inline Spec Floor() { return Spec{}; }
inline Spec Wall() { return Spec{Spec::kWall}; }
inline Spec Trap(int kind, int dir = -1, Spec::Terrain t = Spec::kFloor) { return Spec{t, kind, dir, 0, 0}; }
inline Spec WallTrap(int kind, int dir = -1) { return Trap(kind, dir, Spec::kWall); }
inline Spec Chest(int item = 0) { return Spec{Spec::kFloor, kTrapChest, 0, item, 0}; }
inline Spec Standing(int kind) { return Spec{Spec::kFloor, 0, -1, 0, kind}; }

using Legend = std::map<char, Spec>;

// '#' wall, ' ' rock, '.' floor, 'E' entrance (column of rows 0..2, map row 0
// must be grid row 0), '$' heal-potion chest, 'Q' the queen, 'z' zombie,
// 'g' golem, 'b' bat, 'f' Fighter, 'k' Knight, 'r' Rogue, 'v' Valkyrie.
inline Legend DefaultLegend() {
    return {{'#', Wall()},
            {' ', Spec{Spec::kRock}},
            {'.', Floor()},
            {'E', Spec{Spec::kEntrance}},
            {'$', Chest()},
            {'Q', Standing(kKindQueen)},
            {'z', Standing(kKindZombie)},
            {'g', Standing(kKindGolem)},
            {'b', Standing(kKindBat)},
            {'f', Standing(kKindFighter)},
            {'k', Standing(kKindKnight)},
            {'r', Standing(kKindRogue)},
            {'v', Standing(kKindValkyrie)}};
}

// Every dungeon global back to its start value.
inline void ResetDungeonState() {
    std::memset(&gDungeonGrid, 0, sizeof gDungeonGrid);
    std::memset(gActorTable, 0, sizeof *gActorTable);
    std::memset(&gSavedQueen, 0, sizeof gSavedQueen);
    std::memset(&gHumanBlock, 0, sizeof gHumanBlock);
    RecountActors();
    gActorEnd = 2;
    ClearProjectiles();
    gGhost = 0;
    gMoneyFlash = 0;
    gBattleTick = 0;
    gBattleResult = 0;
    gBattleRunning = 0;
    gQueenForm = 0;
    gExtraQueenForms = 0;
    gArrivalIndex = 0;
    gDungeonType = 0;
    gPlayKind = 0;
    gScrollX = gScrollY = 0;
    gCursorX = gCursorY = 0;
    gFloodState = FloodState{};
}

// Places a queen record at index 1 in cell (x, y).
inline Actor& PlaceQueen(int x, int y) {
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
    Actor& q = Queen();
    q.x = float(16 * x + 8);
    q.y = float(16 * y + 8);
    q.direction = 4;
    EXPECT_EQ(EnterCell(q, CellAt(x, y)), 1);
    return q;
}

inline int WallTrapDirection(int x, int y) {
    static const int kDirs[4] = {0, 2, 4, 6};
    for (int d : kDirs) {
        const int nx = x + gDirDx[d], ny = y + gDirDy[d];
        if (!IsOutOfGrid(nx, ny) && IsFloorCell(CellAt(nx, ny))) return d;
    }
    return 0;
}

// Loads rows of the map with their top-left corner at grid cell (ox, oy); the
// rest of the grid is rock. The queen comes first (index 1), then the other
// actors in map order (row by row).
inline void LoadMap(const std::vector<std::string>& rows, const Legend& extra = {}, int ox = 0, int oy = 0) {
    ResetDungeonState();
    Legend legend = DefaultLegend();
    for (const auto& [c, s] : extra) legend[c] = s;
    for (DungeonCell& c : gDungeonGrid.cells) MakeRock(c);
    struct Pending {
        int x, y;
        Spec spec;
    };
    std::vector<Pending> cells;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t col = 0; col < rows[r].size(); ++col) {
            const auto it = legend.find(rows[r][col]);
            if (it == legend.end()) {
                ADD_FAILURE() << "no legend for '" << rows[r][col] << "'";
                continue;
            }
            const int x = ox + int(col), y = oy + int(r);
            DungeonCell& c = CellAt(x, y);
            switch (it->second.terrain) {
            case Spec::kRock: MakeRock(c); break;
            case Spec::kFloor: DigCell(c); break;
            case Spec::kWall: MakeWall(c); break;
            case Spec::kWallFace: MakeWallFace(c); break;
            case Spec::kEntrance:
                if (y == 0) PlaceEntrance(x);
                break;
            }
            cells.push_back({x, y, it->second});
        }
    for (const Pending& p : cells) {
        DungeonCell& c = CellAt(p.x, p.y);
        if (p.spec.trap) {
            SetCellTrap(c, p.spec.trap, p.spec.dir >= 0 ? p.spec.dir : WallTrapDirection(p.x, p.y));
            c.trapParam = uint8_t(p.spec.param);
        }
    }
    for (const Pending& p : cells)
        if (p.spec.kind == kKindQueen) PlaceQueen(p.x, p.y);
    for (const Pending& p : cells) {
        if (p.spec.kind != 0 && p.spec.kind != kKindQueen) {
            Actor* a = SpawnActor(p.x, p.y, p.spec.kind, 0);
            EXPECT_NE(a, nullptr);
            if (a && IsHumanKind(p.spec.kind)) a->flags |= kActorHuman;
            if (a) a->direction = 4;
        }
    }
    UpdateOpenSides();
    ClearReachMarks();
}

// The actor standing in cell (x, y), slot 0 or 1.
inline Actor& ActorIn(int x, int y, int slot = 0) { return ActorAt(CellAt(x, y).occupants[slot]); }

// A test-side generator (it leaves the game's own random sequence alone).
class MapRandom {
public:
    explicit MapRandom(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }

private:
    uint32_t state_;
};

// A maze over the whole grid: corridors of odd cells joined by a
// depth-first walk, inside the frame, one entrance at column 9.
inline void GenerateMaze(uint32_t seed) {
    ResetDungeonState();
    for (DungeonCell& c : gDungeonGrid.cells) MakeRock(c);
    MapRandom rnd(seed);
    CarveMazeCorridors([&](int n) { return rnd.Below(n); });
    PlaceEntrance(9);
    BuildDungeonFrame();
    TidyWalls();
    UpdateOpenSides();
    ClearReachMarks();
}

// Rooms and corridors with traps, chests and actors of both sides.
inline void GenerateBattlefield(uint32_t seed, int monsters, int humans) {
    GenerateMaze(seed);
    MapRandom rnd(seed ^ 0x9E3779B9u);
    for (int room = 0; room < 12; ++room) {
        const int cx = 3 + rnd.Below(50), cy = 5 + rnd.Below(55);
        DigRoom(cx, cy, 3 + rnd.Below(6), 3 + rnd.Below(6));
    }
    BuildDungeonFrame();
    TidyWalls();
    std::vector<int> floors;
    for (int i = 0; i < kGridCells; ++i)
        if (IsFloorCell(CellAt(i)) && i / kGridWidth >= 4) floors.push_back(i);
    static const int kFloorTraps[] = {kTrapManTrap,  kTrapSpringFloor, kTrapFloorSpear, kTrapMpDrain,
                                      kTrapLandMine, kTrapFreezingStone, kTrapMagnet, kTrapFlamethrower};
    for (int t = 0; t < 40; ++t) {
        DungeonCell& c = CellAt(floors[size_t(rnd.Below(int(floors.size())))]);
        if (c.trapKind == 0) SetCellTrap(c, kFloorTraps[rnd.Below(8)], 0);
    }
    for (int t = 0; t < 30; ++t) {
        const int i = floors[size_t(rnd.Below(int(floors.size())))];
        const int x = i % kGridWidth, y = i / kGridWidth;
        const int d = 2 * rnd.Below(4);
        const int wx = x - gDirDx[d], wy = y - gDirDy[d];
        if (IsWallCell(CellAt(wx, wy)) && CellAt(wx, wy).trapKind == 0)
            SetCellTrap(CellAt(wx, wy), kTrapWallArrow + rnd.Below(4), d);
    }
    for (int t = 0; t < 6; ++t) {
        DungeonCell& c = CellAt(floors[size_t(rnd.Below(int(floors.size())))]);
        if (c.trapKind == 0) {
            SetCellTrap(c, kTrapChest, 0);
            c.trapParam = uint8_t(rnd.Below(3) == 0 ? 0 : 1 + rnd.Below(27));
        }
    }
    const int queenCell = floors[size_t(rnd.Below(int(floors.size())))];
    PlaceQueen(queenCell % kGridWidth, queenCell / kGridWidth);
    for (int n = 0; n < monsters + humans; ++n) {
        const int i = floors[size_t(rnd.Below(int(floors.size())))];
        const int kind = n < monsters ? 2 + rnd.Below(7) : 12 + rnd.Below(14);
        if (Actor* a = SpawnActor(i % kGridWidth, i / kGridWidth, kind, 0)) {
            if (IsHumanKind(kind)) a->flags |= kActorHuman;
            EquipItem(*a, rnd.Below(4) == 0 ? rnd.Below(28) : 0);
        }
    }
    UpdateOpenSides();
    ClearReachMarks();
}

// Checks what must hold after every tick; returns the number of failures.
inline int CheckInvariants() {
    int failures = 0;
    auto fail = [&failures](const std::string& what) {
        ADD_FAILURE() << what;
        ++failures;
    };
    std::vector<int> seen(kActorCapacity, 0);
    for (int i = 0; i < kGridCells; ++i) {
        const DungeonCell& c = CellAt(i);
        int slots = 0;
        for (uint16_t o : c.occupants) {
            if (o == 0) continue;
            ++slots;
            if (o >= kActorCapacity || ActorAt(o).index != o) {
                fail("cell " + std::to_string(i) + " holds free record " + std::to_string(o));
                continue;
            }
            ++seen[o];
            if (CellIndexOfActor(ActorAt(o)) != i)
                fail("actor " + std::to_string(o) + " recorded in cell " + std::to_string(i) + " stands in " +
                     std::to_string(CellIndexOfActor(ActorAt(o))));
        }
        if (slots != c.occupantCount)
            fail("cell " + std::to_string(i) + " count " + std::to_string(c.occupantCount) + " for " +
                 std::to_string(slots) + " occupants");
    }
    int monsters = 0, humans = 0, end = 1;
    for (int i = 1; i < kActorCapacity; ++i) {
        const Actor& a = ActorAt(i);
        if (a.index == 0) continue;
        end = i + 1;
        if (IsMonsterKind(a.kind)) ++monsters;
        if (IsHumanKind(a.kind)) ++humans;
        if (a.hp > a.maxHp) fail("actor " + std::to_string(i) + " HP above max HP");
        if (seen[i] > 1) fail("actor " + std::to_string(i) + " recorded in " + std::to_string(seen[i]) + " cells");
        if (a.hp > 0 && !(a.flags & kActorOnSurface) && seen[i] != 1)
            fail("live actor " + std::to_string(i) + " not recorded in its cell");
    }
    if (monsters != gMonsterCount) fail("monster count " + std::to_string(gMonsterCount) + " != " + std::to_string(monsters));
    if (humans != gHumanCount) fail("human count " + std::to_string(gHumanCount) + " != " + std::to_string(humans));
    if (gActorEnd < end) fail("a record in use lies at or past gActorEnd");
    return failures;
}

// One battle tick of the rules built here: the clock, projectiles, every
// actor's state (or its knock-back), an optional action per acting actor,
// and the traps. The invariants are checked afterwards.
template <class Act>
int SimulateTick(Act act) {
    ++gBattleTick;
    UpdateProjectiles();
    Actor& q = Queen();
    if (q.index != 0) {
        if (q.knockDistance != 0)
            KnockBackStep(q);
        else if (UpdateActorState(q) == 0)
            act(q);
    }
    for (int i = 2; i < gActorEnd; ++i) {
        Actor& a = ActorAt(i);
        if (a.index == 0 || (a.flags & kActorOnSurface)) continue;
        if (a.knockDistance != 0)
            KnockBackStep(a);
        else if (UpdateActorState(a) == 0 && a.index != 0)
            act(a);
        if (gBattleResult != 0) break;
    }
    const int r = UpdateTraps();
    EXPECT_EQ(CheckInvariants(), 0) << "after tick " << gBattleTick;
    return r;
}
inline int SimulateTick() {
    return SimulateTick([](Actor&) {});
}

// The fixture: a headless machine with recorded sounds and a fresh dungeon.
class DungeonTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        ResetDungeonState();
        BuildTrigTables();
        SeedRandom(1);
        headless::ClearAudioLog();
    }
    void TearDown() override {
        ResetDungeonState();
        uitest::UiTest::TearDown();
    }
};

}  // namespace dtest

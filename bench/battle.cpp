// Battle speed, headless: ticks per second of a battle of 128 invaders (the
// fourteen classes in turn, each on its class's default program) and 60
// monsters (kinds 2..8, built-in programs) in a 56 x 64 dungeon of rooms and
// pillars, against real time at 20 ticks per second; the worst tick in ms
// against the 50 ms frame. Each iteration runs the same 200 ticks from the
// same start, so every run measures the same battle.
//
// The worst turn: 200 invaders whose programs each run up to the budget's
// 1,000 statements, nearly all of them one costly MQ command (a loop over as
// many copies of it as the program slot holds), in one tick; in ms per tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "engine/base/random.h"
#include "engine/play_state.h"
#include "platform/headless/headless.h"
#include "script/calculator.h"

namespace {

constexpr int kTicks = 200;

// Dungeon layouts: rooms of 5 x 5 cells on a grid of 9 joined by corridors
// one cell wide, either as a tree (a corridor along the top row of rooms,
// each column of rooms hanging from it: no way round) or as a grid of loops
// (every room joined to its four neighbours); or one open field of floor with
// a pillar every fourth cell. Four entrances, six chests.
enum Layout { kTree = 0, kLoops = 1, kOpen = 2 };

void BuildDungeon(Layout layout) {
    for (int32_t i = 0; i < kGridCells; ++i) MakeRock(CellAt(i));
    for (int y = 3; y < 62; ++y)
        for (int x = 1; x < 55; ++x) {
            const int rx = (x - 1) % 9, ry = (y - 3) % 9;
            const bool room = rx < 5 && ry < 5;
            const bool across = ry == 2 && x < 50 && (layout == kLoops || y == 5);
            const bool down = rx == 2 && y < 57;
            const bool floor = layout == kOpen ? !(x % 4 == 0 && y % 4 == 0) : room || across || down;
            if (floor) DigCell(CellAt(x, y));
        }
    for (int x : {3, 12, 21, 30}) PlaceEntrance(x);
    TidyWalls();
    for (int i = 0; i < 6; ++i) {
        DungeonCell& c = CellAt(2 + 9 * i, 49 + (i % 2) * 9);
        if (IsFloorCell(c)) c.trapKind = 14;
    }
    UpdateOpenSides();
}

// A floor cell at or after (x, y) in reading order.
void FloorCellFrom(int32_t* x, int32_t* y) {
    for (int32_t i = CellIndex(*x, *y); i < kGridCells; ++i)
        if (IsFloorCell(CellAt(i)) && CellAt(i).occupantCount < 2) {
            *x = i % kGridWidth;
            *y = i / kGridWidth;
            return;
        }
}

struct Snapshot {
    std::unique_ptr<DungeonGrid> grid = std::make_unique<DungeonGrid>();
    std::unique_ptr<ActorTable> actors = std::make_unique<ActorTable>();
    std::unique_ptr<HumanBlock> humans = std::make_unique<HumanBlock>();
    int32_t actorEnd = 0, monsterCount = 0, humanCount = 0;

    void Take() {
        *grid = gDungeonGrid;
        *actors = *gActorTable;
        *humans = gHumanBlock;
        actorEnd = gActorEnd;
        monsterCount = gMonsterCount;
        humanCount = gHumanCount;
    }
    // Back to the start of the battle: the same grid, actors and programs,
    // the engine reset and the same seed.
    void Restore() const {
        gDungeonGrid = *grid;
        *gActorTable = *actors;
        gHumanBlock = *humans;
        gActorEnd = actorEnd;
        gMonsterCount = monsterCount;
        gHumanCount = humanCount;
        ClearProjectiles();
        PrepareBattleState();
        gGhost = 0;
        gZombieStock = 0;
        StartBattleWithSeed(3);
        gArrivalIndex = uint16_t(gHumanBlock.count);  // everyone is in already
        gArrivalCountdown = kNoArrivalLeft;
        gHumansLeft = 0;
    }
};

void NewDungeon(Layout layout, uint32_t seed) {
    headless::Reset();
    BuildTrigTables();
    gPlayKind = kPlayDownloaded;
    std::memset(&gHumanBlock, 0, sizeof gHumanBlock);
    SeedRandom(seed);
    BuildDungeon(layout);
    ClearActors();
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
    int32_t x = 27, y = 57;
    FloorCellFrom(&x, &y);
    Queen().x = float(16 * x + 8);
    Queen().y = float(16 * y + 8);
    EnterCellAtPosition(Queen());
    gHumanBlock.timeLimit = 12000;
}

// An invader of the kind in a floor cell near (x, y), on program slot `slot`.
void PlaceInvader(int32_t kind, int32_t slot, int32_t x, int32_t y) {
    FloorCellFrom(&x, &y);
    const int32_t index = CreateActor(kind, 0, slot, 5);
    ActorAt(index).flags |= kActorHuman;
    SpawnActor(x, y, kind, index);
}

const Snapshot& DefaultBattle(Layout layout) {
    static Snapshot* made[3] = {nullptr, nullptr, nullptr};
    if (made[layout]) return *made[layout];
    NewDungeon(layout, 11);
    for (int i = 0; i < 60; ++i) {
        int32_t x = 3 + (i * 7) % 50, y = 30 + (i * 5) % 28;
        FloorCellFrom(&x, &y);
        SpawnActor(x, y, kKindZombie + i % 7, 0);
    }
    for (int i = 0; i < 128; ++i) {
        const int kind = kKindFirstHuman + i % 14;
        const int slot = i < 127 ? i + 1 : 0;
        WaveEntry& row = gHumanBlock.rows[i];
        row.kind = uint8_t(kind);
        row.level = 5;
        row.wait = 1;
        row.scriptSlot = uint8_t(slot);
        CopyDefaultScript(kind, gHumanBlock.scripts[slot].text);
        PlaceInvader(kind, slot, 2 + (i * 11) % 52, 4 + (i * 3) % 24);
    }
    gHumanBlock.count = 128;
    made[layout] = new Snapshot;
    made[layout]->Take();
    return *made[layout];
}

void BM_BattleTicks(benchmark::State& state) {
    const Snapshot& s = DefaultBattle(Layout(state.range(0)));
    double worst = 0;
    long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Restore();
        state.ResumeTiming();
        for (int t = 0; t < kTicks && gBattleResult == 0; ++t) {
            const auto a = std::chrono::steady_clock::now();
            SteerQueen();
            BattleTick();
            const auto b = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(b - a).count());
            ++ticks;
        }
    }
    state.SetItemsProcessed(ticks);
    state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(double(ticks) / 20.0, benchmark::Counter::kIsRate);
    state.counters["worst_tick_ms"] = worst;
    state.counters["actors_left"] = double(gMonsterCount + gHumanCount);
    // Where the battle ended, so that two builds can be seen to agree: a hash
    // of the grid (reach marks left out), the actor table and the engine's memory.
    uint32_t h = 2166136261u;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
    };
    for (const DungeonCell& c : gDungeonGrid.cells) {
        DungeonCell k = c;
        k.reach = 0;
        mix(&k, sizeof k);
    }
    mix(gActorTable, sizeof *gActorTable);
    mix(gGameEngine.memory, sizeof gGameEngine.memory);
    state.counters["end_hash"] = double(h);
}
// The layouts: 0 tree, 1 loops, 2 open field.
BENCHMARK(BM_BattleTicks)->Arg(kTree)->Arg(kLoops)->Arg(kOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One tick of 200 invaders, each completing (nearly) the 1,000 statements of
// its budget, nearly all of them one MQ command: a counted loop over as many
// copies of the command as the program slot holds, then "RS;", so that no
// program overruns the budget and is switched off for the actors after it.
void BM_WorstTurn(benchmark::State& state, const char* prefix, const char* command) {
    NewDungeon(Layout(state.range(0)), 5);
    for (int i = 0; i < 40; ++i) {
        int32_t x = 3 + (i * 7) % 50, y = 40 + (i * 5) % 20;
        FloorCellFrom(&x, &y);
        SpawnActor(x, y, kKindGolem, 0);
    }
    const size_t room = size_t(kScriptSlotBytes) - 1 - std::strlen(prefix) - 40;
    // The budget left after the prefix's statement and "z9=N" and "[".
    const int32_t budget = 1000 - (*prefix ? 1 : 0) - 2;
    int32_t copies = int32_t(room / std::strlen(command));
    if (copies > budget - 2) copies = budget - 2;
    const int32_t passes = budget / (copies + 2);
    std::string program = std::string(prefix) + "z9=" + std::to_string(passes) + "[";
    for (int32_t i = 0; i < copies; ++i) program += command;
    program += "z9-1 z9]RS;";
    std::snprintf(gHumanBlock.scripts[1].text, kScriptSlotBytes, "%s", program.c_str());
    for (int i = 0; i < 200; ++i) PlaceInvader(kKindNinja, 1, 2 + (i * 11) % 52, 4 + (i * 3) % 30);
    gHumanBlock.count = 0;
    Snapshot s;
    s.Take();
    double worst = 0;
    long statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Restore();
        gArrivalIndex = 0;
        const size_t boxes = headless::Boxes().size();
        state.ResumeTiming();
        const auto a = std::chrono::steady_clock::now();
        BattleTick();
        const auto b = std::chrono::steady_clock::now();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(b - a).count());
        statements += gGameEngine.statementCounter;
        if (headless::Boxes().size() != boxes) {
            state.SkipWithError(("a program was stopped: " + headless::Boxes().back().text).c_str());
            break;
        }
    }
    state.counters["worst_tick_ms"] = worst;
    state.counters["statements_per_turn"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
#define WORST(name, prefix, command) \
    BENCHMARK_CAPTURE(BM_WorstTurn, name, prefix, command)->Arg(kTree)->Arg(kLoops)->Unit(benchmark::kMillisecond)->Iterations(2)
WORST(chest_path_AQ, "", "AQ;");
WORST(enemy_path_AQE, "", "AQE;");
WORST(path_test_AM, "AR2;", "AM;");
WORST(enemy_list_MEA, "", "MEA;");
WORST(nearest_enemy_AE, "", "AE;");
WORST(calculator_CC, "", "a=CC((1+2)*3-4/5%6<7==8!=9||1&&0);");

}  // namespace

BENCHMARK_MAIN();

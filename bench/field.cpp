// The field renderer on one core, in frames per second: a full battle with
// every cell of the 56 x 64 grid floor or wall (walls on a lattice, so the
// depth list holds a wall in most cells), wall traps and floor traps
// including animated land mines and freezing stones, corpses, 200 actors of
// both sides with gauges, tints, poses and status marks, and the projectile
// pool's shots and effects drawn over it. A plain memcpy of the frame in the
// same run is the anchor to compare with; the goal is 1,000 frames a second.
// The sheets are the default data set's when the build made it (the counter
// "data_set" is 1), else sheets of made-up figures of the same sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/field_renderer.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "dungeon/traps.h"
#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "engine/base/random.h"
#include "engine/play_state.h"
#include "engine/resources.h"
#include "graphics/color.h"
#include "graphics/sheet.h"
#include "graphics/surface.h"
#include "graphics/v12_writer.h"
#include "ui/text_colors.h"

namespace {

uint8_t* Block(const std::vector<uint8_t>& bytes) {
    uint8_t* p = static_cast<uint8_t*>(MemAlloc(bytes.size() + 4));
    memcpy(p, bytes.data(), bytes.size());
    return p;
}

// count cells of w x h, filled where `inside` says so with varied colours.
template <class Inside>
void AttachSheet(CV12HF& sheet, std::mt19937& rng, int count, int w, int h, Inside inside) {
    std::vector<IndexedCell> cells;
    for (int i = 0; i < count; ++i) {
        IndexedCell c;
        c.width = w;
        c.height = h;
        c.index.assign(size_t(w) * size_t(h), -1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inside(i, x, y)) c.index[size_t(y) * size_t(w) + size_t(x)] = int16_t(1 + rng() % 255);
        cells.push_back(c);
    }
    V12Palette p;
    for (auto& v : p) v = uint8_t(rng());
    std::vector<uint8_t> bytes;
    WriteV12({p}, cells, &bytes);
    sheet.AttachAndConvert(Block(bytes), uint32_t(bytes.size()));
}

bool Figure(int w, int h, int x, int y) {
    const int dx = 2 * x - w, dy = 2 * y - h;
    return dx * dx * h * h + dy * dy * w * w < w * w * h * h;
}

// The default data set's dungeon, trap, character, main and effect sheets.
bool LoadDataSet() {
    CopyString(gExeDir, MORVANE_BINARY_DIR "/");
    if (!CWinFile::Exists(DataPath("dataf.le7"))) return false;
    if (OpenDataArchive(kDataArchive, true) != 0) return false;
    const bool ok = LoadDataSheet("DATAF\\DG01.V12", &gDungeonSheet) == 0 &&
                    LoadDataSheet("DATAF\\trap.v12", &gTrapSheet) == 0 &&
                    LoadDataSheet("DATAF\\chr.v12", &gChrSheet) == 0 &&
                    LoadDataSheet("DATAF\\main.v12", &gMainSheet) == 0 &&
                    LoadDataSheet("DATAF\\effect.v12", &gEffectSheet) == 0;
    CloseDataArchive();
    return ok;
}

// Sheets of made-up figures of the data set's sizes: 16 x 16 floors and
// faces, 16 x 20 wall tops, a 32 x 16 entrance, traps of 48 x 48 with their
// object in the middle, characters 24 x 32, main and effect cells.
void MakeSheets(std::mt19937& rng) {
    std::vector<IndexedCell> tiles;
    for (int i = 0; i < 11; ++i) {
        IndexedCell c;
        c.width = i == 10 ? 32 : 16;
        c.height = i >= 4 && i <= 6 ? 20 : 16;
        c.index.assign(size_t(c.width) * size_t(c.height), 0);
        for (auto& v : c.index) v = int16_t(1 + rng() % 255);
        tiles.push_back(c);
    }
    V12Palette p;
    for (auto& v : p) v = uint8_t(rng());
    std::vector<uint8_t> bytes;
    WriteV12({p}, tiles, &bytes);
    gDungeonSheet.AttachAndConvert(Block(bytes), uint32_t(bytes.size()));
    AttachSheet(gTrapSheet, rng, 90, 48, 48, [](int, int x, int y) { return x >= 12 && x < 36 && y >= 10 && y < 34; });
    AttachSheet(gChrSheet, rng, 12 * 29, 24, 32, [](int, int x, int y) { return Figure(24, 32, x, y); });
    AttachSheet(gMainSheet, rng, 130, 24, 24, [](int, int x, int y) { return Figure(24, 24, x, y); });
    AttachSheet(gEffectSheet, rng, 460, 32, 32, [](int, int x, int y) { return Figure(32, 32, x, y); });
}

struct Battle {
    CDibSurface frame;
    SurfaceView view;
    std::vector<uint16_t> copy;
    bool dataSet = false;

    Battle() {
        std::mt19937 rng(2026);
        frame.Create(960, 540);
        frame.GetView(view);
        copy.resize(960 * 540);
        gFieldClip.x = 32;
        gFieldClip.y = 60;
        gFieldClip.width = 896;
        gFieldClip.height = 480;
        BuildFadeTables();
        BuildBlendTable(&gTintRed, 246, 32, 18, 0.4f);
        BuildBlendTable(&gTintBlue, 32, 48, 255, 0.4f);
        BuildTrigTables();
        gFieldSortList.Alloc(kFieldSortCapacity);

        dataSet = LoadDataSet();
        if (!dataSet) MakeSheets(rng);

        // Floor everywhere inside the frame, a wall line on every third row
        // with gaps, and pillars on every other cell of the row under it.
        for (int32_t i = 0; i < kGridCells; ++i) MakeRock(CellAt(i));
        for (int y = 3; y < 63; ++y)
            for (int x = 1; x < 55; ++x) DigCell(CellAt(x, y));
        for (int y = 4; y < 63; ++y)
            for (int x = 1; x < 55; ++x)
                if ((y % 3 == 1 && x % 5 != 0) || (x % 2 == 0 && y % 3 == 2)) MakeWall(CellAt(x, y));
        for (int x : {4, 12, 20}) PlaceEntrance(x);
        BuildDungeonFrame();
        for (int32_t i = 0; i < kGridCells; ++i) {
            DungeonCell& c = CellAt(i);
            if (c.ground == 0 && c.block == 0) MakeWallFace(c);  // no cell left empty
        }
        std::vector<int32_t> floors, walls;
        for (int32_t i = 56 * 4; i < kGridCells - 56; ++i)
            (IsFloorCell(CellAt(i)) ? floors : walls).push_back(i);
        static const uint8_t kFloorTraps[] = {kTrapManTrap, kTrapSpringFloor, kTrapFloorSpear, kTrapLandMine,
                                               kTrapFreezingStone, kTrapChest, kTrapMpDrain};
        for (int t = 0; t < 400; ++t) {
            DungeonCell& c = CellAt(floors[rng() % floors.size()]);
            SetCellTrap(c, kFloorTraps[rng() % 7], 2 * int(rng() % 4));
            c.trapCharge = int8_t(rng() % 3 == 0 ? 10 : 0);
        }
        for (int t = 0; t < 300; ++t)
            SetCellTrap(CellAt(walls[rng() % walls.size()]), kTrapWallArrow + int(rng() % 4), 4);
        for (int t = 0; t < 60; ++t) CellAt(floors[rng() % floors.size()]).corpseCount = 1;

        // The queen and 199 others around her, on the rows on screen.
        CreateActor(kKindQueen, kQueenIndex, 0, 1);
        Actor& q = Queen();
        q.x = 16 * 28 + 8;
        q.y = 16 * 20 + 8;
        EnterCell(q, CellAt(28, 20));
        gScrollY = 16 * 20 - 240;
        for (int n = 0; n < 199; ++n) {
            const int32_t cell = floors[rng() % floors.size()];
            const int x = cell % kGridWidth, y = 5 + int(rng() % 30) + gScrollY / 16;
            const int kind = n % 2 ? 12 + int(rng() % 14) : 2 + int(rng() % 7);
            Actor* a = IsFloorCell(CellAt(x, y)) ? SpawnActor(x, y, kind, 0) : nullptr;
            if (!a) {
                --n;
                continue;
            }
            if (kind >= 12) a->flags |= kActorHuman;
            a->hp = int16_t(a->maxHp * (1 + int(rng() % 4)) / 4);
            a->happiness = uint8_t(rng() % 3);
            if (rng() % 5 == 0) a->flags |= 0x0020;  // the glow after a cast
            if (rng() % 7 == 0) SetActorStatus(*a, 1 + int(rng() % 3));
            a->statusTimer = uint8_t(rng() % 20);
            a->flash = uint8_t(rng() % 6 == 0 ? 2 : 0);
            a->meleeTicks = uint8_t(rng() % 8 == 0 ? 3 : 0);
        }
        // Shots and effects in flight over the field.
        ClearProjectiles();
        for (int n = 0; n < 120; ++n) {
            const int x = 40 + int(rng() % 840), y = gScrollY + 20 + int(rng() % 440);
            SpawnSprite(float(x), float(y), 384 + int(rng() % 60), int(rng() % 2), 30 + int(rng() % 30));
        }
        gBattleRunning = 1;
        gEditorFlags = 0x2;
        gCursorX = -1;
    }

    void Draw() {
        DrawField(view);
        DrawProjectiles(view);
    }
};

Battle& TheBattle() {
    static Battle battle;
    return battle;
}

void BM_FieldFullBattle(benchmark::State& state) {
    Battle& b = TheBattle();
    bool hit, cast;
    const int32_t records = BuildFieldDepthList(&hit, &cast);
    if (records < 1400) {
        state.SkipWithError("the field holds too few depth records to be a full battle");
        return;
    }
    b.frame.Clear();
    const std::vector<uint16_t> blank(b.frame.pixels, b.frame.pixels + 960 * 540);
    b.Draw();
    if (memcmp(blank.data(), b.frame.pixels, blank.size() * 2) == 0) {
        state.SkipWithError("the field draws nothing");
        return;
    }
    // The frame drawn, so that two builds can be seen to draw the same pixels.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < blank.size(); ++i) h = (h ^ b.frame.pixels[i]) * 16777619u;
    state.counters["frame_hash"] = double(h);
    for (auto _ : state) {
        b.Draw();
        benchmark::DoNotOptimize(b.frame.pixels);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["records"] = double(records);
    state.counters["data_set"] = b.dataSet ? 1 : 0;
}
BENCHMARK(BM_FieldFullBattle)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
    Battle& b = TheBattle();
    for (auto _ : state) {
        memcpy(b.copy.data(), b.frame.pixels, b.copy.size() * 2);
        benchmark::DoNotOptimize(b.copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

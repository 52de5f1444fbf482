// A battle-like frame drawn into the 960 x 540 frame buffer on one core: the
// in-game backdrop, the 56 x 64 ground cells of the dungeon (those below the
// play field are clipped away), 500 sprites of mixed draw variants and 2,000
// glyphs of text in 100 lines drawn with the bitmap font. A plain memcpy of
// the frame in the same run is the limit to compare with.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/memory.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/surface.h"
#include "graphics/v12_writer.h"
#include "graphics/vh_writer.h"

namespace {

uint8_t* Block(const std::vector<uint8_t>& bytes) {
    uint8_t* p = static_cast<uint8_t*>(MemAlloc(bytes.size() + 4));
    memcpy(p, bytes.data(), bytes.size());
    return p;
}

V12Palette Palette(std::mt19937& rng) {
    V12Palette p;
    for (auto& v : p) v = uint8_t(rng());
    return p;
}

// A cell filled where `inside` says so, with indices from the generator.
template <class Inside>
IndexedCell Cell(std::mt19937& rng, int w, int h, Inside inside) {
    IndexedCell c;
    c.width = w;
    c.height = h;
    c.index.assign(size_t(w) * h, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x, y)) c.index[size_t(y) * w + x] = int16_t(1 + rng() % 255);
    return c;
}

void AttachSheet(CV12HF& sheet, std::mt19937& rng, const std::vector<IndexedCell>& cells) {
    std::vector<uint8_t> bytes;
    WriteV12({Palette(rng)}, cells, &bytes);
    sheet.AttachAndConvert(Block(bytes), uint32_t(bytes.size()));
}

struct Sprite {
    int kind, cell, x, y;
};
struct Line {
    std::string text;
    int x, y;
};

struct Scene {
    CDibSurface frame;
    SurfaceView view;
    CBitmapFont font;
    std::vector<Sprite> sprites;
    std::vector<Line> text;

    Scene() {
        std::mt19937 rng(2024);
        frame.Create(960, 540);
        frame.GetView(view);
        gFieldClip.x = 32;
        gFieldClip.y = 60;
        gFieldClip.width = 896;
        gFieldClip.height = 480;
        BuildFadeTables();

        // The backdrop: one opaque 960 x 540 frame.
        VhaFrame back;
        back.width = 960;
        back.height = 540;
        back.pixels.resize(960 * 540);
        for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = uint16_t((i * 37) & 0x7FFF);
        std::vector<uint8_t> vha;
        WriteVha({back}, &vha);
        AttachMainVha(Block(vha), uint32_t(vha.size()));

        // Ground tiles: 16 x 16, opaque (floors) or with a few holes (wall tops).
        std::vector<IndexedCell> tiles;
        for (int i = 0; i < 16; ++i)
            tiles.push_back(Cell(rng, 16, 16, [&](int x, int y) { return i < 8 || ((x * 7 + y * 3 + i) % 11) != 0; }));
        AttachSheet(gDungeonSheet, rng, tiles);

        // Characters and effects: rounded figures of 24..40 pixels.
        std::vector<IndexedCell> figures;
        for (int i = 0; i < 40; ++i) {
            const int w = 24 + i % 17, h = 28 + i % 13;
            figures.push_back(Cell(rng, w, h, [&](int x, int y) {
                const int dx = 2 * x - w, dy = 2 * y - h;
                return dx * dx * h * h + dy * dy * w * w < w * w * h * h;
            }));
        }
        AttachSheet(gKesSheet, rng, figures);
        AttachSheet(gMainSheet, rng, figures);
        AttachSheet(gEffectSheet, rng, figures);

        // A glyph sheet for the ASCII codes: 20 x 20 cells with thin strokes in
        // a 10 x 14 box, advancing 9 pixels.
        std::vector<IndexedCell> cells;
        for (int i = 0; i < 128; ++i)
            cells.push_back(Cell(rng, 20, 20, [&](int x, int y) {
                return x < 10 && y > 2 && y < 17 && ((x * 5 + y * 3 + i) % 7) < 2;
            }));
        AttachSheet(font.glyphs, rng, cells);
        std::vector<uint8_t> advances(kPffTableSize, 0);
        for (int c = 33; c < 127; ++c) advances[size_t(c)] = 9;
        font.LoadWidthTable(advances.data(), uint32_t(advances.size()));
        font.ResetMetrics();

        // A battle's mix: mostly plain and soft-edged figures, then mirrored
        // ones, blended and additive effects, tints, hidden figures, shadows.
        const int mix[] = {30, 25, 15, 10, 10, 5, 3, 2};  // percent of kinds 0..7 below
        for (int i = 0; i < 500; ++i) {
            int pick = int(rng() % 100), kind = 0;
            while (pick >= mix[kind]) pick -= mix[kind++];
            sprites.push_back({kind, int(rng() % 40), int(rng() % 940) - 10, int(rng() % 520) + 20});
        }
        for (int line = 0; line < 100; ++line) {
            std::string t;
            for (int k = 0; k < 20; ++k) t += char(33 + rng() % 94);
            text.push_back({t, 40 + (line % 3) * 300, 64 + (line % 30) * 16});
        }
    }

    void Backdrop() {
        frame.Clear();
        DecodeVhaFrame(view);
    }
    void Ground() {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 56; ++x) gDungeonSheet.DrawCell(view, gFieldClip, 32 + 16 * x, 60 + 16 * y, (x * 3 + y) & 15);
    }
    void Sprites() {
        for (const Sprite& s : sprites) {
            switch (s.kind) {
                case 0: gKesSheet.DrawCell(view, gFieldClip, s.x, s.y, s.cell); break;
                case 1: gKesSheet.DrawCellSoft(view, gFieldClip, s.x, s.y, s.cell); break;
                case 2: DrawMainCellMirrored(view, gFieldClip, s.x, s.y, s.cell); break;
                case 3: gKesSheet.DrawCellAlpha(view, gFieldClip, s.x, s.y, s.cell, 0.5f); break;
                case 4: gKesSheet.DrawCellAdd(view, gFieldClip, s.x, s.y, s.cell); break;
                case 5: gKesSheet.DrawCellRecolor(view, gFieldClip, s.x, s.y, s.cell, gFadeTables[2]); break;
                case 6: DrawMainSilhouette(view, gFieldClip, s.x, s.y, s.cell); break;
                default: DrawEffectCellMultiply(view, gFieldClip, s.x, s.y, s.cell, 256, 256, 256); break;
            }
        }
    }
    void Text() {
        for (const Line& l : text) font.DrawTextBlock(view, ViewClip(view), l.x, l.y, l.text.c_str(), 0, 0, 0);
    }
    void Draw() {
        Backdrop();
        Ground();
        Sprites();
        Text();
    }

    // Every layer changes the frame: a scene that draws nothing measures nothing.
    bool EveryLayerDraws() {
        Backdrop();
        std::vector<uint16_t> before(frame.pixels, frame.pixels + 960 * 540);
        for (void (Scene::*layer)() : {&Scene::Ground, &Scene::Sprites, &Scene::Text}) {
            (this->*layer)();
            if (memcmp(before.data(), frame.pixels, before.size() * 2) == 0) return false;
            before.assign(frame.pixels, frame.pixels + 960 * 540);
        }
        return true;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_BattleFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.EveryLayerDraws()) {
        state.SkipWithError("a layer of the scene draws nothing");
        return;
    }
    for (auto _ : state) {
        scene.Draw();
        benchmark::DoNotOptimize(scene.frame.pixels);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The four layers alone, to see where a frame's time goes.
template <void (Scene::*Layer)()>
void BM_Layer(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Backdrop();
    for (auto _ : state) {
        (scene.*Layer)();
        benchmark::DoNotOptimize(scene.frame.pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(BM_Layer, &Scene::Backdrop)->Name("BM_Layer/backdrop")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Layer, &Scene::Ground)->Name("BM_Layer/ground_3584_cells")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Layer, &Scene::Sprites)->Name("BM_Layer/sprites_500")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Layer, &Scene::Text)->Name("BM_Layer/glyphs_2000")->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint16_t> a(960 * 540, 1), b(960 * 540);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Shared helpers of the graphics tests: random sheets built with the encoder,
// handed to the game's readers, and a small test view.
#pragma once

#include <cstring>
#include <random>
#include <vector>

#include "engine/base/memory.h"
#include "graphics/sheet.h"
#include "graphics/surface.h"
#include "graphics/v12_writer.h"

namespace gfxtest {

// A copy of a file image in a block the readers may own.
inline uint8_t* Block(const std::vector<uint8_t>& bytes) {
    uint8_t* p = static_cast<uint8_t*>(MemAlloc(bytes.size() + 4));
    if (!bytes.empty()) memcpy(p, bytes.data(), bytes.size());
    return p;
}

// A cell whose pixels are transparent with probability `holes`, with whole
// transparent rows mixed in (at the edges and inside).
inline IndexedCell RandomCell(std::mt19937& rng, int32_t w, int32_t h, int32_t palette, double holes) {
    IndexedCell c;
    c.width = w;
    c.height = h;
    c.palette = palette;
    c.index.assign(size_t(w) * h, -1);
    std::uniform_real_distribution<double> u(0, 1);
    std::uniform_int_distribution<int> idx(0, 255);
    for (int32_t y = 0; y < h; ++y) {
        if (u(rng) < 0.15) continue;  // an empty row
        for (int32_t x = 0; x < w; ++x)
            if (u(rng) >= holes) c.index[size_t(y) * w + x] = int16_t(idx(rng));
    }
    return c;
}

inline V12Palette RandomPalette(std::mt19937& rng) {
    V12Palette p;
    std::uniform_int_distribution<int> b(0, 255);
    for (auto& v : p) v = uint8_t(b(rng));
    return p;
}

// The RGB555 colour the sheet gives an RGB entry: each channel rounded to nearest, 248 and up 31.
inline uint16_t Expected555(const V12Palette& p, int i) {
    auto ch = [](int c) { return std::min((c + 4) >> 3, 31); };
    return uint16_t(ch(p[3 * i]) << 10 | ch(p[3 * i + 1]) << 5 | ch(p[3 * i + 2]));
}

struct TestSheet {
    std::vector<V12Palette> palettes;
    std::vector<IndexedCell> cells;
    std::vector<uint8_t> bytes;
};

inline TestSheet RandomSheet(std::mt19937& rng, int32_t cells, int32_t maxSide, int32_t palettes = 2) {
    TestSheet s;
    for (int i = 0; i < palettes; ++i) s.palettes.push_back(RandomPalette(rng));
    std::uniform_int_distribution<int> side(0, maxSide), pal(0, palettes - 1);
    std::uniform_real_distribution<double> holes(0.0, 0.6);
    for (int i = 0; i < cells; ++i) s.cells.push_back(RandomCell(rng, side(rng), side(rng), pal(rng), holes(rng)));
    WriteV12(s.palettes, s.cells, &s.bytes);
    return s;
}

inline int32_t Attach(CV12HF& sheet, const TestSheet& s) {
    return sheet.AttachAndConvert(Block(s.bytes), uint32_t(s.bytes.size()));
}

// A 16-bit image with its view.
struct Image {
    int32_t width, height;
    std::vector<uint16_t> px;
    Image(int32_t w, int32_t h, uint16_t fill = 0) : width(w), height(h), px(size_t(w) * h, fill) {}
    SurfaceView View() {
        SurfaceView v;
        v.pixels = px.data();
        v.pitch = width;
        v.height = height;
        v.stride = width * 2;
        return v;
    }
    uint16_t& At(int32_t x, int32_t y) { return px[size_t(y) * width + x]; }
    void Randomize(std::mt19937& rng) {
        std::uniform_int_distribution<int> v(0, 0x7FFF);
        for (auto& p : px) p = uint16_t(v(rng));
    }
};

inline ClipRect Clip(int32_t x, int32_t y, int32_t w, int32_t h) {
    ClipRect c;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    return c;
}

}  // namespace gfxtest

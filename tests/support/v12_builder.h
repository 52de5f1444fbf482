// Small sheets for tests of the things drawn with sheets (fonts, pointer):
// cells filled with solid rectangles, encoded with the sheet writer and
// handed to the game's reader.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/memory.h"
#include "graphics/sheet.h"
#include "graphics/v12_writer.h"

namespace testing_support {

struct TestCell {
    IndexedCell cell;

    TestCell() = default;
    TestCell(int w, int h, int palette = 0) {
        cell.width = w;
        cell.height = h;
        cell.palette = palette;
        cell.index.assign(size_t(w) * size_t(h), -1);
    }
    // Fills the rectangle (x, y, w, h) with one palette index.
    TestCell& Fill(int x, int y, int w, int h, int index) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) cell.index[size_t(j) * size_t(cell.width) + size_t(i)] = int16_t(index);
        return *this;
    }
};

using RgbPalette = V12Palette;

// A palette whose entry i converts to the RGB555 value colour(i) exactly.
template <typename Fn>
RgbPalette MakePalette(Fn colour) {
    RgbPalette p{};
    for (int i = 0; i < 256; ++i) {
        const uint16_t c = colour(i);
        p[size_t(3 * i)] = uint8_t(((c >> 10) & 31) << 3);
        p[size_t(3 * i + 1)] = uint8_t(((c >> 5) & 31) << 3);
        p[size_t(3 * i + 2)] = uint8_t((c & 31) << 3);
    }
    return p;
}

inline std::vector<uint8_t> BuildTestV12(const std::vector<TestCell>& cells, const std::vector<RgbPalette>& palettes) {
    std::vector<IndexedCell> indexed;
    for (const TestCell& c : cells) indexed.push_back(c.cell);
    std::vector<uint8_t> out;
    WriteV12(palettes, indexed, &out);
    return out;
}

// Hands an encoded sheet to a sheet object; the result of AttachAndConvert.
inline int AttachTestSheet(CV12HF& sheet, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return -1;
    uint8_t* image = static_cast<uint8_t*>(MemAlloc(bytes.size()));
    memcpy(image, bytes.data(), bytes.size());
    return sheet.AttachAndConvert(image, uint32_t(bytes.size()));
}

}  // namespace testing_support

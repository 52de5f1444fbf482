// The bitmap font of the data set as a reader sees it: two-byte symbols fill
// a full-width cell, voiced and half-voiced kana are told apart by their
// marks, "～" is a wave dash and "・" sits in the middle of its advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/resources.h"
#include "graphics/bitmap_font.h"
#include "platform/headless/headless.h"
#include "tests/data/loaded_data_set.h"

namespace {

#ifndef MORVANE_DATA_BUILT
#define MORVANE_DATA_BUILT 0
#endif

constexpr int kW = 48, kH = 24;
constexpr uint16_t kInk = 0x7FFF;  // the glyphs' own colour (their shadow is dark)

// The ink of a text drawn at (0, 0), one flag per pixel, and its extent.
struct Ink {
    std::vector<bool> px = std::vector<bool>(size_t(kW) * kH);
    int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < kW && y < kH && px[size_t(y) * kW + size_t(x)]; }
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};

Ink Draw(const char* text) {
    std::vector<uint16_t> screen(size_t(kW) * kH, 0);
    SurfaceView v;
    v.pixels = screen.data();
    v.pitch = kW;
    v.height = kH;
    v.stride = kW * 2;
    gFonts[0].DrawTextBlock(v, ViewClip(v), 0, 0, text, 0, 0, 0);
    Ink ink;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (screen[size_t(y) * kW + size_t(x)] == kInk) {
                ink.px[size_t(y) * kW + size_t(x)] = true;
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

int Advance(const char* text) { return gFonts[0].MeasureTextLine(text); }

// The enclosed holes of the ink: areas of background (joined side to side)
// that do not reach the edge of the picture. A ring has one, strokes none.
int Holes(const Ink& ink) {
    std::vector<int> seen(size_t(kW) * kH, 0);
    int holes = 0;
    for (int sy = 0; sy < kH; ++sy)
        for (int sx = 0; sx < kW; ++sx) {
            if (ink.At(sx, sy) || seen[size_t(sy) * kW + size_t(sx)]) continue;
            bool edge = false;
            std::vector<std::pair<int, int>> todo = {{sx, sy}};
            seen[size_t(sy) * kW + size_t(sx)] = 1;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) edge = true;
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kW || ny[k] >= kH) continue;
                    int& s = seen[size_t(ny[k]) * kW + size_t(nx[k])];
                    if (s || ink.At(nx[k], ny[k])) continue;
                    s = 1;
                    todo.push_back({nx[k], ny[k]});
                }
            }
            holes += !edge;
        }
    return holes;
}

class FontShapes : public LoadedDataSet {};

TEST_F(FontShapes, TwoByteSymbolsAreCentredInAFullWidthCell) {
    struct Case {
        const char* text;
        int minWidth;  // ink at least this wide: shapes and arrows fill the cell
    };
    const Case cases[] = {{"★", 12}, {"☆", 12}, {"○", 12}, {"●", 12}, {"□", 12}, {"■", 12}, {"△", 12},
                          {"▲", 12}, {"→", 12}, {"←", 12}, {"※", 1},  {"×", 1},  {"÷", 1},  {"±", 1},
                          {"…", 1},  {"‥", 1},  {"°", 1},  {"′", 1},  {"″", 1},  {"℃", 1},  {"§", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Advance(c.text), 17);
        const Ink ink = Draw(c.text);
        ASSERT_GE(ink.x1, 0);
        EXPECT_GE(ink.Width(), c.minWidth);
        // As much room to the left of the ink as to its right, in the 16 columns before the gap.
        EXPECT_LE(std::abs(ink.x0 - (15 - ink.x1)), 1) << "ink " << ink.x0 << " to " << ink.x1;
    }
    // "★" is a star, not an asterisk: as tall as it is wide, and far wider than "*".
    const Ink star = Draw("★"), asterisk = Draw("*");
    EXPECT_GE(star.Height(), star.Width() - 2);
    EXPECT_GE(star.Width(), 2 * asterisk.Width());
    // Two box-drawing lines in a row join into one.
    const Ink line = Draw("──");
    for (int x = 0; x < 34; ++x) EXPECT_TRUE(line.At(x, line.y0)) << x;
}

TEST_F(FontShapes, VoicedAndHalfVoicedMarksDiffer) {
    // Base, voiced, half-voiced: the voiced mark is open strokes, which enclose
    // nothing; the half-voiced one is a ring, which does.
    const char* const rows[][3] = {{"ハ", "バ", "パ"}, {"ヒ", "ビ", "ピ"}, {"フ", "ブ", "プ"}, {"ヘ", "ベ", "ペ"},
                                   {"ホ", "ボ", "ポ"}, {"は", "ば", "ぱ"}, {"ひ", "び", "ぴ"}, {"ふ", "ぶ", "ぷ"},
                                   {"へ", "べ", "ぺ"}, {"ほ", "ぼ", "ぽ"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r[1]);
        const int base = Holes(Draw(r[0]));
        EXPECT_EQ(Holes(Draw(r[1])), base);
        EXPECT_GT(Holes(Draw(r[2])), base);
    }
}

TEST_F(FontShapes, FullWidthTildeIsAWaveDash) {
    const char tilde[] = {char(0x81), char(0x60), 0};  // "～"
    const Ink dash = Draw(tilde), kanji = Draw("中");
    EXPECT_GE(dash.Width(), 12);
    EXPECT_LE(dash.Height(), 4);
    // On the middle line of the text, not raised.
    EXPECT_LE(std::abs((dash.y0 + dash.y1) - (kanji.y0 + kanji.y1)), 3);
}

TEST_F(FontShapes, MiddleDotSitsInTheMiddleOfItsAdvance) {
    ASSERT_EQ(Advance("・"), 8);
    const Ink dot = Draw("・");
    ASSERT_GE(dot.x1, 0);
    EXPECT_LE(std::abs(dot.x0 - (7 - dot.x1)), 1) << "ink " << dot.x0 << " to " << dot.x1;
    // Between two kanji it keeps a blank column to either side.
    const Ink kanji = Draw("中"), row = Draw("中・中");
    auto columnHasInk = [&](int x) {
        for (int y = 0; y < kH; ++y)
            if (row.At(x, y)) return true;
        return false;
    };
    EXPECT_GT(17 + dot.x0 - 1, kanji.x1);
    EXPECT_FALSE(columnHasInk(17 + dot.x0 - 1));
    EXPECT_LT(17 + dot.x1 + 1, 25 + kanji.x0);
    EXPECT_FALSE(columnHasInk(17 + dot.x1 + 1));
}

}  // namespace

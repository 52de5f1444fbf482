// Sprite fonts: widths measured from the pixels, numbers and sprite texts.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/sprite_font.h"
#include "tests/support/v12_builder.h"

using testing_support::AttachTestSheet;
using testing_support::BuildTestV12;
using testing_support::MakePalette;
using testing_support::TestCell;

namespace {

constexpr int kW = 200;
constexpr int kH = 60;
// The value is 2 in each channel. Being neither black nor one of the cell colours, it shows up in
// blended results and marks untouched pixels clearly.
constexpr uint16_t kBackground = 0x0842;

// Entry i of the test palettes is the RGB555 value i: every cell below is one
// solid block whose colour names the cell.
testing_support::RgbPalette IdentityPalette() { return MakePalette([](int i) { return uint16_t(i); }); }

// The fonts, the text clip and the digit settings are globals shared by the drawing calls. SetUp
// gives them known values around a private 200 x 60 image, and the tests then load just the fonts
// they need.
class SpriteFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        pixels.assign(size_t(kW) * kH, kBackground);
        view.pixels = pixels.data();
        view.pitch = kW;
        view.height = kH;
        gTextClip = &ViewClip(view);
        // One test changes the digit style and offset, so both go back to zero before the next
        // one.
        gSpriteDigitStyle = 0;
        gSpriteDigitDy = 0;
    }
    void TearDown() override {
        // The clip belongs to a view that is destroyed with the fixture, or to a local variable of
        // a test, so the global pointer must be moved to something that lives on.
        gTextClip = &ViewClip(gScreenView);
        gNumberFont.FreeData();
        // One test expects a font without an image, so sheets must not stay attached from one test
        // to the next.
        for (CV12HF& f : gAlphaFonts) f.FreeData();
    }
    // There is no range check: x must be 0 to 199 and y 0 to 59.
    uint16_t At(int x, int y) const { return pixels[size_t(y) * kW + size_t(x)]; }
    // The x of the leftmost pixel of colour c in row y, -1 when none.
    int FirstX(uint16_t c, int y) const {
        for (int x = 0; x < kW; ++x)
            if (At(x, y) == c) return x;
        return -1;
    }

    // Number sheet: 15 styles x 12 cells of 4 x 6 solid blocks; cell k has colour 100 + k % 150 + ...
    static uint16_t NumberColour(int cell) { return uint16_t(1 + cell); }
    // A style owns 12 cells in a row: the digits 0 to 9, then plus at 10 and minus at 11. Digit 4
    // of style 13 is therefore cell 12 * 13 + 4 = 160, drawn in colour 161.
    void LoadNumberFont() {
        std::vector<TestCell> cells;
        for (int k = 0; k < 180; ++k) cells.push_back(TestCell(4, 6).Fill(0, 0, 4, 6, 0));
        std::vector<testing_support::RgbPalette> palettes;
        // One palette per cell so that each cell shows its own colour.
        for (int k = 0; k < 180; ++k) {
            cells[size_t(k)].cell.palette = k;
            palettes.push_back(MakePalette([k](int) { return NumberColour(k); }));
        }
        ASSERT_EQ(AttachTestSheet(gNumberFont, BuildTestV12(cells, palettes)), 0);
    }
    // Alphabet font f: 68 glyph cells of width 12, glyph g inked in columns 0 .. ink[g].
    void LoadAlphaFont(int f, const std::vector<int>& ink, int height = 8) {
        std::vector<TestCell> cells;
        std::vector<testing_support::RgbPalette> palettes;
        for (size_t g = 0; g < ink.size(); ++g) {
            TestCell c(12, height, int(g));
            // The ink covers rows 1 to 3, leaving row 0 blank, so tests must read a letter one row
            // below its top. An ink value of -1 leaves the glyph without pixels. Index 0 is an
            // ordinary ink colour here, not transparent.
            if (ink[g] >= 0) c.Fill(0, 1, ink[g] + 1, 3, 0);
            cells.push_back(c);
            palettes.push_back(MakePalette([g](int) { return uint16_t(0x4000 + g); }));
        }
        ASSERT_EQ(AttachTestSheet(gAlphaFonts[f], BuildTestV12(cells, palettes)), 0);
    }

    std::vector<uint16_t> pixels;
    SurfaceView view;
};

// The 26 capitals, 26 small letters and 16 marks fill the indices 0 to 67, which is why the
// alphabet fonts in these tests have 68 cells. Digits give -1 because they are drawn from the
// number font.
TEST(GlyphIndexTest, LettersThenPunctuationElseNothing) {
    struct Case {
        uint8_t c;
        int index;
    } cases[] = {
        {'A', 0}, {'Z', 25}, {'a', 26}, {'z', 51}, {'!', 52}, {'%', 53}, {'&', 54}, {'\'', 55},
        {'(', 56}, {')', 57}, {'=', 58}, {'[', 59}, {']', 60}, {'?', 61}, {'/', 62}, {'+', 63},
        {'-', 64}, {'.', 65}, {':', 66}, {0xA5, 67}, {' ', -1}, {'0', -1}, {'9', -1}, {'#', -1},
        {0, -1},   {'@', -1}, {0x82, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphIndex(c.c), c.index) << int(c.c);
}

// A width here is the number of the last inked column, not a count of columns, so a glyph with one
// inked column measures 0. Font 2 gets one added throughout, and the full stop of font 4 gets two
// added.
TEST_F(SpriteFontTest, WidthsAreTheRightmostInkColumnWithTheFixedCorrections) {
    std::vector<int> ink(68, 3);
    ink[0] = 8;    // "A"
    ink[1] = 0;    // "B": one inked column
    ink[2] = -1;   // "C": empty
    ink[65] = 2;   // "."
    for (int f = 0; f < 6; ++f) LoadAlphaFont(f, ink);
    ASSERT_EQ(BuildGlyphWidths(), 0);
    for (int f = 0; f < 6; ++f) {
        const int bump = f == 2 ? 1 : 0;
        EXPECT_EQ(gAlphaFontWidths[f][0], 8 + bump) << f;
        EXPECT_EQ(gAlphaFontWidths[f][1], 0 + bump) << f;
        // An empty glyph is stored as 255. In font 2 the added one wraps it round to 0, because
        // the table holds bytes.
        EXPECT_EQ(gAlphaFontWidths[f][2], uint8_t(255 + bump)) << f;
        EXPECT_EQ(gAlphaFontWidths[f][65], 2 + bump + (f == 4 ? 2 : 0)) << f;
    }
}

TEST_F(SpriteFontTest, ScratchImageHoldsTheLargestCellNotJustCellZero) {
    // Cell 0 is 2 x 2; cell 1 is 30 wide and 10 high, inked out to column 27.
    TestCell small(2, 2);
    small.Fill(0, 0, 2, 2, 1);
    TestCell wide(30, 10);
    // The ink spans columns 20 to 27 and rows 8 to 9. A scratch image sized after the 2 x 2 cell
    // would miss it completely.
    wide.Fill(20, 8, 8, 2, 1);
    ASSERT_EQ(AttachTestSheet(gAlphaFonts[0], BuildTestV12({small, wide}, {IdentityPalette()})), 0);
    uint8_t widths[2] = {0, 0};
    ASSERT_EQ(MeasureCellWidths(gAlphaFonts[0], widths, 2), 0);
    EXPECT_EQ(widths[0], 1);
    EXPECT_EQ(widths[1], 27);
}

TEST_F(SpriteFontTest, CellsLargerThanAScratchImageSideMeasureWhereTheirInkEnds) {
    // A scratch byte image keeps its sides in 16 signed bits; these cells pass them.
    struct Case {
        const char* name;
        TestCell cell;
        uint8_t width;
    } cases[] = {
        {"33,000 wide, ink in column 100", TestCell(33000, 2).Fill(100, 1, 1, 1, 5), 100},
        {"40,000 high, ink in its last row", TestCell(3, 40000).Fill(0, 39999, 3, 1, 5), 2},
        {"40,000 high, no ink", TestCell(6, 40000), 255},
        {"index 0xFF is not ink", TestCell(8, 3).Fill(0, 0, 3, 3, 5).Fill(3, 0, 5, 3, 0xFF), 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet holds the same cell twice, so the second measurement must also come out right
        // after the first has been made. A signed 16-bit side ends at 32,767, below both 33,000
        // and 40,000.
        ASSERT_EQ(AttachTestSheet(gAlphaFonts[0], BuildTestV12({c.cell, c.cell}, {IdentityPalette()})), 0);
        uint8_t widths[2] = {0, 0};
        ASSERT_EQ(MeasureCellWidths(gAlphaFonts[0], widths, 2), 0);
        EXPECT_EQ(widths[0], c.width);
        EXPECT_EQ(widths[1], c.width);
    }
}

TEST_F(SpriteFontTest, MeasuringNeverWritesPastTheWidthTable) {
    std::vector<TestCell> cells;
    for (int i = 0; i < 80; ++i) cells.push_back(TestCell(4, 4).Fill(0, 0, 2, 4, 1));
    ASSERT_EQ(AttachTestSheet(gAlphaFonts[0], BuildTestV12(cells, {IdentityPalette()})), 0);
    // The sheet has 80 cells but 70 widths are asked for. The two extra bytes are a guard, and
    // entry 69 is the last that may be written.
    uint8_t widths[72];
    memset(widths, 0xEE, sizeof(widths));
    ASSERT_EQ(MeasureCellWidths(gAlphaFonts[0], widths, 70), 0);
    EXPECT_EQ(widths[69], 1);
    EXPECT_EQ(widths[70], 0xEE);
    EXPECT_EQ(widths[71], 0xEE);
}

TEST_F(SpriteFontTest, EmptySheetsAndZeroSizedCellsMeasureWithoutFailing) {
    uint8_t widths[3] = {7, 7, 7};
    // A font without an image counts as success and leaves the table as it was, which differs from
    // a cell without area: that one is recorded as 255, like an empty glyph.
    EXPECT_EQ(MeasureCellWidths(gAlphaFonts[3], widths, 3), 0);  // no image: nothing done
    EXPECT_EQ(widths[0], 7);
    ASSERT_EQ(AttachTestSheet(gAlphaFonts[3], BuildTestV12({TestCell(0, 0), TestCell(0, 5), TestCell(3, 0)},
                                                           {IdentityPalette()})),
              0);
    EXPECT_EQ(MeasureCellWidths(gAlphaFonts[3], widths, 3), 0);
    EXPECT_EQ(widths[0], 255);
    EXPECT_EQ(widths[1], 255);
    EXPECT_EQ(widths[2], 255);
}

// Alignment 0 starts at x, 1 centres on it and 2 ends at it. For 905 in style 14 the advance is 8,
// so three characters take 24 and start at 50 - 24 = 26. The plus flag adds a sign to positive
// numbers, while a negative one keeps its minus.
TEST_F(SpriteFontTest, DrawNumberPlacesStyleCellsAtTheStyleAdvance) {
    LoadNumberFont();
    struct Case {
        int number;
        int style;
        int align;
        int plus;
        std::vector<int> cells;  // cell numbers in order
        int startX;
        int endX;
    } cases[] = {
        {-25, 0, 0, 0, {11, 2, 5}, 50, 77},
        {7, 0, 0, 1, {10, 7}, 50, 68},
        {-7, 0, 0, 1, {11, 7}, 50, 68},
        {0, 3, 0, 0, {36}, 50, 59},
        {1234, 13, 1, 0, {12 * 13 + 1, 12 * 13 + 2, 12 * 13 + 3, 12 * 13 + 4}, 50 - 52, 50 + 52},
        {905, 14, 2, 0, {12 * 14 + 9, 12 * 14 + 0, 12 * 14 + 5}, 50 - 24, 50},
        {12, 6, 1, 1, {12 * 6 + 10, 12 * 6 + 1, 12 * 6 + 2}, 50 - 9, 50 + 9},
    };
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), kBackground);
        const int end = DrawNumber(view, 50, 20, c.number, c.style, c.align, c.plus, 0, 1.0f);
        EXPECT_EQ(end, c.endX) << c.number;
        const int a = gNumberAdvances[c.style];
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const int x = c.startX + int(i) * a;
            // The first digit of the centred 1234 starts at 50 - 52 = -2, outside the image, so it
            // cannot be read back.
            if (x < 0) continue;
            EXPECT_EQ(At(x, 20), NumberColour(c.cells[i])) << c.number << " char " << i;
            // This is the opposite corner of the 4 x 6 cell, so the two checks together show that
            // the whole block is in place.
            EXPECT_EQ(At(x + 3, 25), NumberColour(c.cells[i])) << c.number << " char " << i;
        }
    }
}

TEST_F(SpriteFontTest, DrawNumberBlendsForAnyAlphaButOne) {
    LoadNumberFont();
    const uint16_t s = NumberColour(7);  // blue 8 (5-bit)
    DrawNumber(view, 10, 10, 7, 0, 0, 0, 1, 0.5f);  // soft plays no part with alpha
    // Per channel (s8 * 128 >> 8) + (d8 * 128 >> 8), d = kBackground (2, 2, 2).
    const int b = ((((s & 31) << 3) * 128) >> 8) + (((2 << 3) * 128) >> 8);
    const int g = ((((s >> 5) & 31) << 3) * 128 >> 8) + (((2 << 3) * 128) >> 8);
    const int r = ((((s >> 10) & 31) << 3) * 128 >> 8) + (((2 << 3) * 128) >> 8);
    const uint16_t blended = uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    EXPECT_EQ(At(10, 10), blended);
    EXPECT_EQ(At(12, 12), blended);  // inside the run too

    std::fill(pixels.begin(), pixels.end(), kBackground);
    DrawNumber(view, 10, 10, 7, 0, 0, 0, 1, 1.0f);  // soft edges: only the run's ends are blended
    // The digit covers columns 10 to 13. Column 11 lies inside the run and keeps its full colour,
    // while the end columns 10 and 13 are mixed with the background.
    EXPECT_EQ(At(11, 12), s);
    EXPECT_NE(At(10, 12), s);
    EXPECT_NE(At(13, 12), s);
}

TEST_F(SpriteFontTest, DrawNumberUsesTheTextClip) {
    LoadNumberFont();
    ClipRect clip;
    clip.x = 0;
    clip.y = 0;
    clip.width = 60;
    clip.height = kH;
    gTextClip = &clip;
    // The digits start at 50 and 59. The clip's last column is 59, so one column of the second
    // digit is drawn and column 60 must stay background.
    DrawNumber(view, 50, 10, 88, 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(At(52, 12), NumberColour(8));
    EXPECT_EQ(At(59, 12), NumberColour(8));
    EXPECT_EQ(At(60, 12), kBackground);
}

// A letter is drawn 2 left of the pen and moves it by its width less 2. "Ab" from 50 puts A at 48,
// moves the pen to 50 + 9 - 2 = 57, puts b at 55 and ends at 57 + 7 - 2 = 62. A digit is drawn at
// the pen and moves it by 9, with one more pixel when something other than a digit follows. In
// "12b" the pen goes 50, 59, 68, then 69, so b lands at 67.
TEST_F(SpriteFontTest, SpriteTextKernsLettersAndTakesDigitsFromTheNumberFont) {
    LoadNumberFont();
    std::vector<int> ink(68, 5);
    ink[0] = 9;       // "A": width 9
    ink[27] = 7;      // "b": width 7
    ink[37] = 4;      // "l"
    ink[47] = 6;      // "v"
    // The space takes its size from this glyph: 9 / 2 gives 4. In "A b" the pen goes from 57 to
    // 61, and b is drawn at 59.
    ink[35] = 9;      // "j": the space is half of it, 4
    ink[52] = 3;      // "!"
    LoadAlphaFont(1, ink);
    ASSERT_EQ(BuildGlyphWidths(), 0);
    auto glyphColour = [](int g) { return uint16_t(0x4000 + g); };
    struct Case {
        const char* text;
        std::vector<std::pair<int, uint16_t>> marks;  // x where a cell starts, its colour
        int end;
    } cases[] = {
        {"Ab", {{48, glyphColour(0)}, {55, glyphColour(27)}}, 62},
        {"lv12", {{48, glyphColour(37)}, {50, glyphColour(47)}, {56, NumberColour(1)}, {65, NumberColour(2)}}, 74},
        {"12b", {{50, NumberColour(1)}, {59, NumberColour(2)}, {67, glyphColour(27)}}, 74},
        {"1!", {{50, NumberColour(1)}, {60, glyphColour(52)}}, 63},  // punctuation keeps its place after the gap
        {"1#b", {{50, NumberColour(1)}, {58, glyphColour(27)}}, 65},  // "#" neither draws nor moves
        {"A b", {{48, glyphColour(0)}, {59, glyphColour(27)}}, 66},
    };
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), kBackground);
        const int end = DrawSpriteText(view, ViewClip(view), 50, 20, c.text, 1, 0, 0);
        EXPECT_EQ(end, c.end) << c.text;
        // Measuring must follow the same rules as drawing, since alignment depends on the measured
        // width.
        EXPECT_EQ(MeasureSpriteText(c.text, 1), c.end - 50) << c.text;
        for (const auto& [x, colour] : c.marks) {
            // Number colours run from 1 to 180 and letter colours start at 0x4000, so the expected
            // colour tells which font a mark belongs to.
            const bool digit = colour < 0x4000;
            const int y = digit ? 20 : 20 - 4 + 1;  // letters are drawn 4 higher, inked from their row 1
            EXPECT_EQ(At(x, y), colour) << c.text << " at " << x;
            if (x > 0) {
                // The pixel to the left must differ, which shows that the cell starts exactly at x
                // and does not merely cover it.
                EXPECT_NE(At(x - 1, y), colour) << c.text << " at " << x;
            }
        }
    }
}

TEST_F(SpriteFontTest, SpriteTextAlignsByItsMeasuredWidthAndShiftsDigits) {
    LoadNumberFont();
    std::vector<int> ink(68, 5);
    LoadAlphaFont(5, ink);
    ASSERT_EQ(BuildGlyphWidths(), 0);
    // Style 12 moves 12 per digit instead of the 9 of style 0, so the measured width must follow
    // this setting too.
    gSpriteDigitStyle = 12;
    gSpriteDigitDy = -6;
    // "a1": a is 5 - 2 = 3, "1" is 12 (style 12): 15.
    ASSERT_EQ(MeasureSpriteText("a1", 5), 15);
    struct Case {
        int align;
        int start;
    } cases[] = {{0, 100}, {1, 100 - 7}, {2, 100 - 15}};
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), kBackground);
        const int end = DrawSpriteText(view, ViewClip(view), 100, 30, "a1", 5, c.align, 0);
        EXPECT_EQ(end, c.start + 15) << c.align;
        EXPECT_EQ(At(c.start - 2, 30 - 4 + 1), uint16_t(0x4000 + 26)) << c.align;
        EXPECT_EQ(At(c.start + 3, 30 - 6), NumberColour(12 * 12 + 1)) << c.align;
        // The digit's top row is at 30 - 6 = 24. The row above it must be background, which fixes
        // the shift exactly.
        EXPECT_EQ(At(c.start + 3, 30 - 7), kBackground) << c.align;
    }
}

}  // namespace

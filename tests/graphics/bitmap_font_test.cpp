// The bitmap font: character codes, colour markup, measuring, aligned blocks,
// wrapping with hanging punctuation and cutting a text to a width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/text.h"
#include "graphics/bitmap_font.h"
#include "graphics/pff_writer.h"
#include "tests/support/v12_builder.h"

using testing_support::AttachTestSheet;
using testing_support::BuildTestV12;
using testing_support::MakePalette;
using testing_support::TestCell;

namespace {

// Each test glyph is a bar of its own colour: columns 0 .. advance - 2, rows 4 .. 13
// of its 20 x 20 square. The colour of glyph i is the RGB555 value i + 1.
struct GlyphDef {
    const char* text;
    uint8_t advance;
};
const GlyphDef kGlyphs[] = {
    {"a", 5},  {"b", 6},  {"c", 7},  {"d", 4},  {"x", 8},  {"$", 9},  {"0", 6},  {"1", 6},
    {"-", 5},  {"A", 9},  {"あ", 16}, {"い", 16}, {"う", 16}, {"え", 16}, {"。", 12}, {"、", 12},
    {"ム", 16}, {"\t", 3},
};

constexpr int kW = 240;
constexpr int kH = 80;
constexpr uint16_t kBackground = 0x4210;

uint16_t GlyphColour(const char* text) {
    for (size_t i = 0; i < std::size(kGlyphs); ++i)
        if (strcmp(kGlyphs[i].text, text) == 0) return uint16_t(i + 1);
    ADD_FAILURE() << "no test glyph " << text;
    return 0;
}

// A multi-cell glyph sheet: cell r holds row r of every column q of 1500 codes.
std::vector<uint8_t> BuildGlyphSheet(int cellPalette = 0, int paletteCount = 1) {
    std::map<int, std::vector<std::pair<int, size_t>>> rows;  // r -> (q, glyph)
    int maxRow = 0;
    for (size_t i = 0; i < std::size(kGlyphs); ++i) {
        const TextChar ch = TextCharAt(kGlyphs[i].text);
        const int q = int(ch.code) / 1500;
        const int r = int(ch.code) % 1500;
        rows[r].push_back({q, i});
        maxRow = std::max(maxRow, r);
    }
    std::vector<TestCell> cells(size_t(maxRow) + 1, TestCell(1, 1, 0));
    for (auto& [r, list] : rows) {
        int width = 0;
        for (auto& [q, i] : list) width = std::max(width, 20 * (q + 1));
        TestCell cell(width, 20, cellPalette);
        for (auto& [q, i] : list) cell.Fill(20 * q, 4, std::max(1, kGlyphs[i].advance - 1), 10, int(i + 1));
        cells[size_t(r)] = cell;
    }
    std::vector<testing_support::RgbPalette> palettes;
    palettes.push_back(MakePalette([](int i) { return uint16_t(i); }));
    for (int p = 1; p < paletteCount; ++p) palettes.push_back(MakePalette([](int) { return uint16_t(0x7FFF); }));
    return BuildTestV12(cells, palettes);
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        PffTable table;
        for (const GlyphDef& g : kGlyphs) SetPffAdvance(table, g.text, g.advance);
        std::vector<uint8_t> pff = EncodePff(table);
        CBitmapFont& font = gFonts[0];
        ASSERT_EQ(font.LoadWidthTable(pff.data(), uint32_t(pff.size())), 0);
        ASSERT_EQ(AttachTestSheet(font.glyphs, BuildGlyphSheet()), 0);
        font.ResetMetrics();
        font.paletteTable = gTextPalettes;
        for (int t = 0; t < 8; ++t)
            for (uint16_t& e : gTextPalettes[t].entries) e = uint16_t(0x7C00 | t);  // red, table number in blue
        pixels.assign(size_t(kW) * kH, kBackground);
        view.pixels = pixels.data();
        view.pitch = kW;
        view.height = kH;
    }
    void TearDown() override {
        gFonts[0].paletteTable = nullptr;
        gFonts[0].glyphs.FreeData();
    }
    uint16_t At(int x, int y) const { return pixels[size_t(y) * kW + size_t(x)]; }
    // The colour shown inside the bar of a glyph drawn at (x, y).
    uint16_t GlyphAt(int x, int y) const { return At(x, y + 8); }

    std::vector<uint16_t> pixels;
    SurfaceView view;
};

TEST(TextCharTest, CodesFollowTheLeadByteRule) {
    struct Case {
        const char* text;
        uint32_t code;
        int length;
    } cases[] = {
        {"a", 'a', 1},
        {"\n", 0x0A, 1},
        {" x", 0x20, 1},
        {"\x81\x40", 0x4081, 2},      // full-width space
        {"\x82\xA0", 0xA082, 2},      // あ: the little-endian value of the pair
        {"\x83\x80", 0x8083, 2},      // ム: its trail byte is itself a lead byte
        {"\tA", 0x4109, 2},           // a byte below 0x21 joins the next one
        {"\x82", 0x82, 1},            // a lead byte before the terminator stands alone
        {"\t", 0x09, 1},
        {"\xB1", 0xB1, 1},            // half-width kana are one byte
    };
    for (const Case& c : cases) {
        const TextChar ch = TextCharAt(c.text);
        EXPECT_EQ(ch.code, c.code) << c.text;
        EXPECT_EQ(ch.length, c.length) << c.text;
    }
}

TEST_F(FontTest, ResetMetricsFixesTheSpaceAdvances) {
    CBitmapFont& font = gFonts[0];
    EXPECT_EQ(font.advance[0x20], 8);
    EXPECT_EQ(font.advance[0x4081], 16);
    EXPECT_EQ(font.advance[0x4581], 8);
    EXPECT_EQ(font.lineHeight, 18);
    EXPECT_EQ(font.CurrentPalette(), font.defaultPalette);
}

TEST_F(FontTest, ShortAdvanceTableIsRefused) {
    std::vector<uint8_t> shortTable(65535, 1);
    EXPECT_EQ(gFonts[0].LoadWidthTable(shortTable.data(), uint32_t(shortTable.size())), -1);
    EXPECT_EQ(gFonts[0].advance[uint8_t('a')], 5);  // the old table stays
}

TEST_F(FontTest, MeasureTextLineSkipsMarkupAndStopsAtLineEnd) {
    struct Case {
        const char* text;
        int width;
        int nextOffset;  // where the next line starts
    } cases[] = {
        {"abc", 18, 3},
        {"$0abc$-d", 22, 8},      // measured as abcd
        {"100$", 6 + 6 + 6 + 9, 4},  // a "$" at the end is a character ("0" stands for itself: advance 6)
        {"$x", 9 + 8, 2},
        {"$0$1", 9 + 6, 4},       // the second escape is text
        {"$8a$9b", 11, 6},        // consumed like the others
        {"ab\ncd", 11, 3},
        {"\nab", 0, 1},
        {"a\t", 5 + 3, 2},        // a tab at the end is measured alone
        {"a\x82", 5 + 0, 2},      // a lead byte at the end: its own advance (0 here)
        {"a b", 5 + 8 + 6, 3},
        {"あ\x81\x40い", 16 + 16 + 16, 6},
        {"", 0, 0},
    };
    CBitmapFont& font = gFonts[0];
    for (const Case& c : cases) {
        EXPECT_EQ(font.MeasureTextLine(c.text), c.width) << c.text;
        EXPECT_EQ(font.nextLine, c.text + c.nextOffset) << c.text;
    }
    EXPECT_EQ(font.MeasureTextLine(nullptr), 0);
}

TEST_F(FontTest, MeasureTextBlockCountsLines) {
    struct Case {
        const char* text;
        int width;
        int lines;
    } cases[] = {
        {"a\n", 5, 1},
        {"a\n\nb", 6, 3},
        {"", 0, 0},
        {"ab\nabc\na", 18, 3},
        {"$1abc\nx", 18, 2},
    };
    for (const Case& c : cases) {
        int lines = -7;
        EXPECT_EQ(gFonts[0].MeasureTextBlock(c.text, &lines), c.width) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    int lines = -7;
    EXPECT_EQ(gFonts[0].MeasureTextBlock(nullptr, &lines), 0);
    EXPECT_EQ(lines, -7);
}

TEST_F(FontTest, GlyphsLandAtTheirAdvancesAndMeasureEqualsDraw) {
    const char* texts[] = {"abcd", "$0abc$-d", "A$x1", "あいう", "a b\tA"};
    for (const char* t : texts) {
        std::fill(pixels.begin(), pixels.end(), kBackground);
        gFonts[0].SetPalette(gFonts[0].defaultPalette);
        const int end = gFonts[0].DrawTextBlock(view, ViewClip(view), 10, 20, t, 0, 0, 0);
        EXPECT_EQ(end, 10 + gFonts[0].MeasureTextLine(t)) << t;
    }
    std::fill(pixels.begin(), pixels.end(), kBackground);
    gFonts[0].DrawTextBlock(view, ViewClip(view), 10, 20, "abあd", 0, 0, 0);
    EXPECT_EQ(GlyphAt(10, 20), GlyphColour("a"));
    EXPECT_EQ(GlyphAt(15, 20), GlyphColour("b"));
    EXPECT_EQ(GlyphAt(21, 20), GlyphColour("あ"));
    EXPECT_EQ(GlyphAt(21 + 14, 20), GlyphColour("あ"));
    EXPECT_EQ(GlyphAt(37, 20), GlyphColour("d"));
    // Only the glyph's own square shows, nothing of its neighbours in the sheet.
    EXPECT_EQ(At(10, 20 + 20), kBackground);
    EXPECT_EQ(At(37 + 3, 20 + 8), kBackground);
}

TEST_F(FontTest, MarkupSwitchesColourAndTheColourStays) {
    CBitmapFont& font = gFonts[0];
    font.DrawTextBlock(view, ViewClip(view), 10, 20, "$0abc$-d", 0, 0, 0);
    EXPECT_EQ(GlyphAt(10, 20), 0x7C00);      // a, b, c in table 0
    EXPECT_EQ(GlyphAt(15, 20), 0x7C00);
    EXPECT_EQ(GlyphAt(21, 20), 0x7C00);
    EXPECT_EQ(GlyphAt(28, 20), GlyphColour("d"));  // default again

    font.DrawTextBlock(view, ViewClip(view), 10, 40, "a$3b", 0, 0, 0);
    EXPECT_EQ(GlyphAt(10, 40), GlyphColour("a"));
    EXPECT_EQ(GlyphAt(15, 40), 0x7C03);
    font.DrawTextBlock(view, ViewClip(view), 100, 40, "c$9d$8a", 0, 0, 0);  // colour 3 still in force
    EXPECT_EQ(GlyphAt(100, 40), 0x7C03);
    EXPECT_EQ(GlyphAt(107, 40), 0x7C03);
    EXPECT_EQ(GlyphAt(111, 40), 0x7C03);
    EXPECT_EQ(font.CurrentPalette(), gTextPalettes[3].entries);

    font.DrawTextBlock(view, ViewClip(view), 150, 40, "$0$1", 0, 0, 0);  // "$1" is text in colour 0
    EXPECT_EQ(GlyphAt(150, 40), 0x7C00);
    EXPECT_EQ(GlyphAt(159, 40), 0x7C00);
}

TEST_F(FontTest, ConsumeOnlySkipsMarkupWithoutChangingColour) {
    CBitmapFont& font = gFonts[0];
    const int end = font.DrawTextBlock(view, ViewClip(view), 10, 20, "$2ab", 0, 0, 1);
    EXPECT_EQ(end, 21);
    EXPECT_EQ(GlyphAt(10, 20), GlyphColour("a"));
    EXPECT_EQ(font.CurrentPalette(), font.defaultPalette);
}

TEST_F(FontTest, EscapesWithoutPaletteTableSelectNothing) {
    CBitmapFont& font = gFonts[0];
    font.paletteTable = nullptr;
    EXPECT_EQ(font.ParseColorEscape("$0", 0), 2);
    EXPECT_EQ(font.CurrentPalette(), font.defaultPalette);
    EXPECT_EQ(font.ParseColorEscape("$a", 0), 0);
    EXPECT_EQ(font.ParseColorEscape("a$0", 0), 0);
}

TEST_F(FontTest, AlignedBlocksStartEachLineByItsOwnWidth) {
    struct Case {
        int align;
        int firstX;   // start of "abcd" (22 wide)
        int secondX;  // start of "ab" (11 wide)
    } cases[] = {
        {0, 100, 100},
        {1, 100 - 11, 100 - 5},  // halves toward zero
        {2, 100 - 22, 100 - 11},
    };
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), kBackground);
        const int end = gFonts[0].DrawTextBlock(view, ViewClip(view), 100, 10, "abcd\nab", c.align, 30, 0);
        EXPECT_EQ(GlyphAt(c.firstX, 10), GlyphColour("a")) << c.align;
        EXPECT_EQ(GlyphAt(c.secondX, 40), GlyphColour("a")) << c.align;
        EXPECT_EQ(GlyphAt(c.secondX + 5, 40), GlyphColour("b")) << c.align;
        EXPECT_EQ(end, c.secondX + 11) << c.align;
    }
    // A centred line of width 7 ("c") starts at x - 3.
    std::fill(pixels.begin(), pixels.end(), kBackground);
    gFonts[0].DrawTextBlock(view, ViewClip(view), 50, 10, "c", 1, 0, 0);
    EXPECT_EQ(GlyphAt(47, 10), GlyphColour("c"));
    EXPECT_EQ(At(46, 18), kBackground);
}

TEST_F(FontTest, BlockLineHeightAndEndings) {
    CBitmapFont& font = gFonts[0];
    EXPECT_EQ(font.DrawTextBlock(view, ViewClip(view), 10, 10, "ab\n", 0, 0, 0), 21);  // ends after the LF
    font.DrawTextBlock(view, ViewClip(view), 10, 10, "a\nb", 0, 0, 0);                 // line height 0: 18
    EXPECT_EQ(GlyphAt(10, 28), GlyphColour("b"));
    EXPECT_EQ(font.DrawTextBlock(view, ViewClip(view), 33, 10, nullptr, 0, 0, 0), 33);
}

TEST_F(FontTest, GlyphsAreClippedToTheClipRectangle) {
    ClipRect clip;
    clip.x = 12;
    clip.y = 0;
    clip.width = 10;
    clip.height = kH;
    gFonts[0].DrawTextBlock(view, clip, 10, 10, "xx", 0, 0, 0);
    EXPECT_EQ(At(11, 18), kBackground);
    EXPECT_EQ(At(12, 18), GlyphColour("x"));
    EXPECT_EQ(At(21, 18), GlyphColour("x"));
    EXPECT_EQ(At(22, 18), kBackground);
}

TEST_F(FontTest, CodesBeyondTheSheetAdvanceWithoutDrawing) {
    CBitmapFont& font = gFonts[0];
    const uint32_t code = 0xE0 + 256 * 0x4B;  // row 1424: past the last cell of the test sheet
    font.advance[code] = 11;
    ASSERT_GE(int32_t(code % 1500), font.glyphs.CellCount());
    const int end = font.DrawTextBlock(view, ViewClip(view), 10, 10, "\xE0\x4B" "a", 0, 0, 0);
    EXPECT_EQ(end, 10 + 11 + 5);
    EXPECT_EQ(GlyphAt(21, 10), GlyphColour("a"));
    for (int x = 10; x < 21; ++x) EXPECT_EQ(At(x, 18), kBackground);
}

TEST_F(FontTest, GlyphCellsDrawWithPaletteZeroWhateverTheCellNames) {
    CBitmapFont& font = gFonts[0];
    ASSERT_EQ(AttachTestSheet(font.glyphs, BuildGlyphSheet(/*cellPalette=*/1, /*paletteCount=*/2)), 0);
    font.ResetMetrics();
    font.DrawTextBlock(view, ViewClip(view), 10, 10, "a$5b", 0, 0, 0);
    EXPECT_EQ(GlyphAt(10, 10), GlyphColour("a"));  // palette 0, not the white palette 1
    EXPECT_EQ(GlyphAt(15, 10), 0x7C05);            // a single TextPalette, never read past
}

TEST_F(FontTest, OneCellSheetHoldsAllGlyphsInItsOneCell) {
    CBitmapFont& font = gFonts[0];
    // Codes below 1500 lie in column 0: glyph of code k at y offset 20k.
    TestCell cell(20, 20 * 128, 0);
    cell.Fill(0, 20 * 'a' + 4, 4, 10, 1);
    cell.Fill(0, 20 * 'b' + 4, 5, 10, 2);
    ASSERT_EQ(AttachTestSheet(font.glyphs, BuildTestV12({cell}, {MakePalette([](int i) { return uint16_t(i); })})),
              0);
    font.ResetMetrics();
    font.DrawTextBlock(view, ViewClip(view), 10, 10, "ab", 0, 0, 0);
    EXPECT_EQ(GlyphAt(10, 10), 1);
    EXPECT_EQ(GlyphAt(15, 10), 2);
    EXPECT_EQ(At(10, 10 + 20), kBackground);  // the next glyph of the cell is cut away
}

TEST_F(FontTest, WrappedTextBreaksBeforeTheRightEdge) {
    struct Case {
        const char* name;
        const char* text;
        int width;
        std::vector<std::tuple<const char*, int, int>> glyphs;  // glyph, x, line
        int end;
    } cases[] = {
        {"hanging full stop", "あいう。", 49, {{"う", 42, 0}, {"。", 58, 0}}, 70},
        {"hanging comma then next line", "あいう、え", 49, {{"、", 58, 0}, {"え", 10, 1}}, 26},
        {"other character moves down", "あいうえ", 49, {{"う", 42, 0}, {"え", 10, 1}}, 26},
        {"right end exactly on the edge", "ab", 11, {{"a", 10, 0}, {"b", 10, 1}}, 16},
        {"right end one short of the edge", "ab", 12, {{"a", 10, 0}, {"b", 15, 0}}, 21},
        {"line feed", "a\nb", 100, {{"a", 10, 0}, {"b", 10, 1}}, 16},
        {"ends right after a line feed", "ab\n", 100, {{"b", 15, 0}}, 21},
        // The escape before a moved character is not tested again on the new line.
        {"a moved character keeps its text", "aaa$0$1", 20, {{"a", 20, 0}, {"$", 10, 1}, {"1", 19, 1}}, 25},
    };
    for (const auto& c : cases) {
        std::fill(pixels.begin(), pixels.end(), kBackground);
        gFonts[0].SetPalette(gFonts[0].defaultPalette);
        const int end = DrawTextWrapped(view, ViewClip(view), 10, 10, c.width, c.text, 22);
        EXPECT_EQ(end, c.end) << c.name;
        for (const auto& [glyph, x, line] : c.glyphs) {
            const uint16_t expected = strcmp(glyph, "$") == 0 || strcmp(glyph, "1") == 0 ? 0x7C00 : GlyphColour(glyph);
            EXPECT_EQ(GlyphAt(x, 10 + 22 * line), expected) << c.name << ": " << glyph;
        }
    }
}

TEST_F(FontTest, WrappedTextEndsEvenWhenAGlyphNeverFits) {
    const int end = DrawTextWrapped(view, ViewClip(view), 10, 4, 3, "abc", 20);
    EXPECT_EQ(GlyphAt(10, 4), GlyphColour("a"));
    EXPECT_EQ(GlyphAt(10, 24), GlyphColour("b"));
    EXPECT_EQ(GlyphAt(10, 44), GlyphColour("c"));
    EXPECT_EQ(end, 17);
    EXPECT_EQ(DrawTextWrapped(view, ViewClip(view), 10, 4, 30, nullptr, 20), 10);
}

TEST_F(FontTest, FitTextToWidthRemovesWholeCharactersFromTheEnd) {
    struct Case {
        const char* text;
        int maxWidth;
        const char* fitted;
    } cases[] = {
        {"abcd", 22, "abcd"},           // fits already: unchanged
        {"abcd", 21, "abc"},
        {"abcd", 10, "a"},
        {"abcd", 0, ""},
        {"aあ", 20, "a"},
        {"ムa", 16, "ム"},              // the trail byte 0x80 looks like a lead byte
        {"aム", 16, "a"},
        {"a\x82", 4, ""},              // a lone lead byte at the end is one character
        {"\x83\x80\x83\x80" "b", 32, "\x83\x80\x83\x80"},
    };
    for (const Case& c : cases) {
        strcpy(gTextBuffer, c.text);
        const int n = FitTextToWidth(0, c.maxWidth);
        EXPECT_STREQ(gTextBuffer, c.fitted) << c.text << " in " << c.maxWidth;
        EXPECT_EQ(n, int(strlen(c.fitted))) << c.text;
    }
}

TEST_F(FontTest, CopyFontPaletteCopiesTheCurrentColour) {
    uint16_t buffer[256] = {};
    CopyFontPalette(buffer);
    EXPECT_EQ(buffer[5], 5);
    EXPECT_EQ(buffer[255], 255);
    gFonts[0].ParseColorEscape("$6", 0);
    CopyFontPalette(buffer);
    EXPECT_EQ(buffer[5], 0x7C06);
}

TEST_F(FontTest, CopyFontPaletteOfASheetWithoutPalettesClearsTheBuffer) {
    // A damaged or stand-in glyph sheet may hold no palette at all; copying must not read a
    // whole palette past the end of the empty one.
    ASSERT_EQ(AttachTestSheet(gFonts[0].glyphs, std::vector<uint8_t>(8, 0)), 0);  // no palettes, no cells
    gFonts[0].ResetMetrics();  // as the start-up does: the sheet's own (empty) palette becomes the colour
    std::vector<uint16_t> buffer(256, 0x1234);
    CopyFontPalette(buffer.data());
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), uint16_t(0)), 256);
}

TEST(PffWriterTest, RoundTripsThroughTheFontReader) {
    PffTable table;
    EXPECT_EQ(SetPffAdvance(table, "A", 9), 1);
    EXPECT_EQ(SetPffAdvance(table, "迷", 16), 2);
    EXPECT_EQ(SetPffAdvance(table, "", 3), 0);
    const std::vector<uint8_t> bytes = EncodePff(table);
    ASSERT_EQ(bytes.size(), 65536u);
    static CBitmapFont font;
    ASSERT_EQ(font.LoadWidthTable(bytes.data(), uint32_t(bytes.size())), 0);
    EXPECT_EQ(font.advance[uint8_t('A')], 9);
    EXPECT_EQ(font.advance[TextCharAt("迷").code], 16);
    EXPECT_EQ(font.MeasureTextLine("A迷A"), 34);
    EXPECT_EQ(bytes[0xC096], 16);  // 迷 is the pair 0x96 0xC0: its code is the little-endian value
}

}  // namespace

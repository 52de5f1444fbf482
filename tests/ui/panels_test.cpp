// Text colour tables, coloured and shadowed text, panels, the notice panel,
// drop shadows, the waiting banner and the gauges.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/gauges.h"
#include "ui/panels.h"

namespace {

using uitest::UiTest;
using uitest::ViewPixel;

// gScreenView is a view of the one global frame, so each test paints a known background with
// FillFrame before it draws and then samples pixels from it.
class Panels : public UiTest {
protected:
    static uint16_t At(int x, int y) { return ViewPixel(gScreenView, x, y); }
    // Equal sums before and after a call stand for a call that drew nothing. The total starts as
    // uint64_t because 518400 pixels of up to 0xFFFF can reach about 3.4e10, past 32 bits.
    static uint64_t Sum() {
        const uint16_t* p = gScreenView.Pixels16();
        return std::accumulate(p, p + 960 * 540, uint64_t(0));
    }
};

// ---------------------------------------------------------------------------
// Colour tables and coloured text.

TEST_F(Panels, SetupBuildsTheColourTablesFromTheFontPalette) {
    struct Tint {
        uint16_t colour;
        float factor;
    };
    const Tint tints[7] = {{0x5FE0, 0.7f}, {0x7C22, 0.8f}, {0x0362, 0.7f}, {0x0A9F, 0.7f},
                           {0x50FF, 0.7f}, {0x7D61, 0.7f}, {0x358D, 0.5f}};
    // Garbage goes in first, so the zero check further down proves that set-up clears the block
    // and did not just find it empty.
    memset(&gPlayStateBlock, 0xAB, sizeof gPlayStateBlock);
    uint16_t* copy = gScreenCopy.pixels;
    ASSERT_EQ(SetupUiResources(0), 0);
    EXPECT_EQ(gScreenCopy.pixels, copy);  // the work pictures are made only by the full set-up
    for (int t = 0; t < 7; ++t) {
        uint16_t expected[256];
        // Set-up has to leave font 0 on its untinted palette, since the expected tables are
        // derived here from the palette in force after the call.
        memcpy(expected, gFonts[0].CurrentPalette(), sizeof expected);
        TintPalette(expected, tints[t].colour, tints[t].factor);
        EXPECT_EQ(memcmp(gTextPalettes[t].entries, expected, sizeof expected), 0) << t;
    }
    // The eighth table holds one flat colour for every glyph index. Text drawn through it loses
    // its shading, which is what the text shadow relies on.
    for (uint16_t e : gTextPalettes[7].entries) ASSERT_EQ(e, 0x1064);
    EXPECT_EQ(gFonts[0].paletteTable, gTextPalettes);
    EXPECT_EQ(gFonts[1].paletteTable, gTextPalettes);
    for (uint8_t b : gPlayStateBlock.bytes) ASSERT_EQ(b, 0);
    // Without this the memcmp above would also pass if TintPalette changed nothing, because both
    // sides would then equal the font's own palette.
    EXPECT_NE(gTextPalettes[3].entries[1], uitest::kGlyphColour);  // really tinted
    EXPECT_EQ(gFieldSortList.count, 13200);
    EXPECT_EQ(gBgImage.width, 960);
    EXPECT_EQ(gScreenCopy.height, 540);
}

TEST_F(Panels, TextInATableColourPutsTheDefaultBack) {
    uitest::FillFrame(0);
    // The test glyphs advance 8 pixels, so two of them starting at 100 end at 116. The returned
    // value is that end position.
    const int32_t end = DrawTextInColor(gScreenView, 100, 100, "AB", 2, 0, 16, 0, 0);
    EXPECT_EQ(end, 116);
    EXPECT_EQ(At(101, 104), gTextPalettes[2].entries[1]);
    EXPECT_EQ(gFonts[0].CurrentPalette(), gFonts[0].defaultPalette);
    // -1 uses the colour in force and leaves the markup's colour in force.
    DrawTextInColor(gScreenView, 100, 130, "A$4B", -1, 0, 16, 0, 0);
    // The markup "$4" takes no width: A covers columns 100 to 107 and B starts at 108, so column
    // 109 is B's second column.
    EXPECT_EQ(At(101, 134), uitest::kGlyphColour);
    EXPECT_EQ(At(109, 134), gTextPalettes[4].entries[1]);
    EXPECT_EQ(gFonts[0].CurrentPalette(), gTextPalettes[4].entries);
    // The 8-pixel glyph ends at 200 and so covers columns 192 to 199. It comes out in table 4
    // because the call before left that table in force.
    DrawTextInColor(gScreenView, 200, 160, "A", -1, 2, 16, 0, 0);  // right-aligned at 200
    EXPECT_EQ(At(193, 164), gTextPalettes[4].entries[1]);
    // The fonts are global and a markup colour outlives the call that set it, so the default
    // palette goes back by hand.
    gFonts[0].SetPalette(gFonts[0].defaultPalette);
}

TEST_F(Panels, ShadowedTextKeepsItsShadowFlat) {
    uitest::FillFrame(0);
    DrawTextShadowed(gScreenView, 100, 100, "A$3B", 0, 0, 16);
    // The bars cover rows 4..13; the shadow one row lower shows in row 14.
    EXPECT_EQ(At(101, 104), uitest::kGlyphColour);
    EXPECT_EQ(At(109, 104), gTextPalettes[3].entries[1]);
    EXPECT_EQ(At(101, 114), 0x1064);
    // B is drawn through table 3, yet its shadow has the same flat colour as A's: the markup must
    // change the text pass and leave the shadow pass alone.
    EXPECT_EQ(At(109, 114), 0x1064);
    EXPECT_EQ(At(101, 103), 0);
    gFonts[0].SetPalette(gFonts[0].defaultPalette);
}

// ---------------------------------------------------------------------------
// Panels.

TEST_F(Panels, CaptionBoxIsSizedToItsText) {
    gFonts[0].advance[uint8_t('!')] = 4;  // "MMMMMMMMMMMM!" is 100 wide
    uitest::FillFrame(0x7FFF);
    // The text is 12 * 8 + 4 = 100 wide and the panel adds 28, giving 128. Centring gives x = (960
    // - 128) / 2 = 416 and y = (540 - 31) / 2 = 254 with the half dropped.
    DrawCaptionBox(gScreenView, 0, 0, "MMMMMMMMMMMM!", 0, 0x2C9F);
    // A 128 x 31 panel at (416, 254): its outer frame one pixel outside.
    EXPECT_EQ(At(415, 268), 0x0440);
    EXPECT_EQ(At(450, 253), 0x0440);
    EXPECT_EQ(At(414, 268), 0x7FFF);
    EXPECT_EQ(At(450, 252), 0x7FFF);
    EXPECT_EQ(At(416, 254), uitest::kCornerColour);  // corner ornament at (x - 2, y - 2), 4 x 4
    EXPECT_EQ(At(416 + 128 - 14 + 3, 254 + 1), uitest::kCornerColour);
    // A 100-wide caption centred at 480 starts at 430, so 431 is the second column of the first M
    // and 429 lies just before the text.
    EXPECT_EQ(At(431, 261 + uitest::kBarTop), uitest::kGlyphColour);  // caption centred at (480, 261)
    EXPECT_NE(At(429, 261 + uitest::kBarTop), uitest::kGlyphColour);
    EXPECT_EQ(At(526, 261 + uitest::kBarTop), uitest::kGlyphColour);  // its last glyph, "!", ends at 530
    // The narrowed "!" lives in the shared font, so its usual advance is put back or later widths
    // would come out 4 short.
    gFonts[0].advance[uint8_t('!')] = uint8_t(uitest::kAdvance);
}

TEST_F(Panels, PanelFillAndOutlines) {
    uitest::FillFrame(0);
    DrawPanel(gScreenView, 100, 100, 200, 80, 0x7C00, 0x001F, 0);
    // The fill is weighted in 256ths: int(0.8 * 256) is 204, which leaves 256 - 204 = 52 as the
    // last argument. The cast drops the fraction, so the same rounding has to be used here to
    // match exactly.
    const uint16_t filled = BlendRgb555(0, 0, 0, 248, 256 - int(0.8f * 256.0f));
    // Halftone: row k of the panel covers columns (k & 1), (k & 1) + 2, ...
    const uint16_t speckled = BlendRgb555(filled, Red8(0x0C22), Green8(0x0C22), Blue8(0x0C22), 256 - int(0.1f * 256));
    // Row 40 of the panel is even, so its even columns are speckled: column 50 (x 150) is and
    // column 51 (x 151) is not. One row lower the pattern shifts and x 151 is speckled.
    EXPECT_EQ(At(151, 140), filled);
    EXPECT_EQ(At(150, 140), speckled);
    EXPECT_EQ(At(151, 141), speckled);
    EXPECT_EQ(At(99, 140), 0x0440);
    EXPECT_EQ(At(300, 140), gFadeTables[4][0]);  // the drop shadow beside it (black stays black)
}

TEST_F(Panels, PanelCutAtTheRightEdgeOrNotDrawnOffScreen) {
    uitest::FillFrame(0x3DEF);
    // The panel would end at column 1000. Drawn with the last argument 0, its outline falls off
    // screen, and the pixel kept here is the reference for the cut version.
    DrawPanel(gScreenView, 900, 100, 100, 50, 0x7C00, 0x001F, 0);
    const uint16_t unclipped = At(958, 120);
    uitest::FillFrame(0x3DEF);
    // With the last argument 1 the width is cut to 960 - 900 = 60 before the outline and corners
    // are placed, so they move onto the screen.
    DrawPanel(gScreenView, 900, 100, 100, 50, 0x7C00, 0x001F, 1);
    EXPECT_NE(At(958, 120), unclipped);  // the inner outline runs down the screen's last columns
    EXPECT_EQ(At(947, 99), uitest::kCornerColour);  // corner at x + 60 - 14
    EXPECT_NE(At(930, 120), 0x3DEF);
    // Negative or off-screen corners draw nothing.
    for (auto [x, y] : {std::pair{-5, 100}, std::pair{100, -1}, std::pair{960, 100}, std::pair{100, 540}}) {
        uitest::FillFrame(0x3DEF);
        const uint64_t before = Sum();
        DrawPanel(gScreenView, x, y, 100, 50, 0x7C00, 0x001F, 1);
        EXPECT_EQ(Sum(), before) << x << "," << y;
    }
    uitest::FillFrame(0x3DEF);
    const uint64_t before = Sum();
    // Centring gives (960 - 100) / 2 = 430, and the offset of -500 makes that -70. A panel reached
    // through the centring helper is dropped for a negative corner just like a direct one.
    DrawCenteredPanel(gScreenView, -500, 0, 100, 50, "M", 0, 0x7C00, 0x001F);  // x = -70
    EXPECT_EQ(Sum(), before);
}

TEST_F(Panels, DropShadowBands) {
    uitest::FillFrame(0x7FFF);
    // The right band starts at x + w = 150 and the bottom band at y + h = 120, both set in by the
    // depth of 4 at their near ends. Each is 3 pixels of table 4 followed by a single line of
    // table 5, so the shadow ends at column 153 and row 123.
    DrawDropShadow(gScreenView, 100, 100, 50, 20, 4);
    const uint16_t w = 0x7FFF, f4 = gFadeTables[4][w], f5 = gFadeTables[5][w];
    struct Probe {
        int x, y;
        uint16_t colour;
    };
    const Probe probes[] = {
        {150, 104, f4}, {152, 119, f4}, {104, 120, f4}, {152, 122, f4},  // the bands
        {153, 104, f5}, {153, 122, f5}, {104, 123, f5}, {153, 123, f5},  // the outer lines
        {150, 103, w},  {149, 110, w},  {103, 120, w},  {154, 110, w},  {110, 124, w},
    };
    for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.colour) << p.x << "," << p.y;
    uitest::FillFrame(0x7FFF);
    const uint64_t before = Sum();
    // The last column would be 940 + 20 + 4 - 1 = 963, beyond 959. The whole shadow is left out,
    // including the part that would have fitted.
    DrawDropShadow(gScreenView, 940, 100, 20, 20, 4);  // would reach column 963
    EXPECT_EQ(Sum(), before);
}

TEST_F(Panels, NoticePanel) {
    uitest::FillFrame(0x7FFF);
    DrawNoticePanel(gScreenView);
    EXPECT_EQ(At(300, 250), uitest::kNoticeColour);
    EXPECT_EQ(At(231, 250), uitest::kEdgeColour);
    EXPECT_EQ(At(727, 250), uitest::kEdgeColour);
    EXPECT_EQ(At(725, 250), uitest::kNoticeColour);
    // Row 311 is the panel's last row and is darkened over the tiled fill. With row 228 as the
    // first, 228 rows stay free both above and below.
    EXPECT_EQ(At(300, 311), gFadeTables[3][uitest::kNoticeColour]);
    // The top row is a blend over the tile colour: int(0.28 * 256) is 71, so the weight passed is
    // 185.
    EXPECT_EQ(At(300, 228), BlendRgb555(uitest::kNoticeColour, 176, 144, 200, 256 - int(0.28f * 256.0f)));
    EXPECT_EQ(At(300, 312), gFadeTables[4][0x7FFF]);  // shadow of depth 3 below
    EXPECT_EQ(At(229, 250), 0x7FFF);
    EXPECT_EQ(At(300, 227), 0x7FFF);
}

// Tile cells without width or height (or none at all) have nothing to tile with.
TEST_F(Panels, NoticePanelWithEmptyCellsStillEnds) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{20, 0}, std::pair{0, 20}, std::pair{-1, -1}}) {
        // The pair with -1 stands for a sheet that has no cells at all, as opposed to cells of
        // zero size.
        if (w < 0) {
            gMesBoxSheet.FreeData();
        } else {
            // Cells 14 and 15 supply the tiling, so just these two get the odd size while the
            // other cells stay valid.
            std::vector<uitest::TestCell> cells(16, uitest::TestCell(1, 1));
            cells[14] = uitest::TestCell(w, h);
            cells[15] = uitest::TestCell(w, h);
            uitest::Attach(gMesBoxSheet, cells);
        }
        uitest::FillFrame(0x7FFF);
        DrawNoticePanel(gScreenView);
        // A tiling loop that steps by a width or height of 0 would stay in place for ever, so
        // getting here is part of the test. The fill is missing, but the bottom row is still
        // darkened, so the drawing after the tiling goes on.
        EXPECT_EQ(At(300, 250), 0x7FFF) << w << "x" << h;
        EXPECT_EQ(At(300, 311), gFadeTables[3][0x7FFF]) << w << "x" << h;
    }
}

TEST_F(Panels, WaitingBanner) {
    uitest::FillFrame(0x7FFF);
    DrawWaitingBanner(gScreenView, 100, "MMMM");
    // The two fades stack: the whole band goes through table 2 first, and the halftone pixels then
    // go through table 6 on top of that result.
    const uint16_t w = 0x7FFF, dark = gFadeTables[2][w], darker = gFadeTables[6][dark];
    // Rows 220 .. 319; halftone on even columns of even rows, odd columns of odd rows.
    EXPECT_EQ(At(40, 219), w);
    EXPECT_EQ(At(40, 220), darker);
    EXPECT_EQ(At(41, 220), dark);
    EXPECT_EQ(At(41, 319), darker);
    EXPECT_EQ(At(40, 320), w);
    // Ornaments every 73 pixels from x -8, at y 218 and y 312 (6 rows each).
    for (int bx : {-8, 65, 138, 941}) {
        // The first ornament starts 8 pixels left of the screen, so the probe is moved to the
        // first visible columns. The last start is -8 + 13 * 73 = 941.
        EXPECT_EQ(At(std::max(bx, 0) + 1, 218), uitest::kOrnamentColour) << bx;
        EXPECT_EQ(At(std::max(bx, 0) + 1, 317), uitest::kOrnamentColour) << bx;
    }
    EXPECT_EQ(At(70, 217), w);
    EXPECT_EQ(At(70, 318), dark);
    // The text centred at 480 with its top at 260.
    EXPECT_EQ(At(465, 260 + uitest::kBarTop), uitest::kGlyphColour);
    EXPECT_NE(At(463, 260 + uitest::kBarTop), uitest::kGlyphColour);
    EXPECT_NE(At(465, 259 + uitest::kBarTop), uitest::kGlyphColour);
    uitest::FillFrame(0x7FFF);
    // A height of 200 puts the top at (540 - 200) / 2 = 170. A null text still draws the band.
    DrawWaitingBanner(gScreenView, 200, nullptr);
    EXPECT_EQ(At(40, 169), w);
    EXPECT_EQ(At(40, 170), darker);
    // Both columns are even and so share the same halftone phase; a glyph at the centre would make
    // them differ.
    EXPECT_EQ(At(480, 270), At(482, 270));  // no text
}

// ---------------------------------------------------------------------------
// Gauges.

TEST_F(Panels, BarGauge) {
    struct Case {
        int32_t value, max, colour;
        int coloured, dark;
    };
    // 7 of 10 over 30 pixels gives 21 coloured columns and 9 dark ones. A colour of -1 leaves the
    // filled part undrawn and keeps the dark rest, and a maximum of 0 or less draws nothing.
    const Case cases[] = {
        {7, 10, 0x7C00, 21, 9}, {0, 10, 0x7C00, 0, 30}, {10, 10, 0x7C00, 30, 0},
        {7, 10, -1, 0, 9},      {5, 0, 0x7C00, 0, 0},   {5, -3, 0x7C00, 0, 0},
    };
    for (const Case& c : cases) {
        uitest::FillFrame(0x1111);
        DrawBarGauge(gScreenView, RectXYWH{100, 100, 30, 4}, c.value, c.max, c.colour);
        int coloured = 0, dark = 0;
        // The scan begins 10 pixels before the gauge and ends 10 after it, so columns drawn
        // outside 100 to 129 would be counted too.
        for (int x = 90; x < 140; ++x) {
            coloured += At(x, 101) == 0x7C00;
            dark += At(x, 101) == 0x0400;
        }
        EXPECT_EQ(coloured, c.coloured) << c.value << "/" << c.max;
        EXPECT_EQ(dark, c.dark) << c.value << "/" << c.max;
        if (c.coloured) {
            EXPECT_EQ(At(100, 103), 0x7C00);
            EXPECT_EQ(At(100, 104), 0x1111);
        }
    }
    uitest::FillFrame(0x1111);
    DrawBarGauge(gScreenView, RectXYWH{100, 50, 30, 4}, 7, 10, 0x7C00);  // above the play field
    EXPECT_EQ(At(100, 51), 0x1111);
}

TEST_F(Panels, SpriteGauge) {
    struct Case {
        int32_t value, max;
        int width;  // visible columns of the 100-wide cell
    };
    // The width is 100 * value / max rounded down, so 999 of 1000 gives 99. A small value above 0
    // still gets one column: 1 of 1000 would round to 0 but shows 1. Values are held between 0 and
    // max, and a max of 0 shows nothing.
    const Case cases[] = {{1, 1000, 1}, {0, 1000, 0}, {500, 1000, 50}, {2000, 1000, 100},
                          {-5, 1000, 0}, {999, 1000, 99}, {3, 0, 0}};
    for (const Case& c : cases) {
        uitest::FillFrame(0);
        DrawHudGauge(gScreenView, c.value, c.max);
        int width = 0;
        for (int x = 570; x < 700; ++x) width += At(x, 45) == uitest::kGaugeColour;
        EXPECT_EQ(width, c.width) << c.value << "/" << c.max;
        if (c.width) {
            EXPECT_EQ(At(578, 43), uitest::kGaugeColour);
        }
    }
}

}  // namespace

// The game's pointer, the tap ripples and the whole-view helpers.
#include <gtest/gtest.h>

#include <vector>

#include "dungeon/dungeon_core.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/sheet.h"
#include "tests/support/v12_builder.h"
#include "ui/button.h"
#include "ui/frame_counters.h"

using testing_support::AttachTestSheet;
using testing_support::BuildTestV12;
using testing_support::MakePalette;
using testing_support::TestCell;

namespace {

// Draws the pointer and the tap ripples into a private 960 x 540 frame and reads single pixels
// back. The fixture points the global gScreenView at that frame and loads gCursorSheet with four
// plain blocks, so the colour found tells which cell was drawn and how it was blended. Tests then
// set the globals that steer the pointer (mode, held keys, mouse position, hovered button, blink
// counter) before they call a draw. The last test needs no fixture and runs the whole-view helpers
// on a surface of its own.
constexpr uint16_t kBackground = 0x2108;  // 8-bit channels 64, 64, 64
// Pointer cells 0 .. 3: 12 x 12 solid blocks, cell k drawn in colour kCellColour[k].
constexpr uint16_t kCellColour[4] = {0x2800, 0x0140, 0x000A, 0x0C63};

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.assign(960 * 540, kBackground);
        // The view is global and would keep pointing into frame after the fixture is destroyed, so
        // TearDown puts the saved one back.
        saved = gScreenView;
        gScreenView.pixels = frame.data();
        gScreenView.x = 0;
        gScreenView.y = 0;
        gScreenView.pitch = 960;
        gScreenView.height = 540;
        std::vector<TestCell> cells;
        std::vector<testing_support::RgbPalette> palettes;
        // Every entry of palette k is the same colour, so the index used to fill a cell does not
        // matter and cell k is recognised by kCellColour[k] alone.
        for (int k = 0; k < 4; ++k) {
            cells.push_back(TestCell(12, 12, k).Fill(0, 0, 12, 12, 0));
            palettes.push_back(MakePalette([k](int) { return kCellColour[k]; }));
        }
        ASSERT_EQ(AttachTestSheet(gCursorSheet, BuildTestV12(cells, palettes)), 0);
        gScreenFlags = 0;
        gCursorMode = 0;
        gHeldKeys = 0;
        gHoveredButton = -1;
        gBlinkCounters.c12 = 0;
        ClearTapEffects();
        BuildFadeTables();
    }
    void TearDown() override {
        gScreenView = saved;
        gCursorSheet.FreeData();
        ClearTapEffects();
        gScreenFlags = 0;
        gCursorMode = 0;
    }
    uint16_t At(int x, int y) const { return frame[size_t(y) * 960 + size_t(x)]; }
    // Whether a 12 x 12 pointer cell covers exactly the square at (x, y): its
    // inside differs from the background and the pixels just outside do not.
    bool DrawnAt(int x, int y) const {
        // At has no bounds check, so x and y must be at least 1 and the cell must end before the
        // last column and row.
        return At(x + 5, y + 5) != kBackground && At(x - 1, y + 5) == kBackground &&
               At(x + 12, y + 5) == kBackground && At(x + 5, y - 1) == kBackground &&
               At(x + 5, y + 12) == kBackground;
    }
    bool NothingDrawn() const {
        for (uint16_t p : frame)
            if (p != kBackground) return false;
        return true;
    }
    // The additive result over the plain background. For cell 0, red is 64 + 80 = 144, channel 18,
    // while green and blue stay at 8.
    static uint16_t Added(int cell) { return AddRgb555(kBackground, Red8(kCellColour[cell]), Green8(kCellColour[cell]), Blue8(kCellColour[cell])); }

    std::vector<uint16_t> frame;
    SurfaceView saved;
};

TEST_F(PointerTest, PlaceAndLookFollowTheModeOutsideBattle) {
    struct Case {
        uint16_t mode;
        int bob;
        bool ctrl;
        int x, y;
        uint16_t inside;  // colour inside the cell
    } cases[] = {
        {0, 3, false, 75, 125, kCellColour[0]},  // soft edges: the inside is the cell's own colour
        {1, 3, false, 75, 125, kCellColour[1]},
        {2, 3, false, 67, 178, kCellColour[2]},
        {2, 0, false, 67, 175, kCellColour[2]},
        {0, 0, true, 75, 125, Added(0)},        // Ctrl: additive
        {2, 5, true, 67, 180, Added(2)},
    };
    // With the mouse at (100, 200), modes 0 and 1 put the cell at (-25, -75) from it and ignore
    // the bob. Mode 2 uses (-33, -25 + bob), so a bob of 3 gives y = 200 - 25 + 3 = 178.
    for (const Case& c : cases) {
        std::fill(frame.begin(), frame.end(), kBackground);
        gCursorMode = c.mode;
        gBlinkCounters.c12 = c.bob;
        gHeldKeys = c.ctrl ? kKeyCtrl : 0;
        gMouseX = 100;
        gMouseY = 200;
        DrawMouseCursor();
        EXPECT_TRUE(DrawnAt(c.x, c.y)) << "mode " << c.mode << " bob " << c.bob;
        EXPECT_EQ(At(c.x + 5, c.y + 5), c.inside) << "mode " << c.mode << " ctrl " << c.ctrl;
        if (!c.ctrl) {
            EXPECT_NE(At(c.x, c.y + 5), c.inside) << "soft edge blended";
        }
    }
}

TEST_F(PointerTest, BattleStatesChooseThePointer) {
    struct Case {
        const char* name;
        // As the case names show, the three flags are in order: a battle is on, it is running, the
        // queen stands still.
        BattlePointerState battle;
        int hovered;
        uint16_t mode;
        bool drawn;
        int x, y;
        uint16_t inside;
    } cases[] = {
        {"paused: cell 2 additive whatever the mode", {true, false, true}, -1, 0, true, 67, 175, Added(2)},
        {"paused over a button", {true, false, false}, 4, 1, true, 67, 175, Added(2)},
        {"running, queen still", {true, true, true}, -1, 1, true, 75, 125, Added(1)},
        {"running, queen walking", {true, true, false}, -1, 0, false, 0, 0, 0},
        {"running over a button", {true, true, false}, 3, 0, true, 75, 125, kCellColour[0]},
        {"no battle", {false, false, false}, -1, 0, true, 75, 125, kCellColour[0]},
    };
    for (const Case& c : cases) {
        std::fill(frame.begin(), frame.end(), kBackground);
        gCursorMode = c.mode;
        gHoveredButton = c.hovered;
        gMouseX = 100;
        gMouseY = 200;
        DrawPointer(c.battle);
        // Rows with nothing to draw carry a dummy place of (0, 0), where DrawnAt would read column
        // -1, so the whole frame is checked instead.
        if (!c.drawn) {
            EXPECT_TRUE(NothingDrawn()) << c.name;
            continue;
        }
        EXPECT_TRUE(DrawnAt(c.x, c.y)) << c.name;
        EXPECT_EQ(At(c.x + 5, c.y + 5), c.inside) << c.name;
    }
}

TEST_F(PointerTest, HiddenPointerStillDrawsRipples) {
    gScreenFlags = 1;
    gMouseX = 100;
    gMouseY = 200;
    AddTapEffect(300, 300);
    DrawMouseCursor();
    EXPECT_FALSE(DrawnAt(75, 125));
    EXPECT_TRUE(DrawnAt(270, 270));
    // One draw has used up the first of the ripple's five frames, although the pointer itself was
    // hidden.
    EXPECT_EQ(gTapEffects[0].life, 4);
}

TEST_F(PointerTest, RipplesFadeOverFiveFrames) {
    gScreenFlags = 1;
    AddTapEffect(100, 100);  // at (70, 70)
    const uint16_t s = kCellColour[3];
    std::vector<uint16_t> seen;
    // The sixth pass shows that the ripple has ended. The background is restored before each pass,
    // since blends would otherwise pile up on the previous frame.
    for (int frameNo = 0; frameNo < 6; ++frameNo) {
        std::fill(frame.begin(), frame.end(), kBackground);
        DrawTapEffects();
        seen.push_back(At(75, 75));
    }
    // First frame: opaque, then the same cell added once more.
    EXPECT_EQ(seen[0], AddRgb555(s, Red8(s), Green8(s), Blue8(s)));
    // Then alpha 0.8, 0.6, 0.4, 0.2 of the sprite over the background.
    const float alphas[4] = {0.8f, 0.6f, 0.4f, 0.2f};
    // The sprite takes the pixel's place in BlendRgb555, so a is its own weight. At 0.8, a is 204
    // and each channel is (24 * 204 >> 8) + (64 * 52 >> 8) = 19 + 13 = 32, channel 4.
    for (int i = 0; i < 4; ++i) {
        const int a = int(alphas[i] * 256.0f);
        EXPECT_EQ(seen[size_t(i) + 1], BlendRgb555(s, Red8(kBackground), Green8(kBackground), Blue8(kBackground), a))
            << "frame " << i + 1;
    }
    EXPECT_EQ(seen[5], kBackground);  // gone after five frames
    EXPECT_EQ(gTapEffects[0].life, 0);
}

TEST_F(PointerTest, RipplesNearTheTopLeftUseSignedPositions) {
    gScreenFlags = 1;
    AddTapEffect(25, 26);  // corner at (-5, -4): only the cell's last columns and rows show
    DrawTapEffects();
    EXPECT_NE(At(0, 0), kBackground);
    // The cell's last column and row, 11 - 5 = 6 and 11 - 4 = 7, so this is its bottom right
    // corner.
    EXPECT_NE(At(6, 7), kBackground);
    EXPECT_EQ(At(7, 0), kBackground);  // column 7 is the cell's column 12: past its right edge
    EXPECT_EQ(At(0, 8), kBackground);
}

TEST(SurfaceHelpersTest, ClearDimAndSpotlight) {
    BuildFadeTables();
    std::vector<uint16_t> px(960 * 540, 0x7FFF);
    SurfaceView v;
    v.pixels = px.data();
    v.pitch = 960;
    v.height = 540;

    DimSurface(v);
    EXPECT_EQ(px[0], 0x3DEF);
    EXPECT_EQ(px.back(), 0x3DEF);

    ClearSurface(v);
    for (size_t i : {size_t(0), px.size() / 2, px.size() - 1}) EXPECT_EQ(px[i], 0);

    struct Case {
        RectXYWH rect;
        int litX, litY;           // a pixel that keeps its brightness (-1: none)
        std::vector<std::pair<int, int>> dark;  // pixels that are darkened
    } cases[] = {
        {{0, 0, 960, 540}, 480, 270, {}},
        {{100, 50, 200, 100}, 150, 100, {{99, 100}, {300, 100}, {150, 49}, {150, 150}, {0, 0}, {959, 539}}},
        {{100, 50, 0, 100}, -1, -1, {{100, 100}, {99, 100}, {0, 0}, {959, 539}}},
    };
    for (const Case& c : cases) {
        std::fill(px.begin(), px.end(), 0x7FFF);
        // The lit area is half-open: x = 100 with width 200 keeps columns 100 to 299 and darkens
        // 99 and 300. A rectangle of zero width lights nothing, so even its own corner goes dark.
        DarkenOutsideRect(v, c.rect, 3);
        if (c.litX >= 0) {
            EXPECT_EQ(px[size_t(c.litY) * 960 + size_t(c.litX)], 0x7FFF);
        }
        for (auto [x, y] : c.dark) EXPECT_EQ(px[size_t(y) * 960 + size_t(x)], 0x3DEF) << x << "," << y;
        if (c.dark.empty()) {
            for (uint16_t p : px) ASSERT_EQ(p, 0x7FFF);
        }
    }
}

}  // namespace

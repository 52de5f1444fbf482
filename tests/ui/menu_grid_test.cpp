// The menu focus grid: keyboard navigation with wrapping, disabled buttons
// and the nearest rule, its cell table, and the cursor highlight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace {

using uitest::PlayedSounds;
using uitest::UiTest;
using uitest::ViewPixel;

// Exercises CMenuGrid, a table of button pointers stored row by row with a cursor index, -1 for no
// focus. Allocate sizes and empties it, SetRun and SetCell fill it, and Navigate reads gRepeatDirs
// and moves the cursor over enabled buttons. The grid keeps the addresses it is given, so the
// buttons must outlive it, and later changes to their position or state count at once. The toolbar
// test works on the global gMenuGrid, the others on grids of their own.
constexpr uint16_t kUp = kDir8, kDown = kDir2, kLeft = kDir4, kRight = kDir6;

// A grid of cols x rows buttons laid out as a table (cell (c, r) at x 100c,
// y 50r), with the cells whose index appears in `disabled` disabled.
struct Layout {
    int cols, rows;
    // The grid points into this vector, so it must not be resized, and a Layout not copied, once
    // the constructor has run.
    std::vector<UiButton> buttons;
    CMenuGrid grid;
    Layout(int c, int r, const std::vector<int>& disabled = {}) : cols(c), rows(r), buttons(size_t(c * r)) {
        for (int i = 0; i < c * r; ++i) buttons[size_t(i)] = UiButton{100 * (i % c), 50 * (i / c), 90, 40, nullptr, 1, 0};
        for (int i : disabled) buttons[size_t(i)].state = kButtonDisabled;
        // EXPECT rather than ASSERT, which returns from the function and does not compile in a
        // constructor.
        EXPECT_EQ(grid.Allocate(c, r), 0);
        grid.SetRun(0, 0, buttons.data(), c * r);
    }
    // Puts the keys straight into the gate's output, so no repeat countdown applies, and clears
    // them afterwards.
    void Press(uint16_t dirs) {
        gRepeatDirs = dirs;
        grid.Navigate();
        gRepeatDirs = 0;
    }
};

struct NavCase {
    const char* name;
    int cols, rows;
    std::vector<int> disabled;
    int start;
    std::vector<uint16_t> keys;
    std::vector<int> cursors;  // after each key
};

class Grid : public UiTest {};

TEST_F(Grid, Navigation) {
    // A first key acts like a step down from row 0 whatever its direction: it gives cell 1 in a 1
    // x 5 menu and cell 2 when row 1 is disabled, while a single row leaves only cell 0. With rows
    // 1 and 2 disabled, down from 0 gives 3, up returns to 0 and up again wraps to 4.
    const NavCase cases[] = {
        {"first key of a 1 x 5 menu goes to cell 1", 1, 5, {}, -1, {kDown}, {1}},
        {"any direction starts the focus the same way", 1, 5, {}, -1, {kLeft}, {1}},
        {"first key of a 2 x 1 box stays on cell 0", 2, 1, {}, -1, {kRight}, {0}},
        {"up from row 0 wraps to the last row", 1, 5, {}, 0, {kUp}, {4}},
        {"down from the last row wraps to row 0", 1, 5, {}, 4, {kDown, kDown}, {0, 1}},
        {"disabled rows are passed over", 1, 5, {1, 2}, 0, {kDown, kUp, kUp}, {3, 0, 4}},
        {"right and left wrap within the row", 3, 2, {}, 0, {kRight, kRight, kRight, kLeft}, {1, 2, 0, 2}},
        {"right skips disabled cells of the row", 4, 1, {1, 2}, 0, {kRight, kRight}, {3, 0}},
        {"right with every other cell disabled stays", 3, 1, {1, 2}, 0, {kRight, kLeft}, {0, 0}},
        {"up wins over down, down over right, right over left", 3, 3, {}, 4,
         {uint16_t(kUp | kDown | kRight | kLeft), uint16_t(kDown | kRight | kLeft), uint16_t(kRight | kLeft)},
         {1, 4, 5}},
        {"a first key with row 1 disabled goes on to row 2", 1, 4, {1}, -1, {kUp}, {2}},
        {"no key leaves the cursor", 2, 2, {}, 3, {0, uint16_t(kDir1 | kDir9)}, {3, 3}},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l(c.cols, c.rows, c.disabled);
        l.grid.cursor = c.start;
        ASSERT_EQ(c.keys.size(), c.cursors.size());
        for (size_t k = 0; k < c.keys.size(); ++k) {
            l.Press(c.keys[k]);
            EXPECT_EQ(l.grid.cursor, c.cursors[k]) << k;
        }
    }
}

TEST_F(Grid, AVerticalMoveLandsOnTheNearestEnabledButtonOfTheNewRow) {
    Layout l(3, 2);
    // Row 1 staggered: its buttons lie at x 180, 260 and 20.
    l.buttons[3].x = 180;
    l.buttons[4].x = 260;
    l.buttons[5].x = 20;
    l.grid.cursor = 0;  // x 0
    l.Press(kDown);
    // Distances from x 0 are 180, 260 and 20, so the third button wins although it stands in
    // another column of the table. From x 200 below they are 20, 60 and 180.
    EXPECT_EQ(l.grid.cursor, 5);
    l.grid.cursor = 2;  // x 200
    l.Press(kDown);
    EXPECT_EQ(l.grid.cursor, 3);
}

TEST_F(Grid, NearestRuleWeighsRowsAndKeepsTheFirstOfEqualCandidates) {
    UiButton b[3] = {{90, 50, 10, 10, nullptr, 1, 0}, {112, 50, 10, 10, nullptr, 1, 0}, {110, 50, 10, 10, nullptr, 1, 0}};
    CMenuGrid g;
    ASSERT_EQ(g.Allocate(3, 1), 0);
    g.SetRun(0, 0, b, 3);
    // The first two arguments are the first and last cell of the range, both included, the others
    // the point to measure from.
    EXPECT_EQ(g.FocusNearestInRow(0, 1, 100, 50), 0);  // distances 10 and 12
    EXPECT_EQ(g.FocusNearestInRow(0, 2, 100, 50), 0);  // 10, 12 and 10: the first of the tie
    EXPECT_EQ(g.FocusNearestInRow(1, 2, 111, 50), 1);  // 1 and 1
    EXPECT_EQ(g.cursor, 1);
    b[0].y = 51;  // one row pixel weighs a hundred columns
    b[1].x = 180;
    // Cell 0 now counts 1 * 100 = 100 and cell 1 counts 180 - 90 = 90.
    EXPECT_EQ(g.FocusNearestInRow(0, 1, 90, 50), 1);
    EXPECT_EQ(g.FocusNearestInRow(2, 1, 90, 50), -1);
    b[0].state = b[1].state = kButtonDisabled;
    g.cursor = 2;
    EXPECT_EQ(g.FocusNearestInRow(0, 1, 90, 50), -1);
    EXPECT_EQ(g.cursor, 2);
}

TEST_F(Grid, ToolbarRowOfDisabledButtonsIsPassedToTheNearestInRowTwo) {
    gPlayKind = 0;  // story play: buttons 19 to 34 disabled
    ASSERT_EQ(SetupToolbarButtons(2), 0);
    UiButton* t = GetButtonSet(0);
    struct Case {
        int from;      // cell of row 0
        uint16_t key;
        UiButton* expected;
    };
    // Button 1 lies at x 485, button 0 at x 850; row 2 holds buttons 2 .. 18 (x 50 .. 858).
    const Case cases[] = {{0, kDown, &t[11]}, {1, kDown, &t[18]}, {0, kUp, &t[11]}};
    // Row 1 holds only disabled buttons, so down passes it; up from row 0 wraps to the last row,
    // which is also row 2.
    for (const Case& c : cases) {
        gMenuGrid.cursor = c.from;
        gRepeatDirs = c.key;
        gMenuGrid.Navigate();
        EXPECT_EQ(gMenuGrid.GetCurrent(), c.expected) << c.from;
    }
    gRepeatDirs = 0;
}

TEST_F(Grid, EveryMoveAndTheStartPlaySoundTwo) {
    Layout l(2, 2);
    headless::ClearAudioLog();
    l.Press(kDown);  // start
    l.Press(kRight);
    l.Press(0);
    l.Press(kUp);
    EXPECT_EQ(PlayedSounds(), (std::vector<int>{2, 2, 2}));
}

TEST_F(Grid, NoDirectionWithACursorClearsTheLastKeyAndTheTickCounter) {
    Layout l(1, 3);
    l.grid.cursor = 0;
    l.Press(kDown);
    EXPECT_EQ(l.grid.lastKey, kDown);
    gTickCounter = 99;
    l.Press(0);
    EXPECT_EQ(l.grid.lastKey, 0);
    EXPECT_EQ(gTickCounter, 0u);
    // Without a cursor nothing is touched.
    l.grid.cursor = -1;
    gTickCounter = 99;
    l.Press(0);
    EXPECT_EQ(gTickCounter, 99u);
}

TEST_F(Grid, CellsOutsideTheTableAreNeverWritten) {
    UiButton b[40] = {};
    // One table of 2 x 2 with guard cells around it.
    CMenuGrid g;
    ASSERT_EQ(g.Allocate(2, 2), 0);
    // Column 2 of row 0 would compute index 2, which exists in the table, so the column has to be
    // checked by itself.
    g.SetCell(2, 0, &b[0]);
    g.SetCell(0, 2, &b[0]);
    g.SetCell(-1, 0, &b[0]);
    g.SetRun(1, 1, b, 40);  // runs past the last cell: cut
    g.SetRun(0, 0, b, 0);
    EXPECT_EQ(g.items[0], nullptr);
    EXPECT_EQ(g.items[1], nullptr);
    EXPECT_EQ(g.items[2], nullptr);
    // Index 1 * 2 + 1 = 3 took the first button of the run; the other 39 had no cell.
    EXPECT_EQ(g.items[3], &b[0]);
    g.cursor = 4;
    EXPECT_EQ(g.GetCurrent(), nullptr);
    g.Clear();
    g.SetCell(0, 0, &b[0]);  // no table: nothing
    EXPECT_EQ(g.items, nullptr);
    EXPECT_EQ(g.cursor, -1);
    EXPECT_EQ(g.GetCurrent(), nullptr);
}

TEST_F(Grid, AllocateGivesAnEmptyTableWithoutCursor) {
    UiButton b{0, 0, 1, 1, nullptr, 1, 0};
    CMenuGrid g;
    ASSERT_EQ(g.Allocate(3, 2), 0);
    g.SetRun(0, 0, &b, 1);
    g.cursor = 0;
    // A second Allocate drops the old cells and the cursor, so the grid can be reused without
    // Clear.
    ASSERT_EQ(g.Allocate(4, 4), 0);
    EXPECT_EQ(g.cursor, -1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(g.items[i], nullptr);
    EXPECT_EQ(gErrorFlags & 1, 0);
}

TEST_F(Grid, CursorHighlightAndSwingingArrow) {
    UiButton b{100, 60, 80, 30, nullptr, kButtonDisabled, 0};  // highlighted even when disabled
    CMenuGrid g;
    ASSERT_EQ(g.Allocate(1, 1), 0);
    g.SetCell(0, 0, &b);
    g.cursor = 0;
    for (uint32_t frame : {0u, 5u, 12u}) {
        gFrameCounter = frame;
        UpdateBlinkCounters();
        uitest::FillFrame(0);
        // A negative strength takes the blinking alpha plus 0.1; at frame 0 that is int(0.185 *
        // 256) = 47, a weight of 256 - 47 = 209.
        g.DrawCursor(gScreenView, -1.0f);
        const SurfaceView& v = gScreenView;
        const float alpha = gBlinkCounters.alpha + 0.1f;
        EXPECT_EQ(ViewPixel(v, 140, 75), BlendRgb555(0, 184, 176, 56, 256 - int(alpha * 256.0f))) << frame;
        // The arrow (8 x 8, soft-edged) left of the button, centred on it, 4 pixels down.
        const int ax = 100 - 20 + gBlinkCounters.c16, ay = 60 + 4 + (30 - 8) / 2;
        // c16 is 0, 5 and 3 for the three frames, so the arrow starts at x 80, 85 and 83; its
        // highest value, 7, makes the arrow end at 94, short of the button at 100.
        EXPECT_EQ(ViewPixel(v, ax + 1, ay), uitest::kArrowColour) << frame;
        EXPECT_EQ(ViewPixel(v, ax + 6, ay + 7), uitest::kArrowColour) << frame;
        EXPECT_NE(ViewPixel(v, ax, ay), 0) << frame;
        EXPECT_EQ(ViewPixel(v, ax - 1, ay), 0) << frame;
        EXPECT_EQ(ViewPixel(v, ax + 8, ay), 0) << frame;
        EXPECT_EQ(ViewPixel(v, ax + 3, ay - 1), 0) << frame;
        EXPECT_EQ(ViewPixel(v, ax + 3, ay + 8), 0) << frame;
    }
    gFrameCounter = 0;
    uitest::FillFrame(0);
    // A strength of 0.5 is used as given: 256 - 128 = 128, without the added 0.1.
    g.DrawCursor(gScreenView, 0.5f);
    EXPECT_EQ(ViewPixel(gScreenView, 140, 75), BlendRgb555(0, 184, 176, 56, 128));
    uitest::FillFrame(0);
    g.cursor = -1;
    g.DrawCursor(gScreenView, 0.5f);
    EXPECT_EQ(ViewPixel(gScreenView, 140, 75), 0);
}

}  // namespace

// The button update (hover, press, click), focus clearing, the highlight
// callbacks and the button sets of the in-game screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/saved_state.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::FramePixel;
using uitest::HoverCalls;
using uitest::UiTest;
using uitest::ViewPixel;

// Six buttons in a row: button i covers x 10 + 60i .. 59 + 60i, y 10 .. 39.
std::vector<int> gDrawn;
// Address of button 0 of the Row built last. RecordDraw subtracts it to turn a button pointer into
// an index.
UiButton* gRowBase = nullptr;
// Logs which button was drawn, by its distance from gRowBase, so it only works for buttons of the
// current Row. The fixture does not empty gDrawn: a test clears it just before the update it wants
// to look at.
void RecordDraw(const SurfaceView&, UiButton* b, int32_t) { gDrawn.push_back(int(b - gRowBase)); }

// Building a Row makes it the one RecordDraw counts from, so a test builds its Row before the
// first update. A copy would not move gRowBase, and its callbacks would then log wrong indices.
struct Row {
    UiButton b[6];
    Row() {
        for (int i = 0; i < 6; ++i) b[i] = UiButton{10 + 60 * i, 10, 50, 30, RecordDraw, kButtonNormal, 0};
        gRowBase = b;
    }
    // One digit per button, in order: 0 is disabled, 1 normal, 2 hovered, 3 pressed, 4 clicked.
    // "111211" means that button 3 is hovered and the others are normal.
    std::string States() const {
        std::string s;
        for (const UiButton& x : b) s += char('0' + x.state);
        return s;
    }
};

// One call of UpdateButtons: the pointer position and left key that go in, then what must come
// out. result is the return value, press and focus are gButtonPress and gButtonFocus after the
// call, and states is Row::States().
struct Step {
    int over;  // button under the pointer, -1 none
    bool left;
    int result;
    int press;
    int focus;
    const char* states;
};
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int32_t> hovers;  // hook calls over the whole sequence
};

// Starts each test with no focus, no press and an empty hover log, and gives the update a black
// 960 x 540 view of its own. The view only points into pixels, so the vector must not be resized
// while the view is in use.
class ButtonUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        gButtonFocus = gButtonHover = -1;
        gButtonPress = 0;
        HoverCalls().clear();
        gButtonHoverHook = uitest::RecordHover;
        pixels.assign(960 * 540, 0);
        view.pixels = pixels.data();
        view.pitch = 960;
        view.height = 540;
    }
    // The hook is a global, so it is taken out again; otherwise later tests would go on logging
    // hovers.
    void TearDown() override { gButtonHoverHook = nullptr; }
    // Puts the pointer in the middle of a button: for button 3, x = 35 + 180 = 215, inside its 190
    // .. 239. For -1 it goes to (700, 300), right of and below the whole row.
    static void Point(int over) {
        gMouseX = over < 0 ? 700 : 35 + 60 * over;
        gMouseY = over < 0 ? 300 : 25;
    }
    std::vector<uint16_t> pixels;
    SurfaceView view;
};

TEST_F(ButtonUpdate, PointerAndButtonSequences) {
    // A press value of 3 means the button is held and 4 that a click is waiting. While either
    // lasts, the result stays on the pressed button even with the pointer elsewhere, so dragging
    // from 3 onto 5 reports 3 and hovers 5 only after the release. In the last case button 4 still
    // shows 2 because the update stops at button 1 and never reaches it.
    const SequenceCase cases[] = {
        {"hover, then stay: the hook is called once",
         {{3, false, 3, 0, 3, "111211"}, {3, false, 3, 0, 3, "111211"}},
         {3}},
        {"press and release on the same button clicks; the click waits until taken",
         {{3, true, 3, 3, 3, "111311"}, {3, false, 3, 4, 3, "111411"}, {3, false, 3, 4, 3, "111411"},
          {-1, false, 3, 4, 3, "111411"}},
         {3}},
        {"dragged off with the button held keeps the press; released off drops it",
         {{3, true, 3, 3, 3, "111311"}, {-1, true, 3, 3, 3, "111111"}, {-1, false, -1, 0, -1, "111111"}},
         {3}},
        {"pressed on one button and released on another clicks nothing",
         {{3, true, 3, 3, 3, "111311"}, {5, true, 3, 3, 3, "111111"}, {5, false, 5, 0, 5, "111112"}},
         {3, 5}},
        {"a press that starts beside the buttons and moves onto one clicks it",
         {{-1, true, -1, 0, -1, "111111"}, {2, true, 2, 3, 2, "113111"}, {2, false, 2, 4, 2, "114111"}},
         {2}},
        {"a move back to an earlier button is found before the focused one",
         {{4, false, 4, 0, 4, "111121"}, {1, false, 1, 0, 1, "121121"}},
         {4, 1}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus, hover and press are globals that outlive a Row, so each case resets them along
        // with the buttons. Within a case they carry over, and each step builds on the one before.
        Row row;
        gButtonFocus = gButtonHover = -1;
        gButtonPress = 0;
        HoverCalls().clear();
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(n++);
            Point(s.over);
            EXPECT_EQ(UpdateButtons(view, row.b, 6, s.left ? kKeyLeft : 0), s.result);
            EXPECT_EQ(gButtonPress, s.press);
            EXPECT_EQ(gButtonFocus, s.focus);
            EXPECT_EQ(row.States(), s.states);
        }
        // Staying on a button adds no entry, and neither does passing over another one while a
        // press is held. That is why the drag from 3 to 5 lists 5 once, for the release.
        EXPECT_EQ(HoverCalls(), c.hovers);
    }
}

TEST_F(ButtonUpdate, TheLoopStopsAtTheHoveredButton) {
    Row row;
    Point(3);
    gDrawn.clear();
    EXPECT_EQ(UpdateButtons(view, row.b, 6, 0), 3);
    // Hit test and drawing share one pass, so buttons 4 and 5 are not drawn in an update that
    // finds the pointer on 3.
    EXPECT_EQ(gDrawn, (std::vector<int>{0, 1, 2, 3}));
    Point(-1);
    gDrawn.clear();
    EXPECT_EQ(UpdateButtons(view, row.b, 6, 0), -1);
    EXPECT_EQ(gDrawn, (std::vector<int>{3, 4, 5}));  // from the focused one on: the focus went at button 3
}

TEST_F(ButtonUpdate, AWaitingClickDrawsOnlyTheClickedButton) {
    Row row;
    Point(3);
    // A click takes two updates over the same button: key down gives press 3, key up gives press
    // 4.
    UpdateButtons(view, row.b, 6, kKeyLeft);
    UpdateButtons(view, row.b, 6, 0);
    gDrawn.clear();
    Point(0);
    // The pointer is now on button 0, yet the waiting click still answers 3 until the caller takes
    // it with ClearButtonFocus.
    EXPECT_EQ(UpdateButtons(view, row.b, 6, 0), 3);
    EXPECT_EQ(gDrawn, (std::vector<int>{3}));
    // Taking the click puts button 3 back to normal and resets all three globals. The pointer has
    // not moved from button 0, so the next update can report it.
    ClearButtonFocus(row.b);
    EXPECT_EQ(row.States(), "111111");
    EXPECT_EQ(gButtonFocus, -1);
    EXPECT_EQ(gButtonHover, -1);
    EXPECT_EQ(gButtonPress, 0);
    EXPECT_EQ(UpdateButtons(view, row.b, 6, 0), 0);  // free again
}

TEST_F(ButtonUpdate, ADisabledButtonIsNeverHoveredPressedOrReported) {
    Row row;
    row.b[3].state = kButtonDisabled;
    Point(3);
    // Idle, press and release: the sequence that would click an enabled button. As nothing is hit,
    // the pass never stops early and all six callbacks run each time.
    for (int32_t left : {0, int32_t(kKeyLeft), 0}) {
        gDrawn.clear();
        EXPECT_EQ(UpdateButtons(view, row.b, 6, left), -1);
        EXPECT_EQ(row.States(), "111011");
        EXPECT_EQ(gDrawn.size(), 6u);  // its callback is still called
    }
    EXPECT_TRUE(HoverCalls().empty());
    EXPECT_EQ(gButtonPress, 0);
}

TEST_F(ButtonUpdate, ClearingKeepsADisabledFocusedButtonDisabled) {
    Row row;
    Point(2);
    UpdateButtons(view, row.b, 6, 0);
    // The button is disabled while it has the focus. Clearing must not simply write the normal
    // state, or the button would become usable again.
    row.b[2].state = kButtonDisabled;
    ClearButtonFocus(row.b);
    EXPECT_EQ(row.b[2].state, kButtonDisabled);
    EXPECT_EQ(gButtonFocus, -1);
    ClearButtonFocus(nullptr);  // nothing to do
}

// A focus left by a longer array (button 20 of the toolbar) must not make a
// two-button update reach past its array.
TEST_F(ButtonUpdate, AFocusFromALongerArrayCountsAsNoFocus) {
    // The first index past a two-button array, the next one, and one far outside.
    for (int32_t focus : {2, 3, 20}) {
        // These buttons have no draw callback; the update accepts null there.
        UiButton two[2] = {{10, 10, 50, 30, nullptr, kButtonNormal, 0}, {70, 10, 50, 30, nullptr, kButtonNormal, 0}};
        // A waiting click, a held press and no press. The first two would normally keep the result
        // on the focused button, but with the focus out of range they must be dropped and the
        // button under the pointer, number 1 at x 70 .. 119, reported.
        for (uint8_t press : {uint8_t(4), uint8_t(3), uint8_t(0)}) {
            // The round before left button 1 hovered, so both states are set back for the check
            // below to mean something.
            two[0].state = two[1].state = kButtonNormal;
            gButtonFocus = focus;
            gButtonPress = press;
            gMouseX = 80;
            gMouseY = 20;
            EXPECT_EQ(UpdateButtons(view, two, 2, 0), 1) << focus;
            EXPECT_EQ(two[1].state, kButtonHovered) << focus;
            EXPECT_EQ(gButtonFocus, 1);
        }
    }
}

TEST_F(ButtonUpdate, SetButtonsEnabledWritesAnInclusiveRange) {
    Row row;
    // First index above last is an empty range and writes nothing. Below, 1 to 3 changes three
    // buttons and 2 to 2 exactly one.
    SetButtonsEnabled(row.b, 5, 4, kButtonDisabled);
    EXPECT_EQ(row.States(), "111111");
    SetButtonsEnabled(row.b, 1, 3, kButtonDisabled);
    EXPECT_EQ(row.States(), "100011");
    SetButtonsEnabled(row.b, 2, 2, kButtonNormal);
    EXPECT_EQ(row.States(), "101011");
}

// ---------------------------------------------------------------------------
// Highlights, sampled on a black view.

class ButtonHighlight : public UiTest {
protected:
    void SetUp() override {
        // The base set-up comes first; this fixture then adds a small view of its own. It is
        // black, so the expected colours can be worked out by blending over 0.
        UiTest::SetUp();
        pixels.assign(200 * 100, 0);
        view.pixels = pixels.data();
        view.pitch = 200;
        view.height = 100;
    }
    uint16_t At(int x, int y) const { return ViewPixel(view, x, y); }
    std::vector<uint16_t> pixels;
    SurfaceView view;
};

// One highlight and the colours it must leave on black. alpha is the glow's strength as a
// fraction, which the test converts to the 256-based last argument of BlendRgb555.
struct HighlightCase {
    ButtonDrawFn draw;
    uint8_t state;
    uint16_t frameColour;  // the two-line frame (0: none)
    int r, g, b;           // glow colour of the grown rectangle
    float alpha;
};

TEST_F(ButtonHighlight, FramedHighlightsByState) {
    // Frame counter 20: the pulsing alpha is (6 + 2) x 0.0425 = 0.34; the blink alpha at frame 20 too.
    gFrameCounter = 20;
    // Has to follow the change of gFrameCounter, since the blink values are worked out from it.
    UpdateBlinkCounters();
    const HighlightCase cases[] = {
        {DrawMessageBoxButton, kButtonHovered, 0x5F60, 136, 248, 0, 0.34f},
        {DrawMessageBoxButton, kButtonPressed, 0x5F60, 136, 248, 0, 0.34f},
        {DrawHotAreaButton, kButtonHovered, 0x5760, 128, 216, 24, 0.34f},
        {DrawHotAreaButton, kButtonClicked, 0x5760, 128, 216, 24, 0.14f},
    };
    for (const HighlightCase& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        UiButton b{50, 30, 40, 20, c.draw, c.state, 0};
        c.draw(view, &b, 20);
        // The last argument falls as alpha rises: 0.34 gives 256 - 87 = 169, and 0.14 gives 256 -
        // 35 = 221. The fraction is cut off, not rounded.
        const uint16_t glow = BlendRgb555(0, c.r, c.g, c.b, 256 - int(c.alpha * 256.0f));
        EXPECT_EQ(At(48, 28), glow);  // grown by 2
        EXPECT_EQ(At(47, 27), 0);
        // The button starts at x 50 and its glow at 48. The frame takes columns 50 and 51, and
        // (70, 40) lies well inside, where only the glow shows.
        EXPECT_EQ(At(50, 40), c.frameColour);
        EXPECT_EQ(At(51, 40), c.frameColour);
        EXPECT_EQ(At(70, 40), glow);
    }
    // Disabled and normal buttons get no highlight from any of these callbacks, so every pixel
    // must still be 0.
    for (ButtonDrawFn draw : {DrawMessageBoxButton, DrawHotAreaButton, DrawSetButton, DrawMenuItem, DrawHotAreaFrame})
        for (uint8_t state : {kButtonDisabled, kButtonNormal}) {
            std::fill(pixels.begin(), pixels.end(), 0);
            UiButton b{50, 30, 40, 20, draw, state, 0};
            draw(view, &b, 20);
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), long(pixels.size()));
        }
    gFrameCounter = 0;
}

TEST_F(ButtonHighlight, GlowTilesScrollRightTwoPixelsAFrame) {
    // A glow cell with only its first column opaque shows the tile starts.
    uitest::TestCell line(10, 10);
    // Index 3 goes into column 0 only. The other columns keep -1, the value TestCell starts with,
    // so each tile shows as a single lit column.
    line.Fill(0, 0, 1, 10, 3);
    std::vector<uitest::TestCell> cells(16, uitest::TestCell(1, 1));
    // The glow is taken from cell 6 of the message box sheet; the other cells only fill the places
    // up to and after it.
    cells[6] = line;
    uitest::Attach(gMesBoxSheet, cells);
    UiButton b{20, 10, 35, 20, nullptr, kButtonHovered, 0};
    for (int frame : {0, 1, 4, 5}) {
        std::fill(pixels.begin(), pixels.end(), 0);
        DrawButtonGlow(view, b, frame, 1.0f);
        std::vector<int> columns;
        // Row 15 runs through the button, which covers y 10 .. 29.
        for (int x = 0; x < 200; ++x)
            if (At(x, 15) != 0) columns.push_back(x);
        // The shift wraps at the tile width of 10: frame 4 starts at 28, and frame 5 is back at
        // 20.
        const int first = 20 + (2 * frame) % 10;
        // Stops here if nothing was drawn, because columns[0] and columns.back() need at least one
        // entry.
        ASSERT_FALSE(columns.empty());
        EXPECT_EQ(columns[0], first) << frame;
        for (size_t i = 1; i < columns.size(); ++i) EXPECT_EQ(columns[i] - columns[i - 1], 10) << frame;
        // The button ends at 20 + 35 = 55, which is no whole number of tiles, so the last tile has
        // to be cut at the edge.
        EXPECT_LT(columns.back(), 55) << frame;
        EXPECT_EQ(At(20, 9), 0);  // clipped to the button: nothing above it
        EXPECT_EQ(At(20, 30), 0);
    }
}

// A glow cell without width or height (or none at all) has nothing to tile:
// the highlight still draws its frame.
TEST_F(ButtonHighlight, AnEmptyGlowCellDrawsNoGlow) {
    // The pair -1, -1 is no real size: it marks the case in which the sheet has no data at all.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 10}, std::pair{10, 0}, std::pair{-1, -1}}) {
        if (w < 0) {
            gMesBoxSheet.FreeData();
        } else {
            std::vector<uitest::TestCell> cells(16, uitest::TestCell(1, 1));
            cells[6] = uitest::TestCell(w, h);
            uitest::Attach(gMesBoxSheet, cells);
            // Makes sure the zero size survived the encoding and reading; otherwise the case would
            // test an ordinary cell.
            ASSERT_EQ(gMesBoxSheet.CellWidth(6), w);
            ASSERT_EQ(gMesBoxSheet.CellHeight(6), h);
        }
        std::fill(pixels.begin(), pixels.end(), 0);
        UiButton b{50, 30, 40, 20, DrawSetButton, kButtonHovered, 0};
        DrawSetButton(view, &b, 7);
        EXPECT_EQ(At(70, 40), 0) << w << "x" << h;
        EXPECT_NE(At(50, 40), 0) << w << "x" << h;  // the blended outline
    }
}

TEST_F(ButtonHighlight, SetButtonAndMenuItemOutlines) {
    struct Case {
        ButtonDrawFn draw;
        int r1, g1, b1;
        float a1;
        int r2, g2, b2;
        float a2;
    };
    const Case cases[] = {
        {DrawSetButton, 220, 200, 100, 0.9f, 150, 140, 50, 0.9f},
        {DrawMenuItem, 200, 210, 138, 0.9f, 180, 200, 100, 0.5f},
    };
    gMesBoxSheet.FreeData();  // outlines only
    for (const Case& c : cases)
        for (uint8_t state : {kButtonHovered, kButtonPressed, kButtonClicked}) {
            std::fill(pixels.begin(), pixels.end(), 0);
            UiButton b{50, 30, 40, 20, c.draw, state, 0};
            c.draw(view, &b, 3);
            // Column 50 is the outer line and 51 the inner one, each with its own colour and
            // alpha. 0.9 gives 256 - 230 = 26, and 0.5 gives 128. Column 52 must stay black, as no
            // glow is loaded.
            EXPECT_EQ(At(50, 40), BlendRgb555(0, c.r1, c.g1, c.b1, 256 - int(c.a1 * 256.0f)));
            EXPECT_EQ(At(51, 40), BlendRgb555(0, c.r2, c.g2, c.b2, 256 - int(c.a2 * 256.0f)));
            EXPECT_EQ(At(52, 40), 0);
        }
}

TEST_F(ButtonHighlight, GlowAlphaPulsesOrHoldsByState) {
    struct Case {
        ButtonDrawFn draw;
        uint8_t state;
        int32_t frame;
        float alpha;
    };
    // A hovered set button goes from 0.085 at frame 0 to 0.425 at frame 16. The menu item is
    // slower: at frame 16 it is halfway, 0.33, and it reaches 0.55 at frame 32. The pressed and
    // clicked values are four fifths of the hovered ones at the same frame.
    const Case cases[] = {
        {DrawSetButton, kButtonHovered, 0, 0.085f},  {DrawSetButton, kButtonHovered, 16, 0.425f},
        {DrawSetButton, kButtonPressed, 16, 0.34f},  {DrawMenuItem, kButtonHovered, 0, 0.11f},
        {DrawMenuItem, kButtonHovered, 32, 0.55f},   {DrawMenuItem, kButtonHovered, 16, 0.33f},
        {DrawMenuItem, kButtonClicked, 32, 0.44f},
    };
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        UiButton b{50, 30, 40, 20, c.draw, c.state, 0};
        c.draw(view, &b, c.frame);
        // Inside the outlines the glow cell (red) is blended with the case's alpha.
        const uint16_t expected = BlendRgb555(0, 248, 0, 0, 256 - int(c.alpha * 256.0f));
        EXPECT_EQ(At(70, 40), expected) << c.frame << " " << int(c.state);
    }
}

// ---------------------------------------------------------------------------
// Button sets.

class ButtonSets : public UiTest {};

TEST_F(ButtonSets, ToolbarRectangles) {
    const UiButton* t = GetButtonSet(0);
    struct Case {
        int n, x, y, w, h;
    };
    // Samples from each group: 2 .. 18 are the lower row at y 456 and 19 .. 32 the upper one at y
    // 406. Buttons 33 and 34 overlap the places of 16 to 18, so the set-up has to choose which of
    // them are enabled.
    const Case cases[] = {
        {0, 850, 16, 78, 44},  {1, 485, 14, 48, 48},  {2, 50, 456, 50, 50},   {16, 750, 456, 50, 50},
        {17, 808, 456, 50, 50}, {18, 858, 456, 50, 50}, {19, 50, 406, 50, 50},  {27, 450, 406, 50, 50},
        {28, 508, 406, 50, 50}, {32, 708, 406, 50, 50}, {33, 758, 456, 50, 50}, {34, 808, 456, 50, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t[c.n].x, c.x) << c.n;
        EXPECT_EQ(t[c.n].y, c.y) << c.n;
        EXPECT_EQ(t[c.n].w, c.w) << c.n;
        EXPECT_EQ(t[c.n].h, c.h) << c.n;
        EXPECT_EQ(t[c.n].draw, DrawSetButton);
    }
    EXPECT_EQ(gButtonSets[0].count, 35);
    const UiButton* s = GetButtonSet(1);
    EXPECT_EQ(gButtonSets[1].count, 5);
    EXPECT_EQ(s[2].y, 223);
    EXPECT_EQ(s[4].x, 395);
    EXPECT_EQ(s[4].y, 369);
    EXPECT_EQ(s[4].w, 171);
    // The sets are numbered 0 to 2; a number on either side of that gives null.
    EXPECT_EQ(GetButtonSet(3), nullptr);
    EXPECT_EQ(GetButtonSet(-1), nullptr);
}

std::string StateString(const UiButton* b, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + b[i].state);
    return s;
}

TEST_F(ButtonSets, ToolbarSetUpByModeAndEditor) {
    struct Case {
        const char* name;
        int32_t mode;
        uint32_t playKind;
        uint32_t editor;
        const char* states;  // buttons 0..34
    };
    // The story build enables 0 .. 18, and the edit and play build adds 19 .. 32. The human
    // settings editor turns off 0, 1, 16 and 17 and enables 33 and 34, which take the places of
    // the latter two. The battle leaves only 0 and 1.
    const Case cases[] = {
        {"story build", 2, 0, 0, "11111111111111111110000000000000000"},
        {"edit and play build", 2, 1, 0, "11111111111111111111111111111111100"},
        {"human settings editor", 2, 0, kEditorHumanSettings, "00111111111111110010000000000000011"},
        {"battle", 3, 1, 0, "11000000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        gPlayKind = c.playKind;
        gEditorFlags = c.editor;
        ASSERT_EQ(SetupToolbarButtons(c.mode), 0) << c.name;
        EXPECT_EQ(StateString(GetButtonSet(0), 35), c.states) << c.name;
        EXPECT_EQ(gMenuGrid.cursor, -1) << c.name;
        EXPECT_EQ(gCurrentButtonSet, 0);
    }
}

TEST_F(ButtonSets, ToolbarGridCells) {
    UiButton* t = GetButtonSet(0);
    for (uint32_t editor : {0u, uint32_t(kEditorHumanSettings)}) {
        gEditorFlags = editor;
        ASSERT_EQ(SetupToolbarButtons(2), 0);
        ASSERT_EQ(gMenuGrid.cols, 17);
        ASSERT_EQ(gMenuGrid.rows, 3);
        // The grid is stored row by row, so column c of row r is cell 17r + c, and unused cells
        // are null. Row 0 holds button 1 before button 0 because 1 lies further left on the
        // screen, x 485 against 850.
        UiButton** cell = gMenuGrid.items;
        EXPECT_EQ(cell[0], &t[1]);
        EXPECT_EQ(cell[1], &t[0]);
        EXPECT_EQ(cell[2], nullptr);
        for (int c = 0; c < 14; ++c) EXPECT_EQ(cell[17 + c], &t[19 + c]);
        EXPECT_EQ(cell[17 + 14], nullptr);
        for (int c = 0; c < 17; ++c) {
            // Row 2 holds buttons 2 .. 18. In the editor, columns 14 and 15 lead to 33 and 34 in
            // place of 16 and 17, matching the buttons enabled in that mode.
            UiButton* expected = &t[2 + c];
            if (editor && c == 14) expected = &t[33];
            if (editor && c == 15) expected = &t[34];
            EXPECT_EQ(cell[34 + c], expected) << c;
        }
    }
    // The battle keeps the grid of the build phase.
    gEditorFlags = 0;
    SetupToolbarButtons(2);
    UiButton** before = gMenuGrid.items;
    // Any value other than -1 will do: it shows that the battle set-up clears the cursor although
    // it keeps the grid.
    gMenuGrid.cursor = 5;
    SetupToolbarButtons(3);
    EXPECT_EQ(gMenuGrid.items, before);
    EXPECT_EQ(gMenuGrid.cursor, -1);
}

TEST_F(ButtonSets, SelectionAndItemSetUps) {
    ASSERT_EQ(SetupSelectionButtons(), 0);
    // The fifth button starts disabled but still has its cell in the grid.
    EXPECT_EQ(StateString(GetButtonSet(1), 5), "11110");
    EXPECT_EQ(gMenuGrid.cols, 1);
    EXPECT_EQ(gMenuGrid.rows, 5);
    EXPECT_EQ(gMenuGrid.cursor, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gMenuGrid.items[i], &GetButtonSet(1)[i]);
    EXPECT_EQ(gCurrentButtonSet, 1);

    ASSERT_EQ(SetupItemButtons(), 0);
    const UiButton* items = GetButtonSet(2);
    EXPECT_EQ(gMenuGrid.cols, 2);
    EXPECT_EQ(gMenuGrid.rows, 14);
    EXPECT_EQ(gMenuGrid.cursor, 0);
    struct Pos {
        int i, x, y;
    };
    // Columns start at x 118 and 502, and rows are 26 apart from y 80. Item 27 is column 1, row
    // 13: y = 80 + 13 x 26 = 418.
    for (const Pos& p : {Pos{0, 118, 80}, Pos{1, 502, 80}, Pos{2, 118, 106}, Pos{27, 502, 418}}) {
        EXPECT_EQ(items[p.i].x, p.x) << p.i;
        EXPECT_EQ(items[p.i].y, p.y) << p.i;
        EXPECT_EQ(items[p.i].w, 340);
        EXPECT_EQ(items[p.i].h, 26);
        EXPECT_EQ(gMenuGrid.items[p.i], &items[p.i]);  // row by row: item i in column i mod 2, row i / 2
    }
    EXPECT_EQ(gCurrentButtonSet, 2);
}

TEST_F(ButtonSets, SelectingASetDropsTheFocusLeftInThePreviousOne) {
    UiButton* toolbar = GetButtonSet(0);
    SelectButtonSet(0);
    PointAt(500, 30);  // over toolbar button 1
    EXPECT_EQ(UpdateButtonSet(gScreenView, 0), 1);
    EXPECT_EQ(toolbar[1].state, kButtonHovered);
    // -1 chooses no new set; it only drops the focus and puts the hovered button back to normal.
    SelectButtonSet(-1);
    EXPECT_EQ(toolbar[1].state, kButtonNormal);
    EXPECT_EQ(gButtonFocus, -1);
    EXPECT_EQ(gCurrentButtonSet, 0);  // kept

    // The pointer has not moved, so this update hovers button 1 again and the switch to a real set
    // starts from the same state.
    EXPECT_EQ(UpdateButtonSet(gScreenView, 0), 1);
    SelectButtonSet(1);
    EXPECT_EQ(toolbar[1].state, kButtonNormal);
    EXPECT_EQ(gButtonFocus, -1);
    EXPECT_EQ(gCurrentButtonSet, 1);
}

// A focus left by a screen's own, longer array (a table view's row area, a
// settings screen's button) when a widget selects the sets: it is dropped
// without touching a record past the set's end.
TEST_F(ButtonSets, AFocusFromAnotherArrayIsDroppedWithoutWritingPastTheSet) {
    struct Case {
        int32_t current, select, focus;
    };
    // Each focus lies past the end of the current set: set 1 has 5 buttons, set 0 has 35, and the
    // items of set 2 run from 0 to 27. 5, 35 and 28 are the first indices outside.
    for (const Case& c : {Case{1, -1, 5}, Case{1, -1, 40}, Case{1, 0, 6}, Case{0, -1, 35}, Case{2, 1, 28}}) {
        // Selecting a set clears the focus, so the foreign focus and the held press are planted
        // only after this call.
        SelectButtonSet(c.current);
        gButtonFocus = c.focus;
        gButtonHover = c.focus;
        gButtonPress = 3;
        SelectButtonSet(c.select);
        EXPECT_EQ(gButtonFocus, -1) << c.focus;
        EXPECT_EQ(gButtonHover, -1) << c.focus;
        EXPECT_EQ(gButtonPress, 0) << c.focus;
    }
}

TEST_F(ButtonSets, ShadeDisabledButtonsDarkensOnlyDisabledItems) {
    const uint32_t kept = gUnlockedItems;
    gUnlockedItems = 0x7FFFFFF;  // every item unlocked: only the record disabled below is shaded
    SetupItemButtons();
    // Only the set-up needs the changed value, so the global is put back at once.
    gUnlockedItems = kept;
    UiButton* items = GetButtonSet(2);
    items[3].state = kButtonDisabled;
    // Every pixel starts white, so a shaded one can be told from an untouched one.
    uitest::FillFrame(0x7FFF);
    ShadeDisabledButtons(gScreenView, items);
    SurfaceView& v = gScreenView;
    // Item 3 must hold what fade table 4 gives for white. Item 2, its enabled neighbour in the
    // same row, must keep the plain white.
    EXPECT_EQ(ViewPixel(v, items[3].x + 10, items[3].y + 10), gFadeTables[4][0x7FFF]);
    EXPECT_EQ(ViewPixel(v, items[2].x + 10, items[2].y + 10), 0x7FFF);
}

}  // namespace

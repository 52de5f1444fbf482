// The table view: geometry, the frame it builds, sorting by the headers,
// row events, bit 6, scrolling by wheel, keys and bar, its hot-area limit and
// the default callbacks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/table_view.h"

namespace {

using uitest::FramePixel;
using uitest::PlayedSounds;
using uitest::UiTest;
using uitest::ViewPixel;

// The entry with width 0 ends the list, which is how a column count of 0 can mean all columns. The
// three real widths add up to 650.
const TableColumn kColumns[] = {{"Name", 200}, {"Score", 300}, {"Day", 150}, {"", 0}};

TEST(CenterTableX, CentresTheFirstColumns) {
    struct Case {
        int32_t count, x;
    };
    // Widths 200, 300, 150 ending with a width of 0.
    const Case cases[] = {{0, 151}, {3, 151}, {2, 226}, {1, 376}, {5, 151}, {-1, 476}};
    // The table is 8 pixels wider than its columns, 4 for the frame on each side: (960 - 650 - 8)
    // / 2 = 151. A count of 5 stops at the end entry, and -1 takes no column, leaving (960 - 8) /
    // 2 = 476.
    for (const Case& c : cases) EXPECT_EQ(CenterTableX(kColumns, c.count), c.x) << c.count;
}

// The sort flags and scroll position are copied at the moment of the callback, so a test can check
// what the view had already updated before it called out.
struct Event {
    int which;  // 0 column, 1 row, 2 event callback
    int32_t index, event;
    uint16_t sortFlags;
    int32_t position;
};
// The callbacks are plain functions and cannot capture a test's locals, so their log and switches
// live at file scope.
std::vector<Event> gEvents;
int32_t gRowResult = 0;
bool gRecordDraws = false;
bool gRecordHovers = false;

int32_t OnColumn(CTableView* v, int32_t index, int32_t event) {
    // Draw events arrive while frames are built and would swamp the log, so they and the hovers
    // are kept just for the tests that ask for them.
    if (event == kTableActivate || event == kTableRightHeld || (event == kTableHover && gRecordHovers) ||
        (event == kTableDraw && gRecordDraws))
        gEvents.push_back({0, index, event, v->sortFlags, v->scrollBar.position});
    return 0;
}
int32_t OnRow(CTableView* v, int32_t row, int32_t event) {
    if (event == kTableDraw) {
        if (gRecordDraws) gEvents.push_back({1, row, event, v->sortFlags, v->scrollBar.position});
        return 0;
    }
    if (event == kTableHover && !gRecordHovers) return 0;
    gEvents.push_back({1, row, event, v->sortFlags, v->scrollBar.position});
    // Only an activation passes on the test's chosen result: 0 keeps the view running, 1 closes it
    // and -1 quits. The other events return 0, so hovering or a held right button cannot end a run
    // early.
    return event == kTableActivate ? gRowResult : 0;
}

class TableView : public UiTest {
protected:
    void SetUp() override {
        // The base set-up runs first. The log and switches after it are globals that outlive a
        // fixture object, so they are reset for each test.
        UiTest::SetUp();
        gEvents.clear();
        gRowResult = 0;
        gRecordDraws = false;
        gRecordHovers = false;
    }
    // x 151, y 40, 6 rows of 40: hot areas at y 44 (header), 68 + 40r (rows).
    int32_t Run(CTableView& view, int32_t total, int32_t start = 0, int32_t visible = 6, int32_t rowHeight = 40,
                TableCallback column = OnColumn) {
        // Emptying the log here means that PlayedSounds afterwards reports this run alone.
        headless::ClearAudioLog();
        // The event callback is left at 0, which selects the default handler. That is why Esc or a
        // right press outside the areas is enough to end a run.
        return view.Run(151, 40, visible, kColumns, 0, 0, total, rowHeight, column, OnRow, 0, 0, start);
    }
    // The helpers return actions for the script to carry out while Run is looping. Click only
    // presses the button, so a Release has to follow in a later step.
    static std::function<void()> Click(int x, int y) {
        return [x, y] { headless::LeftDown(x, y); };
    }
    static std::function<void()> Release(int x, int y) {
        return [x, y] { headless::LeftUp(x, y); };
    }
    static std::function<void()> Key(int vk) {
        return [vk] { headless::KeyDown(vk); };
    }
    static std::function<void()> KeyUp(int vk) {
        return [vk] { headless::KeyUp(vk); };
    }
    static std::function<void()> Wheel(int delta) {
        return [delta] { headless::Post({PlatMsg::MouseWheel, delta, 0, 0}); };
    }
};

TEST_F(TableView, GeometryAndFrame) {
    CTableView view;
    script.Set({{1, Key(kVkEscape)}, {2, KeyUp(kVkEscape)}});
    EXPECT_EQ(view.Run(151, 40, 6, kColumns, 0, 0, 29, 68, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(view.columnCount, 3);
    // The width is 650 for the columns plus 8 for the frame. The height is 6 * 68 = 408 for the
    // rows, 24 for the header and 8 for the frame, 440 in all.
    EXPECT_EQ(view.w, 658);
    EXPECT_EQ(view.h, 440);
    EXPECT_EQ(view.scrollBar.x, 151 + 658 + 1);
    // The bar begins level with the first row, at 40 + 4 + 24 = 68, and is as tall as the rows
    // together, so it leaves the header out.
    EXPECT_EQ(view.scrollBar.y, 68);
    EXPECT_EQ(view.scrollBar.w, 16);
    EXPECT_EQ(view.scrollBar.h, 408);
    EXPECT_EQ(view.scrollBar.page, 6);
    // The areas are numbered with the 3 headers first and the 6 visible rows after them, so row
    // area r is hot area 3 + r.
    EXPECT_EQ(view.hotAreaCount, 9);
    struct Area {
        int i, x, y, w, h;
    };
    for (const Area& a : {Area{0, 155, 44, 200, 24}, Area{2, 655, 44, 150, 24}, Area{3, 155, 68, 650, 68},
                          Area{8, 155, 408, 650, 68}}) {
        const UiButton& b = view.hotAreas[a.i];
        EXPECT_EQ(b.x, a.x) << a.i;
        EXPECT_EQ(b.y, a.y) << a.i;
        EXPECT_EQ(b.w, a.w) << a.i;
        EXPECT_EQ(b.h, a.h) << a.i;
        EXPECT_EQ(b.draw, DrawHotAreaButton);
    }
    // A button's index counts within its own kind: hot area 8 is row area 5.
    EXPECT_EQ(view.hotAreas[8].index, 5);
    // The frame in the saved picture: background, the double frame, the bevels.
    SurfaceView saved;
    // The static frame is drawn into the background picture, so it is checked there, away from the
    // row contents and highlights of the live screen.
    gBgImage.GetView(saved);
    EXPECT_EQ(ViewPixel(saved, 151, 40), 0x1CE7);
    EXPECT_EQ(ViewPixel(saved, 152, 41), 0x09EA);
    EXPECT_EQ(ViewPixel(saved, 153, 42), 0x09EA);
    EXPECT_EQ(ViewPixel(saved, 160, 44), 0x122C);   // header bevel, light top
    // A header bevel is one pixel narrower than its column: 199 wide from 155, so it ends at 353.
    // A row bevel uses the full 650 and ends at 804.
    EXPECT_EQ(ViewPixel(saved, 353, 50), 0x19CB);   // its dark right edge (width - 1)
    EXPECT_EQ(ViewPixel(saved, 155, 100), 0x122C);  // first row, light left
    EXPECT_EQ(ViewPixel(saved, 804, 100), 0x19CB);  // dark right
    EXPECT_EQ(ViewPixel(saved, 161, 44 + 3 + uitest::kBarTop), uitest::kGlyphColour);  // caption "Name"
    EXPECT_EQ(PlayedSounds(), std::vector<int>{5});  // Esc closes with the default event callback
}

TEST_F(TableView, HeaderClicksSetTheSortColumnAndToggleTheDirection) {
    // Header centres: column 0 at x 255, 1 at 505, 2 at 730; y 56.
    CTableView view;
    // The pointer moves onto a header before each click, as a mouse does.
    std::map<int, std::function<void()>> steps;
    int n = 1;
    for (int x : {505, 505, 730, 255, 255}) {
        steps[n] = [x] { headless::MouseMove(x, 56); };
        steps[n + 1] = Click(x, 56);
        steps[n + 2] = Release(x, 56);
        // Each click takes three steps, and the fourth stays empty so that the release is dealt
        // with before the pointer moves on.
        n += 4;
    }
    steps[n] = Key(kVkEscape);
    steps[n + 1] = KeyUp(kVkEscape);
    script.Set(steps);
    EXPECT_EQ(Run(view, 29), 1);
    std::vector<std::pair<int32_t, uint16_t>> got;
    for (const Event& e : gEvents) got.push_back({e.index, e.sortFlags});
    // The flags read as 0x40 + 2 * column + direction. The first click on column 1 gives 0x42 and
    // a repeat flips bit 0 to give 0x43. Moving to column 2 starts again at direction 0 with 0x44,
    // and bit 6 stays set throughout.
    const std::vector<std::pair<int32_t, uint16_t>> want = {
        {1, 0x42}, {1, 0x43}, {2, 0x44}, {0, 0x40}, {0, 0x41}};
    EXPECT_EQ(got, want);
    for (const Event& e : gEvents) EXPECT_EQ(e.which, 0);
}

TEST_F(TableView, RowEventsCarryTheListRow) {
    // Row areas at y 68 + 40r; x 155 .. 804.
    CTableView view;
    // A result of 1 closes the view on the click itself, so the script needs no Esc.
    gRowResult = 1;
    script.Set({{1, Click(300, 68 + 40 * 2 + 5)}, {2, Release(300, 68 + 40 * 2 + 5)}});
    EXPECT_EQ(Run(view, 29, 5), 1);
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].which, 1);
    EXPECT_EQ(gEvents[0].index, 7);  // position 5 + area 2
    EXPECT_EQ(gEvents[0].event, kTableActivate);
    EXPECT_EQ(view.currentRow, 7);
}

TEST_F(TableView, RightButtonAndHoverEvents) {
    CTableView view;
    gRecordHovers = true;
    // Row 1 covers y 108 to 147, so 113 lies in it. The later press at (900, 500) is outside every
    // area and goes to the default event handler, which returns 1.
    script.Set({{1, [] { headless::MouseMove(300, 68 + 40 + 5); }},
                {3, [] { headless::RightDown(300, 68 + 40 + 5); }},
                {4, [] { headless::RightUp(300, 68 + 40 + 5); }},
                {6, [] { headless::RightDown(900, 500); }},
                {7, [] { headless::RightUp(900, 500); }}});
    EXPECT_EQ(Run(view, 29), 1);  // the right button outside every area closes
    bool hovered = false, right = false;
    for (const Event& e : gEvents) {
        // The same event may be reported over several frames, so the test asks for at least one on
        // row 1 and not for an exact count.
        if (e.which == 1 && e.event == kTableHover) hovered = hovered || e.index == 1;
        if (e.which == 1 && e.event == kTableRightHeld) right = right || e.index == 1;
    }
    EXPECT_TRUE(hovered);
    EXPECT_TRUE(right);
    EXPECT_EQ(PlayedSounds().back(), 5);
}

TEST_F(TableView, RowsPastTheListAreDarkenedAndTakeNoEvents) {
    struct Case {
        bool skipPastEnd;
        size_t events;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        // Both cases share one test body, so the state is started afresh for each, and the event
        // log, which belongs to this file, is cleared separately.
        Fresh();
        gEvents.clear();
        CTableView view;
        // Bit 6 is set in a new view and keeps rows past the end from getting events. Clearing the
        // flags lets a click on row 4 of a 3-row list through to the callback.
        if (!c.skipPastEnd) view.sortFlags = 0;
        const int y4 = 68 + 40 * 4 + 5;
        uint16_t darkened = 0, live = 0, saved4 = 0, saved1 = 0;
        script.Set({{1,
                     [&] {
                         // The screen and the saved picture are sampled in the same step, before
                         // the button goes down. The lambda writes through references, which is
                         // fine because Run returns before these locals go away.
                         darkened = FramePixel(400, y4);
                         live = FramePixel(400, 68 + 40 + 5);
                         saved4 = gBgImage.pixels[size_t(y4) * 960 + 400];
                         saved1 = gBgImage.pixels[size_t(68 + 40 + 5) * 960 + 400];
                         headless::LeftDown(400, y4);
                     }},
                    {2, Release(400, y4)},
                    {4, Key(kVkEscape)}, {5, KeyUp(kVkEscape)}});
        EXPECT_EQ(Run(view, 3), 1);
        EXPECT_EQ(gEvents.size(), c.events);
        // The current row follows the pointer in both cases, even when the row callback is not
        // told, so it can lie past the end of the list.
        EXPECT_EQ(view.currentRow, 4);
        // The darkening is applied to the screen and not to the saved picture, and it does not
        // depend on bit 6. Row 1 is within the list and equals the saved pixel unchanged.
        EXPECT_EQ(darkened, gFadeTables[4][saved4]);
        EXPECT_EQ(live, saved1);
    }
}

TEST_F(TableView, AShortListFillsTheBarAndNeverScrolls) {
    CTableView view;
    script.Set({{1, Wheel(-120)}, {2, Key(kVkDown)}, {3, KeyUp(kVkDown)}, {4, [] { headless::LeftDown(818, 400); }},
                {5, [] { headless::LeftUp(818, 400); }}, {6, Key(kVkEscape)}, {7, KeyUp(kVkEscape)}});
    EXPECT_EQ(Run(view, 3), 1);
    EXPECT_EQ(view.scrollBar.position, 0);
    int32_t ty, th;
    view.scrollBar.GetThumb(&ty, &th);
    EXPECT_EQ(ty, view.scrollBar.y);
    EXPECT_EQ(th, view.scrollBar.h);
}

TEST_F(TableView, TheWheelScrollsTwoRows) {
    struct Case {
        int32_t start;
        int delta;
        int32_t position;
    };
    // A notch of 120 moves two rows, up when positive. Position 1 stops at 0, and 22 stops at 23,
    // the last start that still fills 6 rows of 29.
    for (const Case& c : {Case{5, 120, 3}, Case{1, 120, 0}, Case{5, -120, 7}, Case{22, -120, 23}}) {
        Fresh();
        CTableView view;
        script.Set({{1, Wheel(c.delta)}, {3, Key(kVkEscape)}, {4, KeyUp(kVkEscape)}});
        EXPECT_EQ(Run(view, 29, c.start), 1);
        EXPECT_EQ(view.scrollBar.position, c.position) << c.start << " " << c.delta;
        EXPECT_EQ(PlayedSounds().front(), 2);
    }
}

TEST_F(TableView, KeysMoveTheCursorAndScrollAtTheEnds) {
    CTableView view;
    gRowResult = 1;
    std::map<int, std::function<void()>> steps;
    int n = 1;
    // Seven downs: the first focuses row area 0, five more reach area 5, the seventh scrolls.
    for (int i = 0; i < 7; ++i, n += 2) {
        // Each press is released in the next step so that it counts as a new key press.
        steps[n] = Key(kVkDown);
        steps[n + 1] = KeyUp(kVkDown);
    }
    // The seventh Down has moved the list to position 1, and a page of 6 rows takes it to 7. The
    // cursor keeps its place on the screen while the list moves under it, so Return activates 7 +
    // 5 = 12.
    steps[n] = Key(kVkRight);  // a page down
    steps[n + 1] = KeyUp(kVkRight);
    steps[n + 2] = Key(kVkReturn);
    steps[n + 3] = KeyUp(kVkReturn);
    script.Set(steps);
    EXPECT_EQ(Run(view, 29), 1);
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].position, 7);
    EXPECT_EQ(gEvents[0].index, 12);  // the cursor's row area 5 at position 7
}

TEST_F(TableView, DraggingTheThumbAboveTheBarGoesToTheTop) {
    CTableView view;
    int32_t ty, th;
    script.Set({{1,
                 [&] {
                     // The thumb has to be measured inside the step, since Run is what places the
                     // bar. The press 5 pixels below its top grabs the thumb; a press beside it on
                     // the bar would page instead.
                     view.scrollBar.GetThumb(&ty, &th);
                     headless::LeftDown(818, ty + 5);
                 }},
                {2, [] { headless::MouseMove(818, 2); }},
                {4, [] { headless::LeftUp(818, 2); }},
                {5, Key(kVkEscape)}, {6, KeyUp(kVkEscape)}});
    EXPECT_EQ(Run(view, 29, 12), 1);
    EXPECT_EQ(view.scrollBar.position, 0);
}

TEST_F(TableView, DrawEventsEveryFrameAndCellText) {
    CTableView view;
    gRecordDraws = true;
    // A function cannot be defined inside another one, but a static member of a local struct can,
    // and it serves as the plain callback pointer the table takes.
    struct TextRow {
        static int32_t Draw(CTableView* v, int32_t row, int32_t event) {
            if (event == kTableDraw) v->DrawCellText(0, row, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
            return 0;
        }
    };
    headless::ClearAudioLog();
    uint16_t inside = 0, past = 0;
    bool sampled = false;
    headless::OnPresent([&](int) {
        // The first frame shown is sampled, and Esc is pressed from within it; later frames let
        // the key go so that the press is complete.
        if (!sampled) {
            sampled = true;
            // Cell text is set in by 4 pixels from the cell's corner, and the extra 1 picks the
            // glyph's second column. The other probe lies 2 pixels past the column's right end at
            // 355, where the overlong text would show if it were not clipped.
            inside = FramePixel(155 + 4 + 1, 68 + 4 + uitest::kBarTop);
            past = FramePixel(155 + 200 + 2, 68 + 4 + uitest::kBarTop);
            headless::KeyDown(kVkEscape);
        } else {
            headless::KeyUp(kVkEscape);
        }
    });
    EXPECT_EQ(view.Run(151, 40, 6, kColumns, 0, 0, 29, 40, OnColumn, TextRow::Draw, 0, 0, 0), 1);
    EXPECT_EQ(inside, uitest::kGlyphColour);
    EXPECT_NE(past, uitest::kGlyphColour);  // clipped to the first column
    int columnDraws = 0;
    for (const Event& e : gEvents) columnDraws += e.which == 0 && e.event == kTableDraw;
    // One draw event for each of the three columns is one frame's worth, so Esc ends the run
    // before the cells are drawn again.
    EXPECT_EQ(columnDraws, 3);
}

TEST_F(TableView, CellGeometryHelpers) {
    CTableView view;
    script.Set({{1, Key(kVkEscape)}, {2, KeyUp(kVkEscape)}});
    // The helpers read the geometry and scroll position that Run leaves in the view, so they work
    // after it has returned. Here the position stays at 3.
    Run(view, 29, 3);
    int32_t x, y;
    // Row -1 stands for the first visible row, whatever the position is. A real row counts from
    // the position: row 5 is 5 - 3 = 2 rows down, 80 pixels.
    view.GetRowOrigin(-1, &x, &y);
    EXPECT_EQ(x, 155);
    EXPECT_EQ(y, 68);
    view.GetRowOrigin(5, &x, &y);
    EXPECT_EQ(y, 68 + 80);
    // The second argument picks the place within the column: 0 its left edge, 1 its middle (355 +
    // 150) and 2 its last pixel (355 + 300 - 1).
    EXPECT_EQ(view.GetColumnX(1, 0), 355);
    EXPECT_EQ(view.GetColumnX(1, 1), 505);
    EXPECT_EQ(view.GetColumnX(1, 2), 654);
    EXPECT_EQ(view.GetInnerWidth(), 650);
    const ClipRect c = view.GetCellRect(2, 4);
    EXPECT_EQ(c.x, 655);
    EXPECT_EQ(c.y, 68 + 40);
    EXPECT_EQ(c.width, 150);
    EXPECT_EQ(c.height, 40);
}

TEST_F(TableView, ColumnsAndRowsAreCutToTheHotAreas) {
    CTableView view;
    script.Set({{1, Key(kVkEscape)}, {2, KeyUp(kVkEscape)}});
    EXPECT_EQ(Run(view, 100, 0, 60, 4), 1);
    // There is room for 48 hot areas and the 3 headers take theirs first, so 45 of the 60 rows
    // asked for remain. The height follows the reduced count, and the grid has one more row for
    // the header.
    EXPECT_EQ(view.visibleRows, 45);
    EXPECT_EQ(view.hotAreaCount, 48);
    EXPECT_EQ(view.h, 45 * 4 + 32);
    EXPECT_EQ(view.grid.rows, 46);
}

TEST_F(TableView, ResultsOfTheCallbacksEndOrQuit) {
    struct Case {
        int32_t rowResult;
        int32_t result;
    };
    for (const Case& c : {Case{1, 1}, Case{-1, -1}}) {
        Fresh();
        gEvents.clear();
        CTableView view;
        gRowResult = c.rowResult;
        // The click is in row 0, and the callback's result comes back unchanged as the result of
        // Run.
        script.Set({{1, Click(300, 75)}, {2, Release(300, 75)}});
        EXPECT_EQ(Run(view, 29), c.result);
    }
    Fresh();
    CTableView view;
    gEditorFlags = kEditorBattle;
    script.Set({{1,
                 [] {
                     // The battle flag is off while the view runs, so it has to be looked at from
                     // inside a step. Closing the window then ends Run with -1.
                     EXPECT_EQ(gEditorFlags, 0u);
                     headless::CloseWindow();
                 }}});
    EXPECT_EQ(Run(view, 29), -1);
}

TEST_F(TableView, TheBattleFlagIsPutBack) {
    CTableView view;
    // The second bit shows that the view touches the battle flag alone and keeps the other editor
    // flags.
    gEditorFlags = kEditorBattle | 0x100;
    script.Set({{1, Key(kVkEscape)}, {2, KeyUp(kVkEscape)}});
    EXPECT_EQ(Run(view, 29), 1);
    EXPECT_EQ(gEditorFlags, kEditorBattle | 0x100u);
}

TEST(TableDefaults, DefaultCallbacks) {
    // This test does not use the fixture, so it opens the window and loads the sounds itself and
    // has to release them at its end.
    testing_support::OpenMainWindow();
    uitest::LoadTestSoundBank();
    struct Case {
        TableCallback fn;
        int32_t event, result;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {HandleDefaultViewEvent, kTableLeftOutside, 0, {2}}, {HandleDefaultViewEvent, kTableRightOutside, 1, {5}},
        {HandleDefaultViewEvent, kTableEsc, 1, {5}},        {HandleDefaultViewEvent, kTableTab, 0, {}},
        {HandleDefaultViewEvent, kTableIdle, 0, {}},        {HandleDefaultColumnEvent, kTableActivate, 0, {2}},
        {HandleDefaultColumnEvent, kTableRightHeld, 0, {2}}, {HandleDefaultColumnEvent, kTableDraw, 0, {}},
        {HandleDefaultColumnEvent, kTableHover, 0, {}},
    };
    for (const Case& c : cases) {
        headless::ClearAudioLog();
        // The view is passed as null, so the default handlers must decide from the event alone and
        // not look at the table.
        EXPECT_EQ(c.fn(nullptr, 0, c.event), c.result) << c.event;
        EXPECT_EQ(uitest::PlayedSounds(), c.sounds) << c.event;
    }
    ReleaseAllSound();
    headless::ResetAudio();
}

TEST(TableDefaults, BevelCell) {
    std::vector<uint16_t> pixels(100 * 60, 0x1111);
    SurfaceView v;
    v.pixels = pixels.data();
    v.pitch = 100;
    v.height = 60;
    const uint16_t light = 0x7BDE, dark = 0x2108;
    DrawBevelCell(v, 10, 10, 40, 24, light, dark, 1, 1);
    EXPECT_EQ(ViewPixel(v, 20, 10), light);
    EXPECT_EQ(ViewPixel(v, 10, 20), light);
    EXPECT_EQ(ViewPixel(v, 49, 10), dark);  // the right edge covers the top's last pixel
    EXPECT_EQ(ViewPixel(v, 20, 33), dark);
    EXPECT_EQ(ViewPixel(v, 50, 20), 0x14A5);  // the shadow frame, one pixel down-right
    EXPECT_EQ(ViewPixel(v, 20, 34), 0x14A5);
    // The gradient from 90% of light toward 70% of dark over lines 1 .. h - 3.
    const uint16_t top = ScaleRgb555Percent(light, 90, 90, 90), bottom = ScaleRgb555Percent(dark, 70, 70, 70);
    auto line = [&](int i) {
        auto ch = [&](int t, int b) { return t - (t - b) * i / 22; };
        return Pack555(ch(Red8(top), Red8(bottom)), ch(Green8(top), Green8(bottom)), ch(Blue8(top), Blue8(bottom)));
    };
    EXPECT_EQ(ViewPixel(v, 20, 11), line(1));
    EXPECT_EQ(ViewPixel(v, 20, 20), line(10));
    EXPECT_EQ(ViewPixel(v, 20, 31), line(21));
    EXPECT_EQ(ViewPixel(v, 20, 32), 0x1111);  // line h - 2 is not shaded
    // The shading fills the columns between the two edges, from 11 to 48, and is the same across a
    // line.
    EXPECT_EQ(ViewPixel(v, 11, 20), line(10));
    EXPECT_EQ(ViewPixel(v, 48, 20), line(10));
    DrawBevelCell(v, 60, 10, 20, 20, light, dark, 0, 0);
    EXPECT_EQ(ViewPixel(v, 70, 20), 0x1111);  // no gradient: the inside is left
    EXPECT_EQ(ViewPixel(v, 80, 20), 0x1111);  // no shadow
}

}  // namespace

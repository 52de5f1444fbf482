// The table view.
#include "ui/table_view.h"

#include <cstring>

#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/panels.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

namespace {

// Runs a modal table in its own frame loop. Run stores the layout, copies the screen into the
// saved picture and has BuildFrame draw the fixed parts there once; RunFrame then reads input,
// scrolls, lets DrawRows restore that picture and call the owner's callbacks, and sends events to
// the area under the grid cursor or pointer. The hot area array ties this together: headers come
// first, then the visible rows, and both the grid and the event code count on that order. A
// callback's result decides whether the loop goes on.
constexpr uint16_t kLineShadow = 0x14A5;

// Stops at the first width of 0 or at the limit; a null array counts as no columns.
int32_t CountColumns(const TableColumn* columns, int32_t limit) {
    int32_t n = 0;
    while (columns && n < limit && columns[n].width != 0) ++n;
    return n;
}

}  // namespace

CTableView::CTableView() = default;

CTableView::~CTableView() {
    sortList.Free();
    grid.Clear();
}

int32_t CenterTableX(const TableColumn* columns, int32_t count) {
    const int32_t n = count == 0 ? kTableMaxCountedColumns : count;
    if (n < 1) return 476;
    // The 8 is the 4-pixel border on both sides, as in Run. Columns of 100 and 200 give a width of
    // 308 and x = 326.
    int32_t width = 8;
    for (int32_t i = 0; columns && i < n && columns[i].width != 0; ++i) width += columns[i].width;
    return (960 - width) / 2;
}

int32_t HandleDefaultViewEvent(CTableView*, int32_t, int32_t event) {
    switch (event) {
        case kTableRightOutside:
        case kTableEsc:
            PlaySe(5, 0);
            return 1;
        case kTableLeftOutside:
            PlaySe(2, 0);
            // This event comes in each frame the left button counts as held, so the input is
            // cleared after the sound.
            ResetInput();
            return 0;
        default:
            return 0;
    }
}

int32_t HandleDefaultColumnEvent(CTableView*, int32_t, int32_t event) {
    if (event == kTableActivate || event == kTableRightHeld) PlaySe(2, 0);
    return 0;
}

void DrawBevelCell(const SurfaceView& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t light, uint16_t dark,
                   int32_t shadow, int32_t gradient) {
    const ClipRect& clip = ViewClip(s);
    // Drawn first so that the cell's own edges cover the part of the shadow they share.
    if (shadow) DrawClippedRectOutline(s, clip, x + 1, y + 1, w, h, kLineShadow);
    FillRectClipped(s, clip, x, y, w - 1, 1, light);
    FillRectClipped(s, clip, x, y, 1, h - 1, light);
    FillRectClipped(s, clip, x + w - 1, y, 1, h, dark);
    FillRectClipped(s, clip, x, y + h - 1, w, 1, dark);
    if (!gradient) return;
    const uint16_t top = ScaleRgb555Percent(light, 90, 90, 90);
    const uint16_t bottom = ScaleRgb555Percent(dark, 70, 70, 70);
    const int32_t tr = Red8(top), tg = Green8(top), tb = Blue8(top);
    const int32_t br = Red8(bottom), bg = Green8(bottom), bb = Blue8(bottom);
    // Mixes the two colours by i / (h - 2): for h 24, a red of 200 at the top and 100 at the
    // bottom gives 150 at i = 11. The loop runs only from h 4 on, so the divisor is never 0.
    for (int32_t i = 1; i <= h - 3; ++i) {
        const int32_t r = tr - (tr - br) * i / (h - 2);
        const int32_t g = tg - (tg - bg) * i / (h - 2);
        const int32_t b = tb - (tb - bb) * i / (h - 2);
        FillRectClipped(s, clip, x + 1, y + i, w - 2, 1, Pack555(r, g, b));
    }
}

// The row is a list index, not a place on screen. With y 100, row height 20 and position 5, row 7
// starts at 100 + 28 + 40 = 168. Rows scrolled out of view give coordinates outside the table.
void CTableView::GetRowOrigin(int32_t row, int32_t* ox, int32_t* oy) const {
    const int32_t position = scrollBar.position;
    if (row == -1) row = position;
    *ox = x + 4;
    *oy = y + 4 + 24 + rowHeight * (row - position);
}

// With x 100 and widths 50 and 80, column 1 has its left edge at 154, middle at 194 and last pixel
// at 233. A column past the end gives the right end of the last one.
int32_t CTableView::GetColumnX(int32_t column, int32_t align) const {
    int32_t x0 = x + 4;
    for (int32_t c = 0; c < column && c < columnCount; ++c) x0 += columns[c].width;
    const int32_t width = column >= 0 && column < columnCount ? columns[column].width : 0;
    if (align == 1) return x0 + width / 2;
    if (align == 2) return x0 + width - 1;
    return x0;
}

ClipRect CTableView::GetCellRect(int32_t column, int32_t row) const {
    int32_t rx, ry;
    GetRowOrigin(row, &rx, &ry);
    ClipRect c;
    c.x = GetColumnX(column, 0);
    c.y = ry;
    c.width = column >= 0 && column < columnCount ? columns[column].width : 0;
    c.height = rowHeight;
    return c;
}

// Draws on the screen, not into the saved picture, so the text has to be drawn again after each
// DrawRows blit, as in the kTableDraw event.
void CTableView::DrawCellText(int32_t column, int32_t row, const char* text) const {
    const ClipRect cell = GetCellRect(column, row);
    const ClipRect clip = ClipToView(gScreenView, cell.x, cell.y, cell.width, cell.height);
    gFonts[0].DrawTextBlock(gScreenView, clip, cell.x + 4, cell.y + 4, text, 0, 16, 0);
}

int32_t CTableView::BuildFrame() {
    // Without a picture this still reports success, and the table runs with no hot areas.
    if (!saved || !saved->pixels) return 0;
    SurfaceView v;
    saved->GetView(v);
    const ClipRect& clip = ViewClip(v);

    FillRectClipped(v, clip, x, y, w, h, background);
    DrawRectOutlineClipped(v, clip, x + 1, y + 1, w - 2, h - 2, frameColour);
    DrawRectOutlineClipped(v, clip, x + 2, y + 2, w - 4, h - 4, frameColour);
    DrawDropShadow(v, x, y, w, h, 4);

    const int32_t ix = x + 4, iy = y + 4;
    const uint16_t header = ScaleRgb555Percent(dark, 60, 60, 60);
    FillRectClipped(v, clip, ix - 1, iy, w - 6, 24, header);

    int32_t cx = ix;
    for (int32_t c = 0; c < columnCount; ++c) {
        const int32_t width = columns[c].width;
        // All but the last caption cell stop one pixel short, leaving room between neighbours; the
        // hot areas keep the full width so that no gap is left.
        DrawBevelCell(v, cx, iy, c == columnCount - 1 ? width : width - 1, 24, light, dark, 0, 1);
        DrawTextInColor(v, cx + 5, iy + 3, columns[c].caption, -1, 0, 16, 0, 0);
        hotAreas[c] = UiButton{cx, iy, width, 24, DrawHotAreaButton, kButtonNormal, 0};
        cx += width;
        FillRectClipped(v, clip, cx - 1, iy + 24, 1, h - 32, dark);
        FillRectClipped(v, clip, cx, iy + 24, 1, h - 32, kLineShadow);
    }
    for (int32_t r = 0; r < visibleRows; ++r) {
        const int32_t ry = iy + 24 + r * rowHeight;
        // No gradient here: it would paint over the column lines drawn above.
        DrawBevelCell(v, ix, ry, w - 8, rowHeight, light, dark, 1, 0);
        hotAreas[columnCount + r] = UiButton{ix, ry, w - 8, rowHeight, DrawHotAreaButton, kButtonNormal, uint16_t(r)};
    }
    hotAreaCount = int16_t(columnCount + visibleRows);

    const CScrollBar& bar = scrollBar;
    FillRectClipped(v, clip, bar.x - 2, bar.y - 2, 20, bar.h + 4, header);
    DrawBevelCell(v, bar.x - 2, bar.y - 2, 20, bar.h + 4, light, dark, 0, 0);
    DrawDropShadow(v, bar.x - 2, bar.y - 2, 20, bar.h + 4, 4);

    SelectButtonSet(-1);
    ClearButtonFocus(hotAreas);

    // Row 0 of the grid holds the headers. Each list row below has just its first cell set, so one
    // cursor stop covers the whole row.
    if (grid.Allocate(columnCount, visibleRows + 1) == -1) return -1;
    grid.SetRun(0, 0, hotAreas, columnCount);
    for (int32_t r = 0; r < visibleRows; ++r) grid.SetCell(0, r + 1, &hotAreas[columnCount + r]);
    grid.cursor = -1;
    return 0;
}

void CTableView::DrawRows() {
    // Wipes out the last frame's cells, thumb and cursor, so the callbacks must draw everything
    // again.
    if (saved && saved->pixels) saved->BlitClipped(gScreenView, ViewClip(gScreenView));
    if (columnCallback)
        for (int32_t c = 0; c < columnCount; ++c) columnCallback(this, c, kTableDraw);
    if (rowCallback) {
        for (int32_t r = 0; r < visibleRows; ++r) {
            const int32_t row = scrollBar.position + r;
            if (row >= totalRows) {
                int32_t rx, ry;
                GetRowOrigin(row, &rx, &ry);
                RecolorRectClipped(gScreenView, ViewClip(gScreenView), rx, ry, w - 8, rowHeight - 1, gFadeTables[4]);
            } else {
                rowCallback(this, row, kTableDraw);
            }
        }
    }
    scrollBar.Draw(gScreenView);
}

int32_t CTableView::RunFrame() {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    // Esc and Tab return the callback's result as it is, before anything is drawn, so any value
    // but 0 ends the run.
    if (gHeldKeys & kKeyEsc) return eventCallback(this, 0, kTableEsc);
    if (gHeldKeys & kKeyTab) return eventCallback(this, 0, kTableTab);

    CWindMain& window = gMainWindow;
    if (window.wheel != 0) {
        PlaySe(2, 0);
        scrollBar.ScrollBy(window.wheel > 0 ? -2 : 2);
        window.wheel = 0;
    }

    const uint16_t d = gRepeatDirs;
    // Cursor values from columnCount on lie on list rows, where left and right turn pages; on the
    // headers they move the cursor.
    if ((d & (kDir4 | kDir6)) && grid.cursor >= columnCount) {
        PlaySe(2, 0);
        scrollBar.ScrollPages((d & kDir4) ? -1 : 1);
    } else if ((d & kDir8) && grid.cursor == columnCount) {
        // On the top row the list scrolls first; the cursor moves up to the headers only once
        // position is 0.
        if (scrollBar.ScrollBy(-1))
            PlaySe(2, 0);
        else
            grid.Navigate();
    } else if ((d & kDir2) && grid.cursor == columnCount * visibleRows) {
        // This is the first cell of the last visible row: with 3 columns and 5 rows, cell 15.
        if (scrollBar.ScrollBy(1))
            PlaySe(2, 0);
        else
            grid.Navigate();
    } else {
        grid.Navigate();
    }

    const int32_t s = scrollBar.UpdateMouse(gHeldKeys & kKeyLeft);
    if (s >= 2) PlaySe(2, 0);

    DrawRows();
    grid.DrawCursor(gScreenView, gBlinkCounters.alpha);

    int32_t hovered = -1;
    // Skipped while the scroll bar has the mouse, so a drag that passes over a row can't press it.
    if (s == 0) hovered = UpdateButtons(gScreenView, hotAreas, hotAreaCount, gHeldKeys & kKeyLeft);
    // Moving the mouse hides the grid cursor, which otherwise takes precedence over the hovered
    // area.
    if (gMouseMoved) grid.cursor = -1;

    int32_t a = hovered;
    if (grid.cursor != -1 && columnCount > 0)
        a = grid.cursor < columnCount ? grid.cursor : columnCount + (grid.cursor - columnCount) / columnCount;
    // Turns the area into a list index; it means something only when a is at least columnCount.
    // With 3 columns, cursor 9 gives a = 5, the third visible row, so row is position + 2.
    const int32_t row = scrollBar.position + a - columnCount;
    const bool rowTakesEvents = !((sortFlags & kSortSkipPastEnd) && row >= totalRows);

    // The callback of the area under the cursor or pointer for an event; -2
    // when no callback takes it.
    auto areaEvent = [&](int32_t event) -> int32_t {
        if (a < 0) return -2;
        if (a < columnCount) return columnCallback ? columnCallback(this, a, event) : -2;
        if (rowCallback && rowTakesEvents) return rowCallback(this, row, event);
        return -2;
    };

    int32_t r = 0;
    if ((grid.cursor != -1 && (gHeldKeys & kKeyEnter)) || gButtonPress == 4) {
        ClearButtonFocus(hotAreas);
        if (a >= 0 && a < columnCount) {
            if (columnCallback) {
                // Activating the sorted column again flips the direction; another column starts
                // ascending. In a new view column 0 already counts as sorted, so its first click
                // gives descending. The flags are set before the callback so that it can sort by
                // them.
                if (SortColumn() == a)
                    sortFlags ^= kSortDescending;
                else
                    sortFlags &= uint16_t(~kSortDescending);
                // The column sits above the direction bit: column 3 is stored as 0x06.
                sortFlags = uint16_t((sortFlags & ~kSortColumnMask) | ((a << 1) & kSortColumnMask));
                r = columnCallback(this, a, kTableActivate);
            }
        } else if (a >= columnCount && rowCallback) {
            currentRow = row;
            if (rowTakesEvents) r = rowCallback(this, row, kTableActivate);
        }
        // Only -1 and 1 leave the frame here; other results, including the -2 for an area without
        // a callback, go on.
        if (r == -1) return -1;
        if (r == 1) return 1;
        gScreenCopy.CopyFrom(gScreenView);
        // Waits for the release so that one press doesn't fire again in the next frame.
        if (WaitForKeyRelease(0xC006) == -1) return -1;
    } else if (gHeldKeys & kKeyRight) {
        r = a == -1 ? eventCallback(this, 0, kTableRightOutside) : areaEvent(kTableRightHeld);
        if (r == -1) return -1;
        if (r == 1) return 1;
        gScreenCopy.CopyFrom(gScreenView);
        if (WaitForKeyRelease(0xC006) == -1) return -1;
    } else if (gHeldKeys == 0 && gHeldDirs == 0) {
        r = a == -1 ? eventCallback(this, 0, kTableIdle) : areaEvent(kTableHover);
        if (r == -1) return -1;
        if (r == 1) return 1;
    } else if ((gHeldKeys & kKeyLeft) && s == 0 && a == -1) {
        r = eventCallback(this, 0, kTableLeftOutside);
        if (r == -1) return -1;
        if (r == 1) return 1;
    }
    // Drawn after everything else so that the pointer stays on top.
    DrawMouseCursor();
    RunGlobalHotKeys();
    return 0;
}

int32_t CTableView::Run(int32_t vx, int32_t vy, int32_t visible, const TableColumn* cols, int32_t count, int32_t,
                        int32_t total, int32_t height, TableCallback onColumn, TableCallback onRow, int32_t, int32_t,
                        int32_t start) {
    gScreenFlags &= ~1u;
    currentRow = -1;
    memset(hotAreas, 0, sizeof(hotAreas));
    hotAreaCount = 0;

    x = int16_t(vx);
    y = int16_t(vy);
    columns = cols;
    if (count == 0) count = CountColumns(cols, kTableMaxCountedColumns);
    // Every column and every visible row needs a hot area.
    if (count > kTableHotAreaMax) count = kTableHotAreaMax;
    if (count < 0) count = 0;
    // The columns are served first: 10 columns leave at most 38 visible rows.
    if (visible > kTableHotAreaMax - count) visible = kTableHotAreaMax - count;
    if (visible < 0) visible = 0;
    columnCount = int16_t(count);
    visibleRows = int16_t(visible);
    headerHeight = 24;
    totalRows = total;
    rowHeight = int16_t(height);
    columnCallback = onColumn;
    rowCallback = onRow;
    // Set anew on each run, replacing any handler stored in the view before the call.
    eventCallback = HandleDefaultViewEvent;
    saved = &gBgImage;

    sortList.Alloc(uint32_t(total > 0 ? total : 0));
    sortList.Clear();

    int32_t width = 8;
    for (int32_t c = 0; c < columnCount; ++c) width += columns[c].width;
    w = int16_t(width);
    h = int16_t(visibleRows * rowHeight + 8 + 24);

    // Must come before BuildFrame, which draws the table on top of this copy.
    gBgImage.CopyFrom(gScreenView);

    scrollBar.SetColors(light, frameColour, dark);
    scrollBar.Init(x + w + 1, y + 28, 16, h - 32, uint16_t(visibleRows), totalRows);
    // Has to follow Init, which resets the position to 0; ScrollBy also limits start to the list.
    scrollBar.ScrollBy(start);

    if (BuildFrame() == -1) return -1;

    // The flag is off while the loop runs; the kept bit puts it back afterwards only if it was set
    // before.
    const uint32_t keptEditor = gEditorFlags & kEditorBattle;
    gEditorFlags &= ~kEditorBattle;
    ResetInput();

    int32_t r;
    for (;;) {
        r = RunFrame();
        if (r == -1) return -1;
        if (r != 0) break;
        if (ShowFrame(1) == -1) return -1;
        if (EndFrame() == -1) return -1;
    }
    gEditorFlags |= keptEditor;
    ClearButtonFocus(hotAreas);
    gScreenCopy.CopyFrom(gScreenView);
    // Keeps the press that closed the table from reaching the caller.
    if (WaitForKeyRelease(0xC00E) == -1) return -1;
    return r;
}

// The table view: a modal framed table with a header row of column captions,
// a fixed number of visible rows, a scroll bar at its right and an invisible
// hot area over every header cell and every visible row. The owner supplies
// the columns, the number of rows and callbacks that draw the cells and take
// the events; a callback ends the run.
#pragma once

#include <cstdint>

#include "engine/base/memory.h"
#include "graphics/surface.h"
#include "ui/button.h"
#include "ui/menu_grid.h"
#include "ui/scroll_bar.h"

class CVH;
class CTableView;

struct TableColumn {
    char caption[32];  // Shift-JIS, NUL-terminated
    int16_t width;     // an array given without a count ends at a width of 0
};

// Events of the column and row callbacks.
enum : int32_t {
    kTableActivate = 0,  // click released on the area, or Enter on the grid cursor
    kTableRightHeld = 1,
    kTableDraw = 2,      // every frame
    kTableHover = 3,     // hovered with no key held
};
// Events of the event callback (areas not hit).
enum : int32_t {
    kTableLeftOutside = 0,
    kTableRightOutside = 1,
    kTableEsc = 2,
    kTableTab = 3,
    kTableIdle = 4,  // nothing held, no area under the pointer
};
// Results of the callbacks: -1 quit, 1 end the run, anything else goes on.
using TableCallback = int32_t (*)(CTableView* view, int32_t index, int32_t event);

enum : int32_t {
    kTableHotAreaMax = 48,
    kTableMaxCountedColumns = 100,
};
enum : uint16_t {
    kSortDescending = 0x01,
    kSortColumnMask = 0x3E,   // bits 1 to 5
    kSortSkipPastEnd = 0x40,  // rows at or past totalRows take no events
};

class CTableView {
public:
    CTableView();
    ~CTableView();
    CTableView(const CTableView&) = delete;
    CTableView& operator=(const CTableView&) = delete;

    // Shows the table over the current frame until a callback ends it: 1 (or
    // the result that ended it), -1 on quit. columnCount 0 counts the columns
    // up to the first width 0. Columns and visible rows together are cut to
    // the 48 hot areas (columns first).
    int32_t Run(int32_t x, int32_t y, int32_t visibleRows, const TableColumn* columns, int32_t columnCount,
                int32_t unused1, int32_t totalRows, int32_t rowHeight, TableCallback columnCallback,
                TableCallback rowCallback, int32_t unused2, int32_t unused3, int32_t startPosition);
    // The frame, header, rows and the scroll bar's surround into the saved picture; the hot areas and the grid.
    int32_t BuildFrame();
    // One frame: 0 go on, another value ends the run, -1 quit.
    int32_t RunFrame();
    void DrawRows();

    // Left edge and top of a row (-1: the first visible row).
    void GetRowOrigin(int32_t row, int32_t* ox, int32_t* oy) const;
    // align 0 the column's left edge, 1 its middle, 2 its last pixel.
    int32_t GetColumnX(int32_t column, int32_t align) const;
    int32_t GetInnerWidth() const { return w - 8; }
    ClipRect GetCellRect(int32_t column, int32_t row) const;
    // Font 0, clipped to the cell, 4 pixels in, line height 16, markup applied.
    void DrawCellText(int32_t column, int32_t row, const char* text) const;

    int32_t SortColumn() const { return (sortFlags & kSortColumnMask) >> 1; }

    int16_t x = 0, y = 0, w = 0, h = 0;
    const TableColumn* columns = nullptr;
    int16_t visibleRows = 0;
    int16_t columnCount = 0;
    int16_t headerHeight = 24;
    int16_t rowHeight = 0;
    int32_t totalRows = 0;
    int32_t currentRow = -1;
    uint16_t sortFlags = kSortSkipPastEnd;
    TableCallback columnCallback = nullptr;
    TableCallback rowCallback = nullptr;
    TableCallback eventCallback = nullptr;
    CScrollBar scrollBar;
    CVH* saved = nullptr;
    UiButton hotAreas[kTableHotAreaMax] = {};
    int16_t hotAreaCount = 0;
    CMenuGrid grid;
    CSortList sortList;
    uint16_t background = 0x1CE7;
    uint16_t frameColour = 0x09EA;
    uint16_t light = 0x122C;
    uint16_t dark = 0x19CB;
};

// The x that centres a table of the first count columns (count 0: up to 100,
// ending at a width of 0); 476 when count is negative.
int32_t CenterTableX(const TableColumn* columns, int32_t count);
// Default event callback: the right button or Esc outside every area closes
// (sound 5); a left click outside plays sound 2.
int32_t HandleDefaultViewEvent(CTableView* view, int32_t index, int32_t event);
// A column callback that only plays sound 2 on a click or right click.
int32_t HandleDefaultColumnEvent(CTableView* view, int32_t index, int32_t event);
// Light top and left edges, dark right and bottom edges; with shadow a dark
// frame one pixel down-right first; with gradient the inside shades from the
// light colour down to the dark one.
void DrawBevelCell(const SurfaceView& surface, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t light,
                   uint16_t dark, int32_t shadow, int32_t gradient);

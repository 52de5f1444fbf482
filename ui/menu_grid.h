// Keyboard focus over buttons: a table of cells (columns by rows), each
// pointing to a button or empty, with one cursor cell moved by the direction
// keys, and the pulsing cursor highlight with its swinging arrow.
#pragma once

#include <cstdint>

#include "engine/base/memory.h"
#include "graphics/surface.h"
#include "ui/button.h"

class CMenuGrid {
public:
    CMenuGrid();
    ~CMenuGrid();
    CMenuGrid(const CMenuGrid&) = delete;
    CMenuGrid& operator=(const CMenuGrid&) = delete;

    // Frees the cells; cursor -1, lastKey 0, no columns or rows.
    void Clear();
    // A zeroed table of cols x rows cells, cursor -1: 0, or -1 when the table
    // cannot be allocated (bit 0 of gErrorFlags).
    int32_t Allocate(int32_t cols, int32_t rows);
    // Cells outside the table are not written.
    void SetCell(int32_t col, int32_t row, UiButton* button);
    // n consecutive records into consecutive cells from (col, row) on, running
    // into the next rows and cut at the end of the table.
    void SetRun(int32_t col, int32_t row, UiButton* first, int32_t n);
    // The cursor's cell (which may be empty), or none.
    UiButton* GetCurrent() const;
    // First key press: cursor to cell 0, then a downward row step.
    void StartFocus();
    // Per-frame keyboard handling on gRepeatDirs.
    void Navigate();
    // Next (forward) or previous enabled button of the cursor's row, wrapping.
    void StepInRow(bool forward);
    // Nearest enabled button of the cells first..last to (x, y), weighing rows
    // 100 times columns; the cursor becomes it. The cell, or -1.
    int32_t FocusNearestInRow(int32_t first, int32_t last, int32_t x, int32_t y);
    // Row steps with wrap until a row offers an enabled button; with a
    // previous button, the one nearest to it.
    void StepRow(uint32_t direction, const UiButton* previous);
    // The cursor highlight; a negative alpha pulses with the blink alpha.
    void DrawCursor(const SurfaceView& surface, float alpha) const;

    bool CellEnabled(int32_t cell) const;

    UiButton** items;  // cols x rows, cell (c, r) at r * cols + c; null = empty
    int32_t cols;
    int32_t rows;
    int32_t cursor;    // cell index, -1 none
    uint16_t lastKey;  // direction of the last move (DirBits), 0 none

private:
    int32_t CellCount() const { return cols * rows; }
    CMemBuffer cells_;
};

// The shared grid of the in-game screens.
extern CMenuGrid gMenuGrid;

// The menu focus grid.
#include "ui/menu_grid.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/memory.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "sound/sound.h"
#include "ui/frame_counters.h"

// Moves a keyboard cursor over a table of button pointers, skipping cells that are empty or
// disabled. A grid is allocated and its cells set first; then Navigate handles the direction keys
// frame by frame and DrawCursor paints the result. Vertical moves go through StepRow, which looks
// for the enabled button closest to the one left, while horizontal moves stay in the row through
// StepInRow. The grid does not own the buttons, so they must outlive its use.
CMenuGrid gMenuGrid;

namespace {
constexpr uint16_t kUp = 0x100, kDown = 0x4, kLeft = 0x10, kRight = 0x40;
constexpr uint16_t kFourWays = kUp | kDown | kLeft | kRight;
void MoveSound() { PlaySe(2, 0); }
int32_t Distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }
}  // namespace

CMenuGrid::CMenuGrid() : items(nullptr), cols(0), rows(0), cursor(-1), lastKey(0) { Clear(); }

CMenuGrid::~CMenuGrid() { Clear(); }

void CMenuGrid::Clear() {
    // items points into cells_, so both are dropped together.
    cells_.Free();
    items = nullptr;
    cursor = -1;
    lastKey = 0;
    cols = 0;
    rows = 0;
}

int32_t CMenuGrid::Allocate(int32_t c, int32_t r) {
    Clear();
    if (c < 0 || r < 0) return -1;
    const uint64_t bytes = uint64_t(c) * uint64_t(r) * sizeof(UiButton*);
    if (bytes > 0x7FFFFFFFull) {
        gErrorFlags |= 1;
        return -1;
    }
    if (cells_.Alloc(uint32_t(bytes)) == -1) return -1;  // the allocator sets the out-of-memory bit
    if (bytes) memset(cells_.data, 0, size_t(bytes));
    items = reinterpret_cast<UiButton**>(cells_.data);
    cols = c;
    rows = r;
    return 0;
}

void CMenuGrid::SetCell(int32_t col, int32_t row, UiButton* button) {
    if (!items || col < 0 || col >= cols || row < 0 || row >= rows) return;
    items[row * cols + col] = button;
}

void CMenuGrid::SetRun(int32_t col, int32_t row, UiButton* first, int32_t n) {
    if (!items || n < 1 || col < 0 || row < 0) return;
    // In a table of 3 columns and 2 rows, a run of 4 from column 1, row 1 starts at cell 4, fills
    // 4 and 5 and drops the rest.
    const int64_t start = int64_t(row) * cols + col;
    for (int64_t i = 0; i < n && start + i < CellCount(); ++i) items[start + i] = first + i;
}

UiButton* CMenuGrid::GetCurrent() const {
    if (!items || cursor < 0 || cursor >= CellCount()) return nullptr;
    return items[cursor];
}

bool CMenuGrid::CellEnabled(int32_t cell) const {
    if (!items || cell < 0 || cell >= CellCount()) return false;
    const UiButton* b = items[cell];
    return b && b->state != kButtonDisabled;
}

void CMenuGrid::StartFocus() {
    cursor = 0;
    MoveSound();
    // Without a previous button StepRow moves before it tests, so it looks at row 1 first and
    // comes to cell 0 last, by wrapping.
    StepRow(kDown, nullptr);
    gTickCounter = 0;
    lastKey = kDown;
}

void CMenuGrid::Navigate() {
    const uint16_t d = gRepeatDirs;
    if (cursor == -1) {
        if (d & kFourWays) StartFocus();
        return;
    }
    if (!(d & kFourWays)) {
        lastKey = 0;
        gTickCounter = 0;
        return;
    }
    if (rows > 0 && (d & kUp)) {
        // Taken before the cursor moves, because StepRow measures distance from the button being
        // left.
        const UiButton* previous = GetCurrent();
        // From the top row the cursor wraps to the same column of the last: with 3 columns and 4
        // rows, cell 1 goes to 1 + 9 = 10.
        if (cursor < cols)
            cursor += (rows - 1) * cols;
        else
            cursor -= cols;
        MoveSound();
        StepRow(kUp, previous);
        lastKey = kUp;
    } else if (rows > 0 && (d & kDown)) {
        const UiButton* previous = GetCurrent();
        if (cursor >= (rows - 1) * cols)
            cursor -= (rows - 1) * cols;
        else
            cursor += cols;
        MoveSound();
        StepRow(kDown, previous);
        lastKey = kDown;
    } else if (d & kRight) {
        MoveSound();
        StepInRow(true);
        lastKey = kRight;
    } else if (d & kLeft) {
        MoveSound();
        StepInRow(false);
        lastKey = kLeft;
    }
}

void CMenuGrid::StepInRow(bool forward) {
    if (cols < 2 || cursor < 0 || cursor >= CellCount()) return;
    const int32_t row = cursor / cols;
    int32_t col = cursor % cols;
    for (int32_t k = 0; k < cols; ++k) {
        // Adding cols - 1 steps back without a negative remainder: column 0 of 3 gives 2. The last
        // pass tests the starting cell, so the cursor stays put when nothing else in the row is
        // enabled.
        col = forward ? (col + 1) % cols : (col + cols - 1) % cols;
        if (CellEnabled(row * cols + col)) {
            cursor = row * cols + col;
            return;
        }
    }
}

int32_t CMenuGrid::FocusNearestInRow(int32_t first, int32_t last, int32_t x, int32_t y) {
    if (!items || first > last) return -1;
    if (first < 0) first = 0;
    if (last >= CellCount()) last = CellCount() - 1;
    int32_t found = -1;
    int64_t best = 0;
    for (int32_t cell = first; cell <= last; ++cell) {
        if (!CellEnabled(cell)) continue;
        const UiButton* b = items[cell];
        // A button 10 pixels off in height costs 1000 and one 300 off in width costs 300, so the
        // level one wins. On a tie the strict comparison keeps the lower cell.
        const int64_t d = int64_t(Distance(b->y, y)) * 100 + Distance(b->x, x);
        if (found == -1 || d < best) {
            found = cell;
            best = d;
        }
    }
    if (found != -1) cursor = found;
    return found;
}

// With a previous button every row reached is searched for the enabled button
// nearest to it, so a move that passes over a row of disabled buttons still
// lands near the button it left. Without one, the first enabled cell of the
// column is taken.
void CMenuGrid::StepRow(uint32_t direction, const UiButton* previous) {
    if (!items || !(direction & (kUp | kDown)) || rows < 1 || cols < 1) return;
    if (cursor < 0 || cursor >= CellCount()) return;
    const int32_t col = cursor % cols;
    const int32_t lastCell = (rows - 1) * cols + col;
    // After as many steps as there are rows the cursor has gone round its column and is back where
    // it began, so a grid with nothing enabled leaves it in place.
    for (int32_t n = 0; n < rows; ++n) {
        if (previous) {
            const int32_t row = cursor / cols;
            if (FocusNearestInRow(row * cols, (row + 1) * cols - 1, previous->x, previous->y) != -1) return;
        }
        cursor += (direction & 0xFFFF) == kUp ? -cols : cols;
        if (cursor < col) cursor = lastCell;
        if (cursor > lastCell) cursor = col;
        if (!previous && CellEnabled(cursor)) return;
    }
}

void CMenuGrid::DrawCursor(const SurfaceView& surface, float alpha) const {
    const UiButton* b = GetCurrent();
    if (!b) return;
    // The pulse runs from 0.185 to 0.525, as the blink alpha goes from 0.085 to 0.425.
    if (alpha < 0.0f) alpha = gBlinkCounters.alpha + 0.1f;
    BlendRectClipped(surface, ViewClip(surface), b->x, b->y, b->w, b->h, 184, 176, 56, alpha);
    BlendRectOutline(surface, b->x, b->y, b->w, b->h, 230, 220, 68, 0.9f);
    BlendRectOutline(surface, b->x + 1, b->y + 1, b->w - 2, b->h - 2, 220, 200, 50, 0.8f);
    BlendRectOutline(surface, b->x + 2, b->y + 2, b->w - 4, b->h - 4, 220, 200, 50, 0.5f);
    // c16 runs from 0 to 7, so the arrow swings between 20 and 13 pixels left of the button's
    // edge.
    const int32_t ax = b->x - 20 + gBlinkCounters.c16;
    const int32_t ay = b->y + 4 + (b->h - gCursorSheet.CellHeight(12)) / 2;
    gCursorSheet.DrawCellSoft(surface, ViewClip(surface), ax, ay, 12);
}

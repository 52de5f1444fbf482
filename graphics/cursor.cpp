// The game's mouse pointer, tap ripples and whole-view helpers.
#include "graphics/cursor.h"

#include <cstring>

#include "engine/base/input_state.h"
#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"

// Each frame DrawMouseCursor draws and ages the tap ripples first, so the pointer lands on top of
// them, both from gCursorSheet into gScreenView. The battle state arrives through
// gBattlePointerHook and decides whether the pointer shows and with which drawing method. The
// other helpers work on any view: one zeroes its pixels, the others recolour it in place through
// gFadeTables, so calling them twice darkens twice.
uint32_t gScreenFlags = 0;
uint16_t gCursorMode = 0;
BattlePointerState (*gBattlePointerHook)() = nullptr;

void ClearSurface(const SurfaceView& view) {
    if (view.pixels) memset(view.pixels, 0, size_t(view.pitch) * size_t(view.height) * 2);
}

void DimSurface(const SurfaceView& view) { RecolorRect(view, 0, 0, view.pitch, view.height, gFadeTables[3]); }

// Four strips that do not overlap surround the rectangle, so no pixel goes through the table
// twice. For {100, 50, 200, 80} they are 960 x 50 above, 100 x 80 left, 660 x 80 from x 300 and
// 960 x 410 from y 130.
void DarkenOutsideRect(const SurfaceView& view, const RectXYWH& r, int32_t n) {
    const RecolorTable& table = gFadeTables[n];
    const ClipRect& clip = ViewClip(view);
    const int32_t right = r.x + r.w;
    const int32_t bottom = r.y + r.h;
    RecolorRectClipped(view, clip, 0, 0, 960, r.y, table);
    RecolorRectClipped(view, clip, 0, r.y, r.x, r.h, table);
    RecolorRectClipped(view, clip, right, r.y, 960 - right, r.h, table);
    RecolorRectClipped(view, clip, 0, bottom, 960, 540 - bottom, table);
}

void DrawTapEffects() {
    const ClipRect& clip = ViewClip(gScreenView);
    for (TapEffect& t : gTapEffects) {
        if (t.life == 0) continue;
        const int32_t x = int16_t(t.x);
        const int32_t y = int16_t(t.y);
        // Life 5 gives alpha 1.0 plus the extra DrawCellAdd pass, life 1 gives 0.2; at 0 the slot
        // is skipped.
        gCursorSheet.DrawCellAlpha(gScreenView, clip, x, y, 3, float(t.life) * 0.2f);
        if (t.life == 5) gCursorSheet.DrawCellAdd(gScreenView, clip, x, y, 3);
        --t.life;
    }
}

void DrawPointer(const BattlePointerState& battle) {
    if (gScreenFlags & 1) return;
    const ClipRect& clip = ViewClip(gScreenView);
    const uint32_t mode = gCursorMode;
    // Modes 0 and 1 point with the cell's tip; mode 2 bobs with the 12-frame counter.
    const int32_t clickX = gMouseX - 33;
    const int32_t clickY = gMouseY - 25 + gBlinkCounters.c12;
    const int32_t x = mode == 2 ? clickX : gMouseX - 25;
    const int32_t y = mode == 2 ? clickY : gMouseY - 75;
    if (battle.inBattle) {
        if (!battle.running) {
            // A paused battle shows cell 2 at the mode 2 position, whatever gCursorMode says.
            gCursorSheet.DrawCellAdd(gScreenView, clip, clickX, clickY, 2);
            return;
        }
        if (gHoveredButton == -1) {
            if (battle.queenStill) gCursorSheet.DrawCellAdd(gScreenView, clip, x, y, mode);
            return;
        }
    }
    if (gHeldKeys & kKeyCtrl)
        gCursorSheet.DrawCellAdd(gScreenView, clip, x, y, mode);
    else
        gCursorSheet.DrawCellSoft(gScreenView, clip, x, y, mode);
}

void DrawMouseCursor() {
    DrawTapEffects();
    DrawPointer(gBattlePointerHook ? gBattlePointerHook() : BattlePointerState{false, false, true});
}

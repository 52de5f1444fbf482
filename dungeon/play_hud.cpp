// The selection screen, its dungeon panel, the head-up display, the title bar
// and the build toolbar.
#include "dungeon/play_hud.h"

#include <cstdio>

#include "dungeon/actors.h"
#include "dungeon/build_mode.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/mode_controller.h"
#include "dungeon/results.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"
#include "engine/base/text.h"
#include "engine/base/ui_state.h"
#include "engine/play_state.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "ui/button_sets.h"
#include "ui/gauges.h"
#include "ui/menu_grid.h"
#include "ui/text_colors.h"

// Draws the dungeon selection view, its panel and the bars shared with play onto the caller's
// surface, from the shared play state. Later draws cover earlier ones, so the order of calls
// matters: the panel paints the title bar and, outside battle, the toolbar, dims both, then lays
// its own cells and texts on top.
uint8_t gSelectArrowFlash[2] = {0, 0};

namespace {

// Sprite texts with digits in a number style of their own; the previous
// style is put back afterwards.
struct DigitStyle {
    // The initialisers save the current style before the body overwrites it, so nested scopes
    // unwind correctly.
    DigitStyle(int32_t style, int32_t dy) : style_(gSpriteDigitStyle), dy_(gSpriteDigitDy) {
        gSpriteDigitStyle = style;
        gSpriteDigitDy = dy;
    }
    ~DigitStyle() {
        gSpriteDigitStyle = style_;
        gSpriteDigitDy = dy_;
    }
    DigitStyle(const DigitStyle&) = delete;
    DigitStyle& operator=(const DigitStyle&) = delete;

private:
    int32_t style_, dy_;
};

// An index outside the table yields the extra row stored after the regular ones, so a neighbour's
// index needs no range check.
const DungeonInfo& Row(int32_t i) {
    return gDungeonTable[i >= 0 && i < kDungeonTableRows ? i : kDungeonTableRows];
}

// "Stone 03" for a story dungeon.
void TypeAndNumber(int32_t i, char* out, size_t size) {
    const DungeonInfo& row = Row(i);
    std::snprintf(out, size, "%s %02d", gDungeonTypeNames[row.type % 3], row.number);
}

// Strength c scales the opacity: 0 draws nothing, 4 gives 0.9. The second outline lies one pixel
// further out, making the frame two pixels thick.
void DrawArrowFlash(const SurfaceView& surface, int32_t x, uint8_t c) {
    if (c == 0) return;
    const float alpha = float(c) * 0.225f;
    BlendRectOutline(surface, x, 178, 54, 54, 216, 200, 16, alpha);
    BlendRectOutline(surface, x - 1, 177, 56, 56, 216, 200, 16, alpha);
}

}  // namespace

// The edit-and-play form grows 50 pixels upwards; the bottom edge stays at 528 (398 + 130 = 448 +
// 80).
RectXYWH ToolbarRect() {
    if (gPlayKind & kPlayEditAndPlay) return RectXYWH{40, 398, 880, 130};
    return RectXYWH{40, 448, 880, 80};
}

void DrawBuildToolbar(const SurfaceView& view) {
    const RectXYWH r = ToolbarRect();
    RecolorRect(view, r.x, r.y, r.w, r.h, gFadeTables[2]);
    DrawRectOutline(view, r.x, r.y, r.w, r.h, 0x2147);
    const ClipRect& clip = ViewClip(view);
    for (int32_t i = 0; i < 17; ++i) {
        // Slots 15 and 16 sit 8 pixels further right, at x 808 and 858, and show cells 40 and 41
        // without an unlock test. Slot 0 tests gUnlockedTools[1] and shows cell 42 when unlocked,
        // 39 when locked.
        const int32_t x = 50 + 50 * i + (i >= 15 ? 8 : 0);
        int32_t cell = 40 + (i - 15);
        if (i < 15) cell = (gUnlockedTools[i + 1] & 1) ? 42 + i : 39;
        gMainSheet.DrawCell(view, clip, x, 456, cell);
    }
    if (!(gPlayKind & kPlayEditAndPlay)) return;
    const UiButton* buttons = GetButtonSet(0);
    for (int32_t i = 19; i <= 32; ++i) {
        const UiButton& b = buttons[i];
        if (b.state == kButtonDisabled) continue;
        // Button 21 stands for monster 0 and shows cell 59 once unlocked, otherwise the same cell
        // 39 as a locked tool.
        gMainSheet.DrawCell(view, clip, b.x, b.y, IsMonsterUnlocked(i - 21) ? i + 38 : 39);
    }
}

void DrawHud(const SurfaceView& surface) {
    if (gGameMode != kModeBuild && gGameMode != kModeBattle) return;
    const int32_t limit = gHumanBlock.timeLimit;
    // Held within 0 to limit, so ticks beyond the limit show 0. Twenty ticks make one displayed
    // unit: 1170 left shows 58.
    int32_t left = limit - gBattleTick;
    if (left > limit) left = limit;
    if (left < 0) left = 0;
    DrawNumber(surface, 726, 23, left / 20, 0, 1, 0, 0, 1.0f);
    DrawNumber(surface, 825, 23, gZombieStock, 0, 1, 0, 0, 1.0f);
    DrawNumber(surface, 801, 42, gGhost, 0, 1, 0, 0, 1.0f);
    const Actor& queen = Queen();
    DrawHudGauge(surface, queen.hp, queen.maxHp);
}

void DrawTitleBar(const SurfaceView& surface) {
    ClearSurface(surface);
    DecodeVhaFrame(surface);
    if (gGameMode != kModeBuild && gGameMode != kModeBattle) return;
    DrawEntranceMarkers(surface);
    if (IsStoryPlay()) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %02d %s", gDungeonTypeNames[gDungeonType % 3],
                      Row(gDungeonIndex).number, gDifficultyNames[gDifficulty & 3]);
        DigitStyle digits(0, -3);
        DrawSpriteText(surface, ViewClip(surface), 540, 26, text, 0, 0, 0);
    } else {
        // The precision stops the read at the end of the gDungeonName array, so a name that fills
        // it needs no terminator.
        std::snprintf(gTextBuffer, sizeof gTextBuffer, "%.*s", int(sizeof gDungeonName), gDungeonName);
        FitTextToWidth(0, 121);
        DrawTextInColor(surface, 539, 22, gTextBuffer, -1, 0, 0, 0, 0);
    }
}

void DrawDungeonPanel(const SurfaceView& view) {
    DrawTitleBar(view);
    if (!(gEditorFlags & kEditorBattle)) DrawBuildToolbar(view);
    // Dims the whole 960 x 540 view, so it must follow the title bar and toolbar and precede the
    // panel's own cells.
    BlendRect(view, 0, 0, 960, 540, 8, 16, 24, 0.74f);
    const ClipRect& clip = ViewClip(view);
    gMainSheet.DrawCell(view, clip, 313, 8, 90);
    gMainSheet.DrawCell(view, clip, 313, 60, 89);

    const int32_t i = gDungeonIndex;
    const DungeonInfo& row = Row(i);
    char text[96];
    {
        DigitStyle digits(12, -6);
        TypeAndNumber(i, text, sizeof text);
        DrawSpriteText(view, clip, 323, 71, text, 5, 0, 0);
        DrawSpriteText(view, clip, 389, 113, row.name, 5, 0, 0);
    }
    gMainSheet.DrawCell(view, clip, 327, 94, 97 + row.type);

    // A dungeon past the saved records reads record 0, which keeps a large index inside the array.
    const DungeonProgress& p = gProgress[i < kStoryDungeonRecords ? i : 0];
    const UiButton* buttons = GetButtonSet(1);
    int32_t sum = 0;
    for (int32_t k = 0; k < kDifficultyCount; ++k) {
        const int32_t y = 167 + 30 * k;
        DrawNumber(view, 615, y, p.bestScore[k], 12, 2, 0, 0, 1.0f);
        // Scores of difficulties not yet cleared count towards the total too.
        sum += p.bestScore[k];
        // Bit k of cleared belongs to difficulty k: a value of 5 marks 0 and 2. The reward cell
        // can appear only while the difficulty is uncleared.
        if (p.cleared & (1u << k)) {
            gMainSheet.DrawCellSoft(view, clip, 359, y - 10, 96);
            gMainSheet.DrawCell(view, clip, 642, y - 1, 8 + GradeScore(i, k, p.bestScore[k]));
        } else if (HasPendingReward(i, k)) {
            gMainSheet.DrawCell(view, clip, 591, y - 2, 7);
        }
        const UiButton& b = buttons[k];
        // Shading comes last in the row, so whatever lies under a disabled button darkens with it.
        if (b.state == kButtonDisabled) RecolorRect(view, b.x, b.y, b.w, b.h, gFadeTables[2]);
    }
    DrawNumber(view, 615, 257, sum, 12, 2, 0, 0, 1.0f);
    {
        DigitStyle digits(12, -6);
        if (CanSelectPrevious()) {
            TypeAndNumber(i - 1, text, sizeof text);
            DrawSpriteText(view, clip, 194, 161, text, 5, 1, 0);
        }
        if (CanSelectNext()) {
            TypeAndNumber(i + 1, text, sizeof text);
            DrawSpriteText(view, clip, 784, 161, text, 5, 1, 0);
        }
    }
    gMainSheet.DrawCell(view, clip, buttons[3].x, buttons[3].y, 94);
}

void DrawSelectMode(const SurfaceView& surface) {
    gTitleImages[0].CopyTo(surface);
    DrawHud(surface);
    const ClipRect& clip = ViewClip(surface);
    // The blink counter pushes the two arrows apart equally: at 3 they stand at x 235 and 693.
    const int32_t w = gBlinkCounters.c16;
    if (CanSelectPrevious()) {
        DrawMainCellMirrored(surface, clip, 238 - w, 182, 92);
        gMainSheet.DrawCell(surface, clip, 168, 180, 97 + Row(gDungeonIndex - 1).type);
        DrawArrowFlash(surface, 166, gSelectArrowFlash[0]);
    }
    if (CanSelectNext()) {
        gMainSheet.DrawCellSoft(surface, clip, 690 + w, 182, 92);
        gMainSheet.DrawCell(surface, clip, 759, 180, 97 + Row(gDungeonIndex + 1).type);
        DrawArrowFlash(surface, 757, gSelectArrowFlash[1]);
    }
    gMenuGrid.DrawCursor(surface, -1.0f);
    DrawProjectiles(surface);
}

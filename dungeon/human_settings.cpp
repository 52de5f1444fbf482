// The Human Settings screen: the arrival list on its serpentine grid, adding,
// dragging, deleting, the class toolbar and the tool menu.
#include "dungeon/human_settings.h"

#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/build_mode.h"
#include "dungeon/field_renderer.h"
#include "dungeon/game_script.h"
#include "dungeon/human_block.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/saved_state.h"
#include "engine/base/input_state.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "engine/resources.h"
#include "engine/transitions.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "platform/input.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/button_sets.h"
#include "ui/choice_menu.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/message_box.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

// Edits gHumanBlock.rows as icons on a snaking grid. RunHumanSettings loops HumanSettingsFrame,
// which reads input, lays the dynamic layer over the cached static one and hands presses to
// PressCell or PressScreenButton. A press on a used cell drags it or opens its dialog, and one on
// the first free cell adds a human. Rows stay packed from 0 without gaps. The static layer holds
// the cell frames, so a change of the count needs DrawStaticLayer afterwards. A result of -1 is
// passed up through the callers to quit.
int32_t gHumanHoverCell = -1;
int32_t gHumanKeyCursor = -1;

namespace {

CVH gHumanBackground;      // the screen's background picture
CVH gHumanStaticPicture;   // the static layer: background, cell frames, buttons

int32_t gDraggedRow = -1;
int32_t gDraggedKind = 0;
int32_t gHumanFocusKept = -1;
int32_t gDragResult = 0;  // 0 the dialog opens, 1 the rows were swapped or the drag was dropped

SurfaceView ViewOf(const CVH& p) {
    SurfaceView v;
    p.GetView(v);
    return v;
}

int32_t Count() { return gHumanBlock.count < 0 ? 0 : gHumanBlock.count; }
// Holds the tool number to the classes 1..14. The kind is 11 more: class 1 is kind 12, class 14 is
// kind 25.
int32_t SelectedClass() { return gSelectedTool < 1 ? 1 : gSelectedTool > 14 ? 14 : gSelectedTool; }

uint32_t JoyPressed(int32_t button) { return gMainWindow.joyWord & (1u << (button - 1)); }
bool OnlyJoy(int32_t button) { return gMainWindow.joyWord == (1u << (button - 1)); }

void DrawStaticLayer() {
    if (gHumanStaticPicture.pixels == nullptr || gHumanBackground.pixels == nullptr) return;
    SurfaceView b;
    gHumanBackground.GetView(b);
    gHumanStaticPicture.CopyFrom(b);
    SurfaceView s;
    gHumanStaticPicture.GetView(s);
    const ClipRect& clip = ViewClip(s);
    // Frames the used cells and the one free cell after them, up to the last cell: 3 humans give
    // cells 0 to 3.
    const int32_t last = Count() < kHumanCells - 1 ? Count() : kHumanCells - 1;
    for (int32_t i = 0; i <= last; ++i) {
        int32_t x, y;
        HumanCellPosition(i, &x, &y);
        gMainSheet.DrawCellAlpha(s, clip, x, y, 34, 0.5f);
    }
    for (int32_t n = 1; n <= 14; ++n)
        gMainSheet.DrawCell(s, clip, 50 * n, 456, IsClassButtonUnlocked(n) ? 73 + n - 1 : 39);
    gMainSheet.DrawCell(s, clip, 758, 456, 72);
    gMainSheet.DrawCell(s, clip, 808, 456, 69);
    gMainSheet.DrawCell(s, clip, 858, 456, 41);
}

void DrawHumanCell(const SurfaceView& v, int32_t row) {
    int32_t x, y;
    HumanCellPosition(row, &x, &y);
    const ClipRect& clip = ViewClip(v);
    if (row < Count()) {
        const WaveEntry& e = gHumanBlock.rows[row];
        DrawCharacterIcon(v, x + 13, y + 8, e.kind, HumanFacingInCell(row), 1);
        char text[16];
        std::snprintf(text, sizeof text, "Lv.%d", int(e.level));
        DrawSpriteText(v, clip, x + 25, y + 44, text, 2, 1, 0);
    } else if (row < kHumanCells && (gFrameCounter / 5) % 3 != 2) {
        // Blinks in a cycle of 15 frames: shown for 10, hidden for 5.
        DrawSpriteText(v, clip, x + 25, y + 26, "NEXT", 2, 1, 0);
    }
}

// Starts from the static picture, which wipes the last frame's icons and cursors; the rest is
// drawn on top in order. The key cursor is hidden in focus mode, where the arrows drive the button
// grid instead.
void DrawDynamicLayer() {
    if (gHumanStaticPicture.pixels != nullptr) gHumanStaticPicture.CopyTo(gScreenView);
    const SurfaceView& v = gScreenView;
    const ClipRect& clip = ViewClip(v);
    const int32_t n = SelectedClass();
    gMainSheet.DrawCellAlpha(v, clip, 50 * n - 1, 455, 38, gBlinkCounters.alpha + 0.5f);
    DrawTextShadowed(v, 50 * n, 438, gMsgClassNames[n - 1], 0, 0, 16);
    const int32_t last = Count() < kHumanCells - 1 ? Count() : kHumanCells - 1;
    for (int32_t i = 0; i <= last; ++i) DrawHumanCell(v, i);
    if (gHumanKeyCursor >= 0 && !(gEditorFlags & kEditorFocusMode)) {
        int32_t x, y;
        HumanCellPosition(gHumanKeyCursor, &x, &y);
        gCursorSheet.DrawCell(v, clip, x + 17, y - 14 + gBlinkCounters.c12, 12);
    }
    if (gHumanHoverCell >= 0 && gMouseMoved) {
        int32_t x, y;
        HumanCellPosition(gHumanHoverCell, &x, &y);
        BlendRectOutline(v, x, y, 50, 60, 255, 255, 255, gBlinkCounters.alpha + 0.3f);
    }
    if (gEditorFlags & kEditorFocusMode) gMenuGrid.DrawCursor(v, -1.0f);
}

// Runs while the left button is held after a press on a used cell, and decides at its release.
// Another used cell swaps the two rows, the same cell counts as a plain click and leads to the
// dialog, and anything else drops the drag without a change.
int32_t DragHumanFrame(int32_t) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    if (gHeldKeys & kKeyEsc) {
        PlaySe(5, 0);
        gDragResult = 0;
        return 1;
    }
    gHumanHoverCell = HitTestHumanCell();
    DrawDynamicLayer();
    const int32_t c = gHumanHoverCell;
    if (gHeldKeys & kKeyLeft) {
        if (c >= 0 && c < Count()) {
            int32_t x, y;
            HumanCellPosition(c, &x, &y);
            BlendRect(gScreenView, x, y, 50, 60, 255, 255, 255, 0.5f);
        }
        return 0;
    }
    if (c >= 0 && c < Count() && c != gDraggedRow) {
        PlaySe(3, 0);
        PlaySe(50, 0);
        // Only the rows trade places. Each carries its scriptSlot along, so the program texts stay
        // where they are.
        WaveEntry t = gHumanBlock.rows[c];
        gHumanBlock.rows[c] = gHumanBlock.rows[gDraggedRow];
        gHumanBlock.rows[gDraggedRow] = t;
        gHumanHoverCell = c;
        DrawStaticLayer();
        gDragResult = 1;
        return 1;
    }
    if (c == gDraggedRow) {
        gDragResult = 0;
        return 1;
    }
    PlaySe(2, 0);
    gHumanHoverCell = -1;
    gDragResult = 1;
    return 1;
}

int32_t WaitReleaseAll() { return WaitForKeyRelease(kKeySpace | kKeyEnter | kKeyLeft | kKeyRight); }

// c must be a used row. The message counts humans from 1, hence c + 1. Answer 0 deletes, -1 quits,
// and any other leaves the list alone.
int32_t AskDeleteHuman(int32_t c) {
    PlaySe(6, 0);
    std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgConfirmDeleteHuman, int(c + 1),
                  ActorKindName(gHumanBlock.rows[c].kind));
    const int32_t answer = ShowMessageBox(0, gTextBuffer, kBoxOkCancel, 1, 0, 1);
    if (answer == -1) return -1;
    if (answer == 0) DeleteHuman(c);
    return 0;
}

int32_t ToggleHumanFocus() {
    if (gEditorFlags & kEditorFocusMode) {
        gEditorFlags &= ~uint32_t(kEditorFocusMode);
        PlaySe(5, 0);
        gHumanFocusKept = gMenuGrid.cursor;
        gMenuGrid.cursor = -1;
    } else {
        gEditorFlags |= kEditorFocusMode;
        PlaySe(21, 0);
        gMenuGrid.cursor = gHumanFocusKept >= 0 ? gHumanFocusKept : 2 * 17;
    }
    DrawDynamicLayer();
    if (ShowFrame(1) == -1) return -1;
    // A held Tab would otherwise switch back on the next frame.
    if (WaitForKeyRelease(kKeyTab) == -1) return -1;
    ResetInput();
    return 0;
}

// The nearest unlocked class from n in steps of d, or n when there is none.
int32_t StepClass(int32_t n, int32_t d) {
    // Stops at either end, unlike the dialog's StepUnlockedClass, which wraps. Locked classes on
    // the way are skipped.
    for (int32_t k = n + d; k >= 1 && k <= 14; k += d)
        if (IsClassButtonUnlocked(k)) return k;
    return n;
}

// 1 closes the screen, 0 goes on, -1 quits.
int32_t PressScreenButton(int32_t b) {
    if (b == 18) {
        PlaySe(5, 0);
        return 1;
    }
    if (b == 33) {
        if (WaitReleaseAll() == -1) return -1;
        const int32_t r = RunHumanToolMenu();
        return r;
    }
    if (b == 34) return CallRunHelpMenu(1) == -1 ? -1 : 0;
    if (b >= 2 && b <= 15) {
        const int32_t n = b - 1;
        const bool focus = (gEditorFlags & kEditorFocusMode) != 0;
        // Pressing the class already chosen in focus mode leaves that mode, and the keys go back
        // to the cells.
        if (n == SelectedClass()) {
            if (focus) {
                gEditorFlags &= ~uint32_t(kEditorFocusMode);
                gHumanFocusKept = gMenuGrid.cursor;
                gMenuGrid.cursor = -1;
            } else {
                PlaySe(2, 0);
            }
            return 0;
        }
        if (!IsClassButtonUnlocked(n)) {
            PlaySe(1, 0);
            return 0;
        }
        PlaySe(21, 0);
        gSelectedTool = uint8_t(n);
        // Focus mode ends on a choice, so the next Enter can place the class on a cell.
        if (focus) {
            gEditorFlags &= ~uint32_t(kEditorFocusMode);
            gHumanFocusKept = gMenuGrid.cursor;
            gMenuGrid.cursor = -1;
        }
    }
    return 0;
}

int32_t PressCell(int32_t c, int32_t keyboard) {
    // Only the first free cell may be filled; a cell beyond it would leave a gap in the rows.
    if (c > Count()) {
        PlaySe(18, 0);
    } else if (PressHumanCell(11 + SelectedClass(), c, keyboard, Count()) == -1) {
        return -1;
    }
    // Without the wait the same press would act again on the next frame.
    return WaitReleaseAll() == -1 ? -1 : 0;
}

// The order decides which input wins: pressed keeps the first source that sets it, from the
// focused button through joystick and menu key to the mouse click. The cells get the mouse buttons
// only when no screen button is under the pointer.
int32_t HumanSettingsFrame(int32_t) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    if ((gHeldKeys & kKeyEsc) && gMainWindow.joyWord == 0) {
        PlaySe(5, 0);
        return 1;
    }
    if (gMainWindow.fkeys == 1) return CallRunHelpMenu(1) == -1 ? -1 : 0;
    const bool focus = (gEditorFlags & kEditorFocusMode) != 0;
    if (focus) {
        gMenuGrid.Navigate();
    } else if (gRepeatDirs & (kDir4 | kDir6 | kDir8 | kDir2)) {
        PlaySe(2, 0);
        gHumanKeyCursor = MoveHumanKeyCursor(gHumanKeyCursor, gRepeatDirs, Count());
    }
    // A pointer at rest leaves the hovered cell alone, so it can stay on the cell just filled.
    if (gMouseMoved) gHumanHoverCell = HitTestHumanCell();
    DrawDynamicLayer();
    if (gHeldKeys & kKeyTab) return ToggleHumanFocus();

    UiButton* buttons = GetButtonSet(0);
    int32_t pressed = -1;
    if (gHeldKeys & (kKeySpace | kKeyEnter)) {
        if (focus) {
            PlaySe(2, 0);
            if (WaitForKeyRelease(kKeySpace | kKeyEnter) == -1) return -1;
            if (gMenuGrid.cursor == -1) {
                gMenuGrid.StartFocus();
                return 0;
            }
            const UiButton* b = gMenuGrid.GetCurrent();
            if (b == nullptr || b->state == kButtonDisabled) return 0;
            pressed = int32_t(b - buttons);
        } else if (gHumanKeyCursor >= 0) {
            return PressCell(gHumanKeyCursor, 1);
        }
    }
    const int32_t hovered = UpdateButtonSet(gScreenView, 0);
    gHoveredButton = hovered;
    if (JoyPressed(5)) gSelectedTool = uint8_t(StepClass(SelectedClass(), -1));
    if (JoyPressed(6)) gSelectedTool = uint8_t(StepClass(SelectedClass(), 1));
    if (pressed < 0 && OnlyJoy(4)) pressed = 33;
    if (pressed < 0 && OnlyJoy(9)) pressed = 34;
    if (pressed < 0 && OnlyJoy(10)) pressed = 18;
    if (pressed < 0 && AsyncKeyWhenActive('M')) pressed = 33;
    if (pressed < 0 && (AsyncKeyWhenActive(kVkDelete) || OnlyJoy(1)) && gHumanKeyCursor >= 0 &&
        gHumanKeyCursor < Count())
        return AskDeleteHuman(gHumanKeyCursor);
    if (pressed < 0 && gButtonPress == kButtonClicked && gButtonFocus >= 0) pressed = gButtonFocus;
    if (pressed >= 0) {
        ClearButtonFocus(buttons);
        return PressScreenButton(pressed);
    }
    if (hovered >= 0) return 0;
    const int32_t c = gHumanHoverCell;
    if ((gHeldKeys & kKeyLeft) && c >= 0) return PressCell(c, 0);
    if (gHeldKeys & kKeyRight) {
        if (c >= 0 && c < Count()) return AskDeleteHuman(c);
        if (WaitReleaseAll() == -1) return -1;
        return RunHumanToolMenu();
    }
    if (gMainWindow.wheel != 0) {
        gSelectedTool = uint8_t(StepClass(SelectedClass(), gMainWindow.wheel > 0 ? -1 : 1));
        gMainWindow.wheel = 0;
        PlaySe(2, 0);
    }
    return 0;
}

}  // namespace

// Even rows run right to left from x = 855, odd rows left to right from 55. With 17 columns, cell
// 16 lies at (55, 24) and cell 17 straight below it at (55, 94), so the list turns at the edge
// without a jump.
void HumanCellPosition(int32_t cell, int32_t* x, int32_t* y) {
    const int32_t r = cell / kHumanCellColumns, c = cell % kHumanCellColumns;
    *x = (r % 2 == 0) ? 855 - 50 * c : 55 + 50 * c;
    *y = 24 + 70 * r;
}

int32_t HumanFacingInCell(int32_t cell) { return (cell / kHumanCellColumns) % 2 == 0 ? 2 : 6; }

// Cells are 60 high at a pitch of 70, so the 10 pixels between two rows hit nothing. Unused cells
// are found too; callers compare with the count.
int32_t HitTestHumanCell() {
    for (int32_t i = 0; i < kHumanCells; ++i) {
        int32_t x, y;
        HumanCellPosition(i, &x, &y);
        if (gMouseX >= x && gMouseX < x + 50 && gMouseY >= y && gMouseY < y + 60) return i;
    }
    return -1;
}

int32_t ClassIconIndex(int32_t kind) { return kind >= 12 && kind <= 25 ? kind - 12 : 0; }
// Bit 0 of gUnlockedClasses is kind 12. The limits 12..43 keep the shift within 0..31.
int IsClassUnlocked(int32_t kind) { return kind < 12 || kind > 43 ? 0 : int((gUnlockedClasses >> (kind - 12)) & 1); }
int IsClassButtonUnlocked(int32_t n) { return n < 1 || n > 32 ? 0 : int((gUnlockedClasses >> (n - 1)) & 1); }

// Left adds one on even rows and takes one off on odd rows, as the list snakes. Up and down keep
// the screen column: cell 20 is row 1, column 3, so up gives 20 - 7 = 13 and down 20 + 27 = 47,
// and all three lie at x = 205.
int32_t MoveHumanKeyCursor(int32_t cursor, uint16_t dirs, int32_t count) {
    int32_t i = cursor < 0 ? 0 : cursor;
    const bool evenRow = (i / kHumanCellColumns) % 2 == 0;
    if (dirs & kDir4) i += evenRow ? 1 : -1;
    else if (dirs & kDir6) i += evenRow ? -1 : 1;
    else if (dirs & kDir8) i += -1 - 2 * (i % kHumanCellColumns);
    else if (dirs & kDir2) i += 33 - 2 * (i % kHumanCellColumns);
    // The cursor may reach the first free cell but no further; up from row 0 goes negative and
    // ends at cell 0.
    if (i > count) i = count;
    if (i > kHumanCells - 1) i = kHumanCells - 1;
    if (i < 0) i = 0;
    return i;
}

// Handles a used cell when c is below count, or adds a human of this kind when c equals count.
// Returns 0 to go on, -1 to quit.
int32_t PressHumanCell(int32_t kind, int32_t c, int32_t keyboard, int32_t count) {
    if (c < 0 || c >= kHumanCells) return 0;
    if (c < count) {
        PlaySe(13, 0);
        gDraggedRow = c;
        gDraggedKind = gHumanBlock.rows[c].kind;
        // The keyboard has no drag and goes to the dialog at once. With the mouse, DragHumanFrame
        // runs first, and only a result of 0 opens the dialog.
        if (!keyboard) {
            gDragResult = 0;
            if (RunFrameLoop(50, DragHumanFrame, 1) == -1) return -1;
            if (gDragResult != 0) return 0;
        }
        return RunHumanDialog(c);
    }
    if (c > count) return 0;
    PlaySe(3, 0);
    PlayVoice(kind, 2);
    WaveEntry& e = gHumanBlock.rows[c];
    std::memset(&e, 0, sizeof e);
    e.kind = uint8_t(kind);
    e.level = 1;
    e.wait = 1;
    const int32_t slot = AllocScriptSlot();
    e.scriptSlot = uint8_t(slot);
    if (slot > 0) CopyDefaultScript(kind, gHumanBlock.scripts[slot].text);
    if (c >= count) gHumanBlock.count = int16_t(c + 1);
    gHumanHoverCell = c;
    DrawStaticLayer();
    // In edit-and-play, placing a class of this range unlocks its achievement, numbered from 11
    // upwards in the order of the kinds.
    if ((gPlayKind & kPlayEditAndPlay) && kind >= kKindSwordMaster && kind <= kKindSpirialKnight)
        return CallUnlockAchievement(11 + kind - kKindSwordMaster) == -1 ? -1 : 0;
    return 0;
}

// Deleting row 1 of 4 moves rows 2 and 3 down by one, clears row 3 and leaves a count of 3, so no
// gap remains.
void DeleteHuman(int32_t i) {
    const int32_t count = Count();
    if (i < 0 || i >= count) return;
    // Read and freed before the shift overwrites the row; otherwise the slot would stay taken with
    // no row naming it.
    const int32_t slot = gHumanBlock.rows[i].scriptSlot;
    if (slot > 0 && slot < kWaveRows) gHumanBlock.scripts[slot].text[0] = 0;
    for (int32_t r = i + 1; r < count; ++r) gHumanBlock.rows[r - 1] = gHumanBlock.rows[r];
    gHumanBlock.count = int16_t(count - 1);
    std::memset(&gHumanBlock.rows[count - 1], 0, sizeof(WaveEntry));
    if (gHumanKeyCursor > gHumanBlock.count) gHumanKeyCursor = gHumanBlock.count;
    if (gHumanKeyCursor < -1) gHumanKeyCursor = -1;
    DrawStaticLayer();
}

// Zeroed texts free every script slot. timeLimit is left as it is.
void ClearAllHumans() {
    gHumanBlock.count = 0;
    std::memset(gHumanBlock.scripts, 0, sizeof gHumanBlock.scripts);
    std::memset(gHumanBlock.rows, 0, sizeof gHumanBlock.rows);
    DrawStaticLayer();
}

// Each level is held to 1..30 by itself, so a shift cannot always be undone: 29 and 30 become 30
// and 30 after +1, then 29 and 29 after -1.
void ShiftAllLevels(int32_t d) {
    for (int32_t i = 0; i < Count() && i < kWaveRows; ++i) {
        const int32_t v = gHumanBlock.rows[i].level + d;
        gHumanBlock.rows[i].level = uint8_t(v < 1 ? 1 : v > 30 ? 30 : v);
    }
}

void ShiftAllHealItems(int32_t d) {
    for (int32_t i = 0; i < Count() && i < kWaveRows; ++i) {
        const int32_t v = gHumanBlock.rows[i].potions + d;
        gHumanBlock.rows[i].potions = uint8_t(v < 0 ? 0 : v > 30 ? 30 : v);
    }
}

// Returns 1 when the player chose to close the settings, 0 after other choices or none, and -1 to
// quit. In the message boxes, answer 0 confirms.
int32_t RunHumanToolMenu() {
    PlaySe(6, 0);
    const int32_t item = ShowChoiceMenu(0, 0, gMsgHumanToolMenu, 7, 1, 3, 5, 0, 0);
    switch (item) {
        case -1: return -1;
        case 1: {
            PlaySe(6, 0);
            const int32_t a = ShowMessageBox(0, gMsgConfirmDeleteAllHumans, kBoxOkCancel, 1, 40, 1);
            if (a == -1) return -1;
            if (a == 0) ClearAllHumans();
            return 0;
        }
        case 2: {
            PlaySe(6, 0);
            const int32_t a = ShowMessageBox(0, gMsgConfirmResetAllAi, kBoxOkCancel, 1, 44, 1);
            if (a == -1) return -1;
            if (a == 0) {
                PlaySe(0, 0);
                ResetAllHumanScripts();
            }
            return 0;
        }
        case 3: PlaySe(26, 0); ShiftAllLevels(1); return 0;
        case 4: PlaySe(26, 0); ShiftAllLevels(-1); return 0;
        case 5: PlaySe(44, 0); ShiftAllHealItems(1); return 0;
        case 6: PlaySe(44, 0); ShiftAllHealItems(-1); return 0;
        case 7: return 1;
        default: return 0;
    }
}

int32_t RunHumanSettings() {
    PlaySe(21, 0);
    gScreenFlags &= ~1u;
    gCursorMode = 0;
    gHumanHoverCell = Count() >= kHumanCells ? 0 : Count();
    // gSelectedTool serves as the class number here, so the tool chosen before is kept and put
    // back.
    const uint8_t keptTool = gSelectedTool;
    gSelectedTool = 1;
    gHumanKeyCursor = -1;
    gMouseMoved = 0;
    gEditorFlags = (gEditorFlags | kEditorHumanSettings) & ~uint32_t(kEditorFocusMode);
    if (gHumanStaticPicture.pixels == nullptr && gHumanStaticPicture.Create(960, 540) == -1) return -1;
    if (gHumanBackground.pixels == nullptr && gHumanBackground.Create(960, 540) == -1) return -1;

    int32_t result = 0;
    if (LoadBackgroundPicture() == -1) {
        result = -1;
    } else {
        // Copied because gBgImage becomes the work surface for the build screen on the way out.
        gHumanBackground.CopyFrom(ViewOf(gBgImage));
        DrawStaticLayer();
        DrawDynamicLayer();
        SurfaceView shown;
        gScreenCopy.GetView(shown);
        gScreenCopy.CopyFrom(gScreenView);
        PlaySe(9, 0);
        if (Dissolve3x3(gScreenView, shown, 33) == -1) result = -1;
        else if (SetupToolbarButtons(kModeBuild) == -1) result = -1;
        if (result == 0) {
            ClearTapEffects();
            ResetInput();
            const int32_t r = RunFrameLoop(50, HumanSettingsFrame, 0);
            if (r == -1) result = -1;
        }
    }
    // Undone before the check for -1, so flags and tool are back after a quit too.
    gEditorFlags &= ~(uint32_t(kEditorHumanSettings) | uint32_t(kEditorFocusMode));
    gSelectedTool = keptTool;
    if (result == -1) return -1;
    if (SetupToolbarButtons(kModeBuild) == -1) return -1;
    // The edits changed only gHumanBlock.count; the totals must match it before the build screen
    // is drawn and saved.
    SyncHumanCount();
    SurfaceView work;
    gBgImage.GetView(work);
    DrawModeScreen(work, kModeBuild, 1);
    PlaySe(17, 0);
    if (Dissolve3x3(gScreenView, work, 33) == -1) return -1;
    return AutoSave(0) == -1 ? -1 : 0;
}

void DrawCharacterIcon(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind, int32_t direction,
                       int32_t frame) {
    if (kind <= 0 || kind >= kActorKindCount) return;
    const ClipRect& clip = ViewClip(surface);
    int32_t cell = ActorSpriteIndex(kind, direction, 0, frame ? kStatusNormal : kStatusFrozen);
    // Valkyrie moves up and down with the blink counter unless frame is 0.
    if (kind == kKindValkyrie && frame) y -= gBlinkCounters.c12;
    gChrSheet.DrawCell(surface, clip, x, y, cell);
}

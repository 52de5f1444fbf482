// The item selection screen.
#include "dungeon/item_select.h"

#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/build_mode.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/human_settings.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/traps.h"
#include "engine/base/input_state.h"
#include "engine/base/options.h"
#include "engine/base/text.h"
#include "engine/base/ui_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/transitions.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/message_box.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

// Lets the player pick one of the 28 items for the queen, a chest or an invader, taking it from
// the chest or invader that holds it. RunItemSelect fixes the mode in gTarget and gHumanMode,
// fills the index that mode needs, prepares the picture in gBgImage and then runs ItemSelectFrame.
// Each frame starts from a copy of that picture, draws the hover panels over it and hands a pick
// to ChooseItem, which asks first when a chest would lose the item. In the frame code 0 goes on, 1
// closes the screen and -1 quits.
ChestPosition gItemChestIndex[28] = {};
uint8_t gItemHolderIndex[28] = {};
int32_t gItemSelectResult = 0;

namespace {

Actor* gTarget = nullptr;
uint8_t gHumanMode = 0;

// Bits 14 to 16 of the option flags, so 0 to 7; flags of 0x4000 give 1. ItemName treats any
// nonzero value as Japanese.
int32_t Language() { return int32_t((gOptions.flags >> 14) & 7); }
// Exactly one of the three mode tests holds at a time: a target wins over gHumanMode, and chest
// mode is what remains when neither is set.
bool QueenMode() { return gTarget != nullptr; }
bool HumanMode() { return gTarget == nullptr && gHumanMode; }
bool ChestMode() { return gTarget == nullptr && !gHumanMode; }
// Item 0 is excluded because BuildChestItemIndex does not record it. The range test must come
// first, since it guards the array access.
bool InChest(int32_t item) { return item > 0 && item < kItemCount && gItemChestIndex[item].x != 0; }

// Even items go in the left column and odd ones in the right, 26 pixels per pair: item 5 lands at
// x 502, y 80 + 26 * 2 = 132.
void SlotPosition(int32_t i, int32_t* x, int32_t* y) {
    *x = (i & 1) ? 502 : 118;
    *y = 80 + 26 * (i / 2);
}

// Takes an item out of the chest that holds it, with the refund outside Dungeon Edit & Play.
void TakeFromChest(int32_t item) {
    // The caller must have checked InChest first; without an entry the index would lead to cell 0,
    // 0, outside the scanned area.
    DungeonCell& c = CellAt(gItemChestIndex[item].x, gItemChestIndex[item].y);
    RemoveCellTrap(c, (gPlayKind & kPlayEditAndPlay) ? 0 : 1);
    // The index still names the emptied cell until it is rebuilt, and InChest and the chest marks
    // read it.
    BuildChestItemIndex();
}

// 1 ends the loop, 0 stays, -1 quits.
int32_t ChooseItem(int32_t k) {
    ClearButtonFocus(GetButtonSet(2));
    if (HumanMode()) {
        // An item belongs to one invader at a time, so the row that held it falls back to item 0.
        // The index stores row + 1, hence the - 1.
        if (gItemHolderIndex[k] != 0) gHumanBlock.rows[gItemHolderIndex[k] - 1].item = 0;
        PlaySe(0, 0);
        // The choice goes to the open dialog here, not to gItemSelectResult.
        SetHumanDialogItem(k);
        BuildHumanItemIndex(gItemHolderIndex);
        return 1;
    }
    if (ChestMode()) {
        // The item the queen wears cannot also lie in a chest. Item 0 is exempt because in this
        // mode it stands for the healing potion.
        if (k > 0 && Queen().item == k) {
            PlaySe(18, 0);
            return 0;
        }
        if (InChest(k)) {
            PlaySe(6, 0);
            const int32_t answer = ShowMessageBox(0, gMsgConfirmReplaceChest, kBoxOkCancel, 0, -1, 1);
            if (answer == -1) return -1;
            // OK answers 0. Any other answer except -1 goes back to the list with the old chest
            // untouched.
            if (answer != 0) return 0;
            TakeFromChest(k);
        }
        PlaySe(0, 0);
        gItemSelectResult = k;
        return 1;
    }
    // Reached in queen mode alone, as the other two modes have returned above, so gTarget is not
    // null from here on.
    if (!IsEquipmentAllowed(k)) {
        PlaySe(18, 0);
        return ShowMessageBox(0, gMsgBuildQuestions[6], kBoxOk, 0, 0, 1) == -1 ? -1 : 0;
    }
    if (InChest(k)) {
        std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgConfirmEquipFromChest, ItemName(k, Language()));
        PlaySe(6, 0);
        const int32_t answer = ShowMessageBox(0, gTextBuffer, kBoxOkCancel, 0, 0, 1);
        if (answer == -1) return -1;
        if (answer != 0) return 0;
        PlayNamedSe(40);
        TakeFromChest(k);
    } else {
        PlaySe(0, 0);
    }
    gItemSelectResult = k;
    gTarget->item = uint8_t(k);
    // Rebuilds the background so that the frame moves to the new item and the mark of an emptied
    // chest disappears.
    DrawItemSelect();
    return 1;
}

int32_t ItemSelectFrame(int32_t frame) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    gScreenFlags &= ~1u;
    // Starting from the clean background each frame removes the cursor and panels of the previous
    // one.
    gBgImage.CopyTo(gScreenView);
    const SurfaceView& v = gScreenView;
    if (QueenMode()) DrawCharacterIcon(v, 320, 16, gTarget->kind, 6, 1);
    if (HumanMode()) {
        DrawCharacterIcon(v, 320, 16, HumanDialogKind(), 6, 1);
        // Holder marks are drawn per frame in human mode, while DrawItemSelect bakes the queen and
        // chest marks into the background. The dialog's own item gets the frame even if a row also
        // holds it.
        for (int32_t i = 0; i < kItemCount; ++i) {
            int32_t x, y;
            SlotPosition(i, &x, &y);
            if (GetHumanDialogItem() == i) DrawItemSlotFrame(v, x, y);
            else if (i != 0 && gItemHolderIndex[i] != 0)
                DrawItemOwner(v, x, y, gHumanBlock.rows[gItemHolderIndex[i] - 1].kind);
        }
    }
    // Leaves without a choice: gItemSelectResult keeps the -2 that RunItemSelect stored.
    if (gHeldKeys & (kKeyEsc | kKeyRight)) {
        PlaySe(5, 0);
        return 1;
    }
    gMenuGrid.Navigate();
    UiButton* buttons = GetButtonSet(2);
    int32_t choose = -1;
    if ((gHeldKeys & kKeyEnter) && gMenuGrid.cursor >= 0) {
        gMenuGrid.DrawCursor(v, -1.0f);
        choose = gMenuGrid.cursor;
    } else {
        gHoveredButton = UpdateButtonSet(v, 2);
        // The device used last decides the cursor: a moved mouse puts it on the hovered button,
        // otherwise the keyboard position stays and is drawn.
        if (gMouseMoved) gMenuGrid.cursor = gHoveredButton;
        else gMenuGrid.DrawCursor(v, -1.0f);
        const int32_t c = gMenuGrid.cursor;
        if (c >= 0 && c < kItemCount) {
            // The panel starts 24 below the button and is 26 high, so the treasure box at + 49
            // overlaps its last pixel row.
            DrawItemStats(v, buttons[c].x - 36, buttons[c].y + 24, c);
            if (QueenMode() && InChest(c))
                DrawTreasurePosition(v, buttons[c].x + 160, buttons[c].y + 49, gItemChestIndex[c].x,
                                     gItemChestIndex[c].y);
        }
        if (gButtonPress != kButtonClicked) return 0;
        choose = c >= 0 ? c : gButtonFocus;
    }
    (void)frame;
    // Both the Enter and the click path end here, so disabled buttons and indices outside the
    // table are turned away for both.
    if (choose < 0 || choose >= kItemCount || buttons[choose].state == kButtonDisabled) return 0;
    const int32_t r = ChooseItem(choose);
    return r == -1 ? -1 : r;
}

}  // namespace

// Coordinates start at 1, which lets x = 0 mean no chest. If two chests hold the same item, the
// later one in row order stays in the index but both are counted: item 5 at (3,10) and (7,10)
// leaves {7,10} and adds 2 to the result.
int32_t BuildChestItemIndex() {
    std::memset(gItemChestIndex, 0, sizeof gItemChestIndex);
    int32_t n = 0;
    for (int32_t y = 1; y <= 62; ++y) {
        for (int32_t x = 1; x <= 54; ++x) {
            const DungeonCell& c = CellAt(x, y);
            // Only a chest holds an item, and only ids of the table index it.
            if (c.trapKind != kTrapChest || c.trapParam == 0 || c.trapParam >= kItemCount) continue;
            if (c.flags & 0x100) continue;
            gItemChestIndex[c.trapParam] = {int16_t(x), int16_t(y)};
            ++n;
        }
    }
    return n;
}

// The buffer must have room for kItemCount bytes. Entries are row + 1 so that 0 can mean no
// holder; when several rows hold the same item, the last one wins.
void BuildHumanItemIndex(uint8_t* index) {
    std::memset(index, 0, kItemCount);
    int32_t count = gHumanBlock.count < 0 ? 0 : gHumanBlock.count;
    if (count > kWaveRows) count = kWaveRows;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t item = gHumanBlock.rows[i].item;
        if (item != 0 && item < kItemCount) index[item] = uint8_t(i + 1);
    }
    const int32_t row = HumanDialogRow();
    // While the dialog has an item, the edited row's stored item is credited to that row, even if
    // the row lies past count or a later row has the same item. A stored 0 marks index[0], which
    // the frame's owner loop skips.
    if (GetHumanDialogItem() != 0 && row >= 0 && row < kWaveRows) {
        const uint8_t stored = gHumanBlock.rows[row].item;
        if (stored < kItemCount) index[stored] = uint8_t(row + 1);
    }
}

void DrawItemSlotFrame(const SurfaceView& s, int32_t x, int32_t y) {
    const ClipRect& clip = ViewClip(s);
    DrawClippedRectOutline(s, clip, x, y, 340, 26, 0x0B27);
    gMainSheet.DrawCell(s, clip, x - 16, y, 124);
    gMainSheet.DrawCell(s, clip, x + 340, y, 124);
}

void DrawItemOwner(const SurfaceView& s, int32_t x, int32_t y, int32_t kind) {
    if (kind == 0) return;
    BlendRectHalftone(s, x, y, 340, 26, 200, 56, 16, 0.5f);
    DrawCharacterIcon(s, x + 300, y - 7, kind, 6, 0);
}

// cx carries the text position from one draw call to the next, so the order of the calls is the
// layout. Item 4 passes 13, 3, -1 with Death in brackets, then 2.
void DrawItemStats(const SurfaceView& s, int32_t x, int32_t y, int32_t item) {
    const ClipRect& clip = ViewClip(s);
    const ItemDef& d = ItemRow(item);
    FillRectClipped(s, clip, x, y, 400, 26, 0x0866);
    DrawClippedRectOutline(s, clip, x, y, 400, 26, 0x5FC2);
    int32_t cx = x + 8;
    cx = DrawSpriteText(s, clip, cx, y + 9, "Atk ", 1, 0, 0);
    cx = DrawNumber(s, cx, y + 6, d.attack, 5, 0, 0, 0, 1.0f);
    cx = DrawSpriteText(s, clip, cx, y + 9, " : Def ", 1, 0, 0);
    cx = DrawNumber(s, cx, y + 6, d.defence, 5, 0, 0, 0, 1.0f);
    cx = DrawSpriteText(s, clip, cx, y + 9, " : M-Lv ", 1, 0, 0);
    if (d.magicLevel >= 0) cx = DrawNumber(s, cx, y + 6, d.magicLevel, 5, 0, 1, 0, 1.0f);
    else cx = DrawNumber(s, cx, y + 2, d.magicLevel, 9, 0, 0, 0, 1.0f);
    if (d.element != 0) {
        // Element 0 never gets here, so "--" appears for values of 6 and above.
        static const char* const kElements[6] = {"--", "Flame", "Ice", "Death", "Slow", "King"};
        cx = DrawSpriteText(s, clip, cx + 2, y + 9, "(", 1, 0, 0);
        cx = DrawSpriteText(s, clip, cx + 2, y + 9, kElements[d.element < 6 ? d.element : 0], 5, 0, 0);
        cx = DrawSpriteText(s, clip, cx - 2, y + 9, ")", 1, 0, 0);
    }
    cx = DrawSpriteText(s, clip, cx, y + 9, " : M-Def ", 1, 0, 0);
    DrawNumber(s, cx, y + 6, d.magicDefence, 5, 0, 0, 0, 1.0f);
}

void DrawTreasurePosition(const SurfaceView& s, int32_t x, int32_t y, int32_t cellX, int32_t cellY) {
    const ClipRect& clip = ViewClip(s);
    FillRectClipped(s, clip, x, y, 200, 26, 0x1861);
    DrawClippedRectOutline(s, clip, x, y, 200, 26, 0x7A42);
    int32_t cx = DrawSpriteText(s, clip, x + 9, y + 9, "Treasure  X=", 1, 0, 0);
    cx = DrawNumber(s, cx, y + 6, cellX, 5, 0, 0, 0, 1.0f);
    cx = DrawSpriteText(s, clip, cx + 4, y + 9, " : Y=", 1, 0, 0);
    DrawNumber(s, cx, y + 6, cellY, 5, 0, 0, 0, 1.0f);
}

// Paints into gBgImage, not the screen. Human mode takes the current screen as its base, so a
// second call there would darken the list again; ChooseItem redraws in queen mode alone.
void DrawItemSelect() {
    SurfaceView v;
    gBgImage.GetView(v);
    if (HumanMode()) gBgImage.CopyFrom(gScreenView);
    else DrawModeScreen(v, gGameMode, 1);
    const ClipRect& clip = ViewClip(v);
    BlendRect(v, 0, 0, v.pitch, v.height, 0, 0, 24, 0.7f);
    gMainSheet.DrawCell(v, clip, 307, 20, 122);
    if (ChestMode()) {
        gTrapSheet.DrawCell(v, clip, 310, 16, 83);
        char pos[32];
        std::snprintf(pos, sizeof pos, "X=%d\nY=%d", int(gCursorX), int(gCursorY));
        DrawTextInColor(v, 350, 24, pos, -1, 0, 16, 0, 0);
    }
    const int32_t lang = Language();
    for (int32_t i = 0; i < kItemCount; ++i) {
        int32_t x, y;
        SlotPosition(i, &x, &y);
        gMainSheet.DrawCell(v, clip, x, y, 123);
        // A locked item shows neither its name nor any mark of who holds it.
        if (!IsItemUnlocked(i)) {
            DrawTextShadowed(v, x + 16, y + 4, "???", 0, 0, 16);
            continue;
        }
        char text[160];
        // These flags affect item 0 alone: it reads HEAL-POTION for a chest, default for an
        // invader and CLAW for the queen.
        const int32_t potion = ChestMode() ? 1 : 0, deflt = HumanMode() ? 1 : 0;
        std::snprintf(text, sizeof text, "%s （%s）", ItemName(i, 0, potion, deflt), ItemName(i, 1, potion, deflt));
        DrawTextShadowed(v, x + 16, y + 4, text, 0, 0, 16);
        if (!HumanMode()) {
            // In chest mode item 0 is the potion, so a queen without equipment must not cause it
            // to be framed.
            if (Queen().item == i && (QueenMode() || i > 0)) {
                DrawItemSlotFrame(v, x, y);
            } else if (InChest(i)) {
                BlendRectHalftone(v, x, y, 340, 26, 200, 56, 16, 0.5f);
                gTrapSheet.DrawCell(v, clip, x + 304, y - 11, 83);
            }
        }
        if (QueenMode() && !IsEquipmentAllowed(i)) BlendRect(v, x, y, 340, 26, 216, 8, 24, 0.5f);
        (void)lang;
    }
    ShadeDisabledButtons(v, GetButtonSet(2));
}

// The mode variables must be set before the index is built and the screen drawn, because both
// depend on the mode tests. Any step that returns -1 quits at once, without restoring the toolbar.
int32_t RunItemSelect(Actor* target, int32_t human) {
    ResetInput();
    gMouseMoved = 0;
    gItemSelectResult = -2;
    gTarget = target;
    gHumanMode = uint8_t(human ? 1 : 0);
    std::memset(gItemChestIndex, 0, sizeof gItemChestIndex);
    std::memset(gItemHolderIndex, 0, sizeof gItemHolderIndex);
    if (HumanMode()) BuildHumanItemIndex(gItemHolderIndex);
    else BuildChestItemIndex();
    if (SetupItemButtons() == -1) return -1;
    gMenuGrid.cursor = -1;
    DrawItemSelect();
    PlaySe(22, 0);
    PlaySe(9, 0);
    SurfaceView bg;
    gBgImage.GetView(bg);
    if (Dissolve3x3(gScreenView, bg, 33) == -1) return -1;
    // Enter still held from opening the screen would otherwise count as a pick in the first frame.
    if (WaitForKeyRelease(kKeySpace | kKeyEnter) == -1) return -1;
    gScreenFlags &= ~1u;
    if (RunFrameLoop(50, ItemSelectFrame, 0) == -1) return -1;
    if (WaitForKeyRelease(kKeySpace | kKeyEnter | kKeyEsc) == -1) return -1;
    // The item buttons replaced the toolbar's, so each mode sets those up again. Human mode stops
    // there; the other two also redraw the mode screen and dissolve back to it.
    if (HumanMode()) {
        if (SetupToolbarButtons(2) == -1) return -1;
    } else {
        if (SetupToolbarButtons(gGameMode) == -1) return -1;
        DrawModeScreen(bg, gGameMode, 1);
        PlaySe(17, 0);
        if (Dissolve3x3(gScreenView, bg, 33) == -1) return -1;
    }
    return gItemSelectResult;
}

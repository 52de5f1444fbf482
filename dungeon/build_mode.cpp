// The build phase: its start, its frame, the toolbar and build menu, the
// undo snapshots, the tutorial balloons, Back and the start-battle checks.
#include "dungeon/build_mode.h"

#include <cstdio>
#include <cstring>

#include "dungeon/build_tools.h"
#include "dungeon/dungeon_core.h"
#include "dungeon/build_view.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/human_block.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/dungeon_settings.h"
#include "dungeon/human_settings.h"
#include "dungeon/item_select.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/play_hud.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"
#include "dungeon/traps.h"
#include "engine/base/input_state.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "engine/transitions.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "platform/input.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/choice_menu.h"
#include "ui/game_message.h"
#include "ui/menu_grid.h"
#include "ui/message_box.h"
#include "ui/waits.h"

// Runs the build phase from its entry to the step into battle. InitBuildMode resets the shared
// state, draws the screen and takes the start snapshot; after that RunBuildMode handles one frame
// per call. Mouse, joystick and focus mode all end in a button number for RunToolbarButton, while
// input on the field ends in the selected tool. Three snapshots of Ghost, grid and actors serve
// undo, retry and starting over. Throughout, -1 means quit and has to be passed up at once.
UndoSlot gUndoSlots[3] = {};
// A tool number, one less than its toolbar button: the initial 1 is dig, on button 2.
uint8_t gSelectedTool = 1;
// The menu grid's cursor when focus mode was last left; -1 until then, which makes the first entry
// start on the dig button.
int32_t gFocusKept = -1;

namespace {

constexpr int32_t kFocusDigCell = 2 * 17;  // the dig button, first item of the grid's third row

bool EditAndPlayKind() { return (gPlayKind & kPlayEditAndPlay) != 0; }

// Joystick buttons newly pressed this frame (bit n - 1 for button n).
uint32_t JoyPressed(int32_t button) { return gMainWindow.joyWord & (1u << (button - 1)); }

int32_t StartMusicUnlessPlaying(int32_t track) {
    // A loaded track is left alone only when its playing volume equals the set volume; the same
    // track at another volume is started again.
    if (gBgmIndex == track && gBgmLoaded && gBgmPlayVolume == gBgmVolume) return 0;
    return PlayBgm(track);
}

// One balloon of the build phase's tutorial: the cursor box is hidden meanwhile.
int32_t BuildBalloon(const char* text, int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2) {
    gEditorFlags |= kEditorBalloon;
    const int32_t keptX = gCursorX;
    gCursorX = -1;
    const int32_t r = ShowTutorialBalloon(0, 0, text, ax1, ay1, 0, ax2, ay2, 1);
    // Put back before the result is returned, so a quit restores the cursor as well.
    gCursorX = keptX;
    return r;
}

// Arrows of the balloons: below a toolbar button, below the Ghost display.
constexpr int32_t kArrowBelowButton = 500;
int32_t ButtonArrowX(int32_t button) { return GetButtonSet(0)[button].x + 15; }

// The blocks are independent tests, not alternatives, so one start can show several balloons in a
// row. Hints with a progress bit set that bit before they are shown and so appear once, unless the
// bit is cleared again.
int32_t ShowBuildTutorials() {
    const int32_t d = gDungeonIndex;
    const int32_t k = gDifficulty;
    if (d == 0 && k == 0) {
        if (BuildBalloon(gMsgBuildHints[0], ButtonArrowX(10), kArrowBelowButton, 784, 58) == -1) return -1;
        if (BuildBalloon(gMsgBuildHints[2], 490, 66, -1, 0) == -1) return -1;
    } else if (d == 0 && k == 1) {
        char text[1024];
        const char* trap = TrapName(3);
        // The message is itself the format string: its placeholders must match the two strings
        // passed here.
        std::snprintf(text, sizeof text, gMsgBuildHints[3], trap, trap);
        if (BuildBalloon(text, ButtonArrowX(4), kArrowBelowButton, 102, 172) == -1) return -1;
    } else if (d == 0 && k == 2) {
        // Clearing the bit lets the next test pass again, so this dungeon and difficulty repeat
        // the equipment hint once item 1 is unlocked.
        gProgressFlags &= ~kProgressEquipHint;
    }
    if (IsItemUnlocked(1) && !(gProgressFlags & kProgressEquipHint)) {
        gProgressFlags |= kProgressEquipHint;
        if (BuildBalloon(gMsgBuildHints[4], ButtonArrowX(17), kArrowBelowButton, -1, 0) == -1) return -1;
    }
    if (d == 1 && !(gProgressFlags & kProgressAchievementHint)) {
        gProgressFlags |= kProgressAchievementHint;
        if (BuildBalloon(gMsgBuildHints[7], 880, 60, -1, 0) == -1) return -1;
    }
    if (d == 1 && k == 1) {
        gEditorFlags |= kEditorBalloon;
        const int32_t keptX = gCursorX;
        gCursorX = -1;
        // The screen is drawn here and not by the balloon, because the darkening must lie on top
        // of it. The balloon below therefore gets redraw 0; a redraw would wipe the highlight.
        DrawModeScreen(gScreenView, kModeBuild, 1);
        DarkenOutsideRect(gScreenView, RectXYWH{40, 290, 32, 32}, 3);
        const int32_t r = ShowTutorialBalloon(0, 0, gMsgBuildHints[9], 38, 307, 0, -1, 0, 0);
        gCursorX = keptX;
        if (r == -1) return -1;
    }
    if (d == 2 && !(gProgressFlags & kProgressHelpHint)) {
        gProgressFlags |= kProgressHelpHint;
        if (BuildBalloon(gMsgBuildHints[8], -1, 0, -1, 0) == -1) return -1;
    }
    if (d == 7 && !(gProgress[7].cleared & 3)) {
        if (BuildBalloon(gMsgBuildHints[5], ButtonArrowX(15), kArrowBelowButton, -1, 0) == -1) return -1;
    }
    if (d == 3 && k == 1 && CallShowTextPages(gMsgGameHints) == -1) return -1;
    return 0;
}

// The cursor is stored before it is set to -1, so that ToggleFocusMode can return to the same
// button. The caller picks the sound: 5 for leaving by toggle, 21 when a tool was chosen.
void LeaveFocusMode(int32_t sound) {
    gEditorFlags &= ~kEditorFocusMode;
    gFocusKept = gMenuGrid.cursor;
    gMenuGrid.cursor = -1;
    PlaySe(sound, 0);
}

int32_t ToggleFocusMode() {
    if (gEditorFlags & kEditorFocusMode) {
        LeaveFocusMode(5);
    } else {
        gEditorFlags |= kEditorFocusMode;
        PlaySe(21, 0);
        gMenuGrid.cursor = gFocusKept >= 0 ? gFocusKept : kFocusDigCell;
    }
    DrawModeScreen(gScreenView, kModeBuild, 0);
    if (ShowFrame(1) == -1) return -1;
    // The new state is shown first, then the key must come up; a Tab still held would toggle the
    // mode back in the next frame.
    if (WaitForKeyRelease(kKeyTab) == -1) return -1;
    ResetInput();
    return 0;
}

int32_t SelectTool(int32_t button) {
    const int32_t tool = button - 1;
    const bool focus = (gEditorFlags & kEditorFocusMode) != 0;
    // Choosing the current tool again changes nothing, but it still closes focus mode.
    if (tool == gSelectedTool) {
        if (focus) LeaveFocusMode(21);
        else PlaySe(2, 0);
        return 0;
    }
    // The entrance is placed at once and never becomes the selected tool, so its undo snapshot is
    // taken here.
    if (tool == kToolEntrance) {
        SaveUndoSlot(kUndoLastEdit);
        return RunEntrancePlacement();
    }
    // Tools up to 17 have their own unlock bit; higher ones ask for a monster, numbered 20 below
    // the tool, so tool 21 asks for monster 1.
    const bool unlocked = tool <= 17 ? (gUnlockedTools[tool] & 1) != 0 : IsMonsterUnlocked(tool - 18 - 2) != 0;
    if (!unlocked) {
        PlaySe(1, 0);
        return 0;
    }
    gSelectedTool = uint8_t(tool);
    if (focus) LeaveFocusMode(21);
    else PlaySe(21, 0);
    return 0;
}

void MoveCursorByKeys() {
    const uint16_t d = gRepeatDirs;
    if (d & kDir8) --gCursorY;
    if (d & kDir2) ++gCursorY;
    if (d & kDir4) --gCursorX;
    if (d & kDir6) ++gCursorX;
    gCursorX = gCursorX < 0 ? 0 : gCursorX > kGridWidth - 1 ? kGridWidth - 1 : gCursorX;
    gCursorY = gCursorY < 2 ? 2 : gCursorY > kGridHeight - 1 ? kGridHeight - 1 : gCursorY;
    // The scroll offset is in pixels and a cell is 16 high. With gScrollY 160 and the cursor on
    // row 31 this gives 31 - 10 = 21, so the view moves one cell down to 176 and the cursor is at
    // 20 again.
    const int32_t onScreen = gCursorY - gScrollY / 16;
    if (onScreen >= 21) gScrollY = gScrollY + 16 > kScrollMax ? kScrollMax : gScrollY + 16;
    else if (onScreen <= 2) gScrollY = gScrollY - 16 < 0 ? 0 : gScrollY - 16;
}

// Moves the view by delta pixels and sets the cursor to a fixed row within it, so it can't be left
// off screen. From 0, a delta of 160 gives scroll 160 and cursor row 10 + 10 = 20; going back
// gives 0 and row 9. Targets below 16 or from 672 up snap to the ends.
void PageScroll(int32_t delta) {
    PlaySe(2, 0);
    int32_t s = gScrollY + delta;
    if (delta < 0) {
        if (s < 16) s = 0;
        gScrollY = s;
        gCursorY = gScrollY / 16 + 9;
    } else {
        if (s >= 672) s = kScrollMax;
        gScrollY = s;
        gCursorY = gScrollY / 16 + 10;
    }
}

int32_t ShowStartRefusal(const char* text, int32_t yOffset) {
    PlaySe(18, 0);
    return ShowGameMessage(gScreenView, text, 0, yOffset, 0x2C9F, 0) == -1 ? -1 : 0;
}

}  // namespace

// Each slot is one level deep: saving overwrites what it held. Take the snapshot before the change
// it is meant to undo.
void SaveUndoSlot(int32_t n) {
    UndoSlot& s = gUndoSlots[n];
    s.valid = 1;
    s.ghost = gGhost;
    std::memcpy(&s.grid, &gDungeonGrid, sizeof s.grid);
    std::memcpy(&s.actors, gActorTable, sizeof s.actors);
}

void RestoreUndoSlot(int32_t n) {
    ResetInput();
    UndoSlot& s = gUndoSlots[n];
    if (!s.valid) {
        PlaySe(18, 0);
        return;
    }
    PlaySe(44, 0);
    gGhost = uint16_t(s.ghost);
    std::memcpy(&gDungeonGrid, &s.grid, sizeof s.grid);
    std::memcpy(gActorTable, &s.actors, sizeof s.actors);
    // A restore uses the slot up. Callers that want to offer the same snapshot again set valid
    // back to 1 themselves.
    s.valid = 0;
    // The actor table was replaced as a whole, so counts made from the old one no longer fit.
    RecountActors();
}

void ClearUndoSlot() { std::memset(&gUndoSlots[kUndoLastEdit], 0, sizeof gUndoSlots[kUndoLastEdit]); }

int IsEquipmentAllowed(int32_t item) {
    const bool daily = (gPlayKind & kPlayDaily) != 0;
    if (daily) {
        const uint32_t day = gServerDay % 100;
        // On these days every item is allowed, including the ones refused below; the test looks at
        // the last two decimal digits of the day number.
        if (day == 10 || day == 20 || day == 30) return 1;
    }
    if (item == 24 || item == 27) {
        // In story play item 24 is allowed from dungeon index 29 and item 27 from 19. Elsewhere
        // both are refused only in daily play.
        if (IsStoryPlay()) return gDungeonIndex >= (item == 24 ? 29 : 19);
        return !daily;
    }
    if (item == 21) return !daily;
    return 1;
}

// Scrolls at most 32 pixels per call and returns 1 only if the view moved. The sources are tried
// in order: held directions when keyboard is set, the pointer in an edge strip, then the wheel.
// The strips count only while the mouse moves, so a resting pointer doesn't keep scrolling.
int32_t ScrollFieldView(int32_t keyboard) {
    int32_t move = 0;  // -1 up, 1 down
    if (keyboard && (gHeldDirs & kDir8)) {
        move = -1;
    } else if (keyboard && (gHeldDirs & kDir2)) {
        move = 1;
    } else if (gMouseMoved && !(gEditorFlags & kEditorNoEdgeScroll) &&
               (PointInRect(gMouseX, gMouseY, RectXYWH{32, 60, 880, 28}) ||
                PointInRect(gMouseX, gMouseY, RectXYWH{32, 0, 448, 60}))) {
        move = -1;
    } else if (gMouseMoved && !(gEditorFlags & kEditorNoEdgeScroll) &&
               PointInRect(gMouseX, gMouseY, RectXYWH{32, 532, 880, 8})) {
        move = 1;
    } else if (gMainWindow.wheel != 0) {
        move = gMainWindow.wheel < 0 ? 1 : -1;
    }
    if (move == 0) return 0;
    // The wheel is used up even when another source chose the direction or the view is already at
    // its end, so no old turn acts later.
    gMainWindow.wheel = 0;
    const int32_t before = gScrollY;
    if (move < 0 && gScrollY >= 1) gScrollY = gScrollY - 32 < 0 ? 0 : gScrollY - 32;
    if (move > 0 && gScrollY < kScrollMax) gScrollY = gScrollY + 32 > kScrollMax ? kScrollMax : gScrollY + 32;
    if (gScrollY == before) return 0;
    PlaySe(2, 0);
    return 1;
}

// Returns 1 when saved, 0 when the prompt was cancelled or the write failed, -1 to quit. The name
// travels through gTextBuffer: it is put there first, so with skipPrompt the current name is
// simply copied back.
int32_t SaveUserDungeonAs(int32_t skipPrompt, int32_t quiet) {
    PlaySe(22, 0);
    std::snprintf(gTextBuffer, sizeof gTextBuffer, "%.*s", int(kNameBytes - 1), gDungeonName);
    if (!skipPrompt) {
        const int32_t r = CallInputDungeonName();
        if (r == -1) return -1;
        if (r == 0) {
            PlaySe(1, 0);
            return 0;
        }
    }
    std::snprintf(gDungeonName, kNameBytes, "%.*s", int(kNameBytes - 1), gTextBuffer);
    const int saved = SaveUserDungeon(gEditSlot, quiet);
    if (saved == -1) return -1;
    // A failed write is never reported as saved: the box of a loud save has
    // said so already; a quiet one leaves a notice for the next frame.
    if (saved != 0 && quiet) NoteQuietSaveFailed();
    // The bit is up only while the save game is written, and is taken down before the result is
    // checked, so a quit doesn't leave it set.
    gProgressFlags |= kProgressSavedInPlay;
    const int32_t written = CallWriteSaveGame();
    gProgressFlags &= ~kProgressSavedInPlay;
    if (written == -1) return -1;
    if (gGameMode == kModeBuild) DrawModeScreen(gScreenView, kModeBuild, 1);
    return saved == 0 ? 1 : 0;
}

int32_t ShowTutorialBalloon(int32_t xOffset, int32_t yOffset, const char* text, int32_t arrowX1, int32_t arrowY1,
                            int32_t mirrored, int32_t arrowX2, int32_t arrowY2, int32_t redraw) {
    // Without text there is no sound, arrow or wait, and the caller goes on as if the balloon had
    // been closed.
    if (text == nullptr || text[0] == 0) return 0;
    if (redraw) DrawModeScreen(gScreenView, gGameMode, 1);
    PlaySe(25, 0);
    gScreenFlags &= ~1u;
    const ClipRect& clip = ViewClip(gScreenView);
    // A negative x leaves an arrow out, while 0 is a real position. Only the first arrow can be
    // mirrored. Both are drawn before the message, which then waits with them on screen.
    if (arrowX1 >= 0) {
        if (mirrored) DrawMainCellMirrored(gScreenView, clip, arrowX1, arrowY1, 19);
        else gMainSheet.DrawCell(gScreenView, clip, arrowX1, arrowY1, 19);
    }
    if (arrowX2 >= 0) gMainSheet.DrawCell(gScreenView, clip, arrowX2, arrowY2, 19);
    if (ShowGameMessage(gScreenView, text, xOffset, yOffset, 0x2C9F, 50) == -1) return -1;
    PlaySe(43, 0);
    return 0;
}

int32_t InitBuildMode(int32_t resume, int32_t keepMusic) {
    ClearProjectiles();
    gBattleRunning = 0;
    gRangeStartCell = -1;
    gBattleTick = 0;
    // Only the last edit is dropped. The snapshot of the last battle must survive the mode change,
    // since the retry question below restores it.
    ClearUndoSlot();
    gEditorFlags &= ~(uint32_t(kEditorBattle) | kEditorFocusMode | kEditorNoEdgeScroll | kEditorBalloon);
    if (!EditAndPlayKind()) gEditorFlags |= kEditorNoEdgeScroll;
    gCursorX = 28;
    gCursorY = 11;
    gScrollX = 0;
    gScrollY = 0;
    SyncHumanCount();
    PlaceQueenInCell();
    RecountActors();
    if (!keepMusic && StartMusicUnlessPlaying(ModeBgmTrack(kModeBuild)) == -1) return -1;
    if (SetupToolbarButtons(kModeBuild) == -1) return -1;

    // The new screen is drawn into an off-screen copy first, so the dissolve can run from the
    // picture still showing to the finished one.
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    DrawModeScreen(copy, kModeBuild, 1);
    ResetInput();
    if (Dissolve3x3(gScreenView, copy, 33) == -1) return -1;
    PlaySe(21, 0);
    if (ShowFrame(1) == -1) return -1;
    // Taken before the retry question, so this slot keeps the field as it was on entry, whatever
    // the player answers.
    SaveUndoSlot(kUndoBuildStart);

    if ((gEditorFlags & kEditorRetry) && !EditAndPlayKind()) {
        PlaySe(6, 0);
        const int32_t answer = ShowMessageBox(0, gMsgBuildQuestions[1], kBoxYesNo, 1, 0, 1);
        if (answer == -1) return -1;
        // Answer 0 puts the pre-battle field back; the other answer keeps the field as it is now
        // and marks it as the baseline.
        if (answer == 0) {
            RestoreUndoSlot(kUndoLastBattle);
            gUndoSlots[kUndoLastBattle].valid = 1;
            DrawModeScreen(gScreenView, kModeBuild, 1);
        } else {
            MarkBuildBaseline();
        }
    }
    gScreenFlags &= ~1u;
    if (!resume && IsStoryPlay() && ShowBuildTutorials() == -1) return -1;
    gEditorFlags &= ~kEditorBalloon;
    ResetInput();
    UpdateInput();
    ClearTapEffects();
    // The previous position is made equal to the current one, so movement during the dissolve and
    // the balloons isn't taken for a move that drags the cell cursor in the first frame.
    gPrevMouseX = gMouseX;
    gPrevMouseY = gMouseY;
    gMouseMoved = 0;
    return 0;
}

// Returns 0 when the battle may start, else the first failing check: 1 no humans, 2 no chest, 3
// something can't be reached, 4 the queen's item isn't allowed. The outputs are zeroed first
// because results 1 and 2 return before the reachability check fills them.
int32_t CheckBattleStart(int32_t* reach, int32_t* chestX, int32_t* chestY) {
    *reach = 0;
    *chestX = *chestY = 0;
    if (gHumanTotal == 0) return 1;
    if (CountChests() == 0) return 2;
    *reach = CheckReachability(chestX, chestY);
    if (*reach != 0) return 3;
    if (!IsEquipmentAllowed(Queen().item)) return 4;
    return 0;
}

// A refusal or a cancelled question returns 0 and leaves the build phase as it was. Only the
// confirmed path saves, takes the snapshot and advances the mode.
int32_t TryStartBattle() {
    if (gGameMode == kModeBattle) return 0;
    ResetInput();
    const int32_t keptFocus = gMenuGrid.cursor;
    // The focus cursor is removed for this one redraw, so it doesn't show behind the message
    // boxes, and is put back right after.
    gMenuGrid.cursor = -1;
    DrawModeScreen(gScreenView, kModeBuild, 0);
    gMenuGrid.cursor = keptFocus;

    int32_t reach, x, y;
    const char* item = ItemName(Queen().item, 1);
    switch (CheckBattleStart(&reach, &x, &y)) {
        case 1:
            PlaySe(18, 0);
            DarkenOutsideRect(gScreenView, RectXYWH{503, 406, 60, 60}, 3);
            gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), 516, 370, 19);
            return ShowGameMessage(gScreenView, gMsgNoHumans, 0, 56, 0x2C9F, 0) == -1 ? -1 : 0;
        case 2: return ShowStartRefusal(gMsgNoTreasure, -100);
        case 3:
            // A reach of 1 concerns the entrances; other nonzero values name the chest at x, y.
            if (reach == 1) return ShowStartRefusal(gMsgEntrancesNotConnected, -100);
            std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgUnreachableChest, int(x), int(y));
            return ShowStartRefusal(gTextBuffer, -100);
        case 4:
            PlaySe(18, 0);
            std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgBuildQuestions[5], item);
            return ShowMessageBox(0, gTextBuffer, kBoxOk, 0, 0, 1) == -1 ? -1 : 0;
        default: break;
    }
    PlaySe(6, 0);
    std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgConfirmStartBattle, item);
    const int32_t answer = ShowMessageBox(0, gTextBuffer, kBoxOkCancel, 0, 0, 1);
    if (answer == -1) return -1;
    if (answer != 0) return 0;
    if (AutoSave(0) == -1) return -1;
    gEditorFlags |= kEditorRetry;
    // Must come before AdvanceMode, while the field is still as built; the retry flag set above
    // makes the next InitBuildMode offer this snapshot.
    SaveUndoSlot(kUndoLastBattle);
    return AdvanceMode();
}

// Edit-and-play and daily play save and go to the title without asking. Other kinds ask first and
// go to the select mode. Both ways clear the retry flag, so a later build phase doesn't offer a
// battle from this one.
int32_t RunBuildBack() {
    PlaySe(5, 0);
    if (!(gPlayKind & (kPlayEditAndPlay | kPlayDaily))) {
        PlaySe(6, 0);
        const int32_t answer = ShowMessageBox(0, gMsgBuildQuestions[0], kBoxOkCancel, 0, 0, 1);
        if (answer == -1) return -1;
        if (answer != 0) return 0;
        gEditorFlags &= ~kEditorRetry;
        gGameMode = kModeSelect;
        return InitGameMode(kModeSelect, 0);
    }
    gEditorFlags &= ~kEditorRetry;
    if (AutoSave(0) == -1) return -1;
    return ReturnToTitle(2);
}

int32_t RunBuildMenu() {
    PlaySe(2, 0);
    if (ShowFrame(1) == -1) return -1;
    // The press that opened the menu must end first, or it would count as a choice in it.
    if (WaitForKeyRelease(kKeySpace | kKeyEnter | kKeyLeft | kKeyRight) == -1) return -1;
    PlaySe(22, 0);
    // Bit n - 1 greys out item n: with no last edit, bit 1 disables item 2, the undo.
    uint32_t disabled = 0;
    if (!gUndoSlots[kUndoLastEdit].valid) disabled |= 1u << 1;
    if (!(gEditorFlags & kEditorRetry)) disabled |= 1u << 2;
    if (EditAndPlayKind()) disabled |= 1u << 3;
    if (!(gPlayKind & kPlayDaily)) disabled |= 1u << 4;
    const int32_t item = ShowChoiceMenu(0, -40, gMsgBuildMenu, 6, 1, 3, 1, disabled, 0);
    switch (item) {
        case -1: return -1;
        case 0: PlaySe(5, 0); return 0;
        case 1: return TryStartBattle();
        case 2: RestoreUndoSlot(kUndoLastEdit); break;
        case 3:
            RestoreUndoSlot(kUndoLastBattle);
            gUndoSlots[kUndoLastBattle].valid = 1;
            break;
        case 4:
            PlaySe(44, 0);
            PlayNamedSe(0);
            // Story play loads the dungeon afresh; other kinds return to the snapshot taken on
            // entry, which is made valid again so this can be repeated.
            if (IsStoryPlay()) {
                if (CallLoadStoryDungeon() == -1) return -1;
                MarkBuildBaseline();
            } else {
                RestoreUndoSlot(kUndoBuildStart);
                gUndoSlots[kUndoBuildStart].valid = 1;
            }
            break;
        case 5: {
            const int32_t r = CallSubmitDailyScore(gDailyScore);
            if (r == -1) return -1;
            if (r == 1) return ReturnToTitle(0);
            break;
        }
        case 6: return RunBuildBack();
        default: return 0;
    }
    // Reached only by the items that break out of the switch, after which the field may differ
    // from what is on screen.
    DrawModeScreen(gScreenView, kModeBuild, 1);
    return 0;
}

int32_t RunToolbarButton(int32_t button) {
    switch (button) {
        case 0: return RunGameMenu();
        case 1: return TryStartBattle();
        case 17: {
            const int32_t r = RunItemSelect(&Queen(), 0);
            if (r == -1) return -1;
            if (AutoSave(1) == -1) return -1;
            // The last edit's snapshot holds the whole actor table from before the item screen;
            // undoing to it later could take back more than the edit. The two settings screens
            // below drop it for the same reason.
            ClearUndoSlot();
            return 0;
        }
        case 18: return RunBuildBack();
        case 28:
            if (RunHumanSettings() == -1) return -1;
            ClearUndoSlot();
            return 0;
        case 29:
            if (RunDungeonSettings() == -1) return -1;
            ClearUndoSlot();
            return 0;
        case 30: return SaveUserDungeonAs(0, 0) == -1 ? -1 : 0;
        case 31: return CallRunHelpMenu(0);
        case 32: return CallUploadDungeon();
        default:
            // Buttons 2 to 16 are tools 1 to 15, and 19 to 27 are tools 18 to 26.
            if ((button >= 2 && button <= 16) || (button >= 19 && button <= 27)) return SelectTool(button);
            return 0;
    }
}

// Handles one thing per frame: most branches return as soon as they have acted, so the order of
// the tests is their priority. Field input comes last, after keys, menu and toolbar have had their
// chance.
int32_t RunBuildMode() {
    const int32_t keys = HandleSaveLoadKeys();
    if (keys == -1) return -1;
    if (keys != 0) return 0;
    const bool focus = (gEditorFlags & kEditorFocusMode) != 0;
    if (focus) gMenuGrid.Navigate();
    UpdateProjectiles();
    if ((gHeldKeys & kKeyCtrl) && AsyncKeyWhenActive('Z')) {
        RestoreUndoSlot(kUndoLastEdit);
        DrawModeScreen(gScreenView, kModeBuild, 1);
        return 0;
    }
    DrawModeScreen(gScreenView, kModeBuild, 0);

    bool menuKey = (gHeldKeys & kKeyRight) || AsyncKeyWhenActive('M');
    bool tabKey = (gHeldKeys & kKeyTab) || JoyPressed(5) || JoyPressed(6);
    // Joystick button 4 depends on the mode: it leaves focus mode when that is on and opens the
    // menu otherwise.
    if (JoyPressed(4)) {
        if (focus) tabKey = true;
        else menuKey = true;
    }
    if (menuKey) return RunBuildMenu();
    if (tabKey) return ToggleFocusMode();

    UiButton* buttons = GetButtonSet(0);
    int32_t pressed = -1;
    // Outside focus mode Space and Enter fall through to the tool code at the end. While either is
    // held, Esc isn't looked at.
    if (gHeldKeys & (kKeySpace | kKeyEnter)) {
        if (focus) {
            PlaySe(2, 0);
            if (WaitForKeyRelease(kKeySpace | kKeyEnter | kKeyLeft | kKeyRight) == -1) return -1;
            if (gMenuGrid.cursor == -1) {
                gMenuGrid.StartFocus();
                ResetInput();
                return 0;
            }
            const UiButton* b = gMenuGrid.GetCurrent();
            if (b == nullptr || b->state == kButtonDisabled) return 0;
            // The difference of pointers is the button number, which requires the grid's items to
            // point into button set 0.
            pressed = int32_t(b - buttons);
        }
    } else if (gHeldKeys & kKeyEsc) {
        return RunBuildBack();
    }
    if (pressed < 0 && gMainWindow.fkeys == 1) return CallRunHelpMenu(0);
    if (pressed < 0 && (gRepeatDirs & kDir9)) {
        PageScroll(-160);
        return 0;
    }
    if (pressed < 0 && (gRepeatDirs & kDir3)) {
        PageScroll(160);
        return 0;
    }
    if (pressed < 0 && JoyPressed(2)) pressed = 17;
    if (pressed < 0 && JoyPressed(10)) pressed = 1;
    if (pressed < 0 && JoyPressed(9)) pressed = 0;

    int32_t hovered = -1;
    // While a range is being marked the toolbar isn't updated and the mouse doesn't move the
    // cursor, so only the keys shape the range.
    if (gRangeStartCell < 0) {
        hovered = UpdateButtonSet(gScreenView, 0);
        gHoveredButton = hovered;
        int32_t x, y;
        if (gMouseMoved && hovered < 0 && ScreenToCell(gMouseX, gMouseY, &x, &y) == 0) {
            gCursorX = x;
            gCursorY = y;
        }
    }
    if (!gMouseMoved && !focus && (gRepeatDirs & (kDir8 | kDir2 | kDir4 | kDir6))) {
        PlaySe(2, 0);
        // The start is recorded before the cursor moves, so the cell it leaves belongs to the
        // range.
        if ((gHeldKeys & kKeyCtrl) && gRangeStartCell < 0) gRangeStartCell = CellIndex(gCursorX, gCursorY);
        MoveCursorByKeys();
    }
    // Called with 0 because the direction keys already moved the cursor, and the view with it;
    // only mouse edge and wheel scroll here.
    ScrollFieldView(0);

    if (pressed < 0 && gButtonPress == kButtonClicked && gButtonFocus >= 0) pressed = gButtonFocus;
    if (pressed >= 0) {
        // Cleared before the action runs, so the finished click isn't found again in a later
        // frame.
        ClearButtonFocus(buttons);
        return RunToolbarButton(pressed);
    }
    if (hovered >= 0) return 0;

    // Letting go of Ctrl applies the tool. The cell index is split back into column and row, and
    // one snapshot before the whole rectangle lets a single undo take it all back.
    if (gRangeStartCell >= 0 && !(gHeldKeys & kKeyCtrl)) {
        const int32_t ax = gRangeStartCell % kGridWidth, ay = gRangeStartCell / kGridWidth;
        SaveUndoSlot(kUndoLastEdit);
        const int32_t r = ApplyToolToRect(ax, ay, gCursorX, gCursorY, gSelectedTool);
        gRangeStartCell = -1;
        ResetInput();
        return r;
    }
    if ((gHeldKeys & (kKeyLeft | kKeySpace | kKeyEnter)) && gRangeStartCell < 0) {
        if (gHeldKeys & kKeyLeft) {
            const RectXYWH bar = ToolbarRect();
            // A click on the bar between buttons or outside the field is used up here; otherwise
            // the tool would act on the cell where the cursor last stood.
            if (PointInRect(gMouseX, gMouseY, bar) || !PointInClipRect(gMouseX, gMouseY, gFieldClip)) {
                PlaySe(2, 0);
                ResetInput();
                return 0;
            }
        }
        // With Ctrl held an area tool only marks its first corner; the work is done in the frame
        // where Ctrl is found released.
        if ((gHeldKeys & kKeyCtrl) && IsAreaTool(gSelectedTool)) {
            gRangeStartCell = CellIndex(gCursorX, gCursorY);
            return 0;
        }
        return ApplyBuildTool(gSelectedTool, gCursorX, gCursorY);
    }
    return 0;
}

// The in-game mode controller: entering play, the three modes and their
// music, the screen of each mode, the automatic save, the game menu, the
// return to the title and the save and load keys.
#include "dungeon/mode_controller.h"

#include <cstring>

#include "dungeon/battle.h"
#include "dungeon/build_mode.h"
#include "dungeon/build_view.h"
#include "dungeon/dg_file.h"
#include "dungeon/messages.h"
#include "dungeon/item_select.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/play_hud.h"
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"
#include "engine/base/input_state.h"
#include "engine/base/options.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "engine/resources.h"
#include "engine/transitions.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "platform/input.h"
#include "sound/sound.h"
#include "ui/choice_menu.h"
#include "ui/game_message.h"
#include "ui/message_box.h"
#include "ui/panels.h"

// Drives play as a cycle of selection, building and battle held in gGameMode. EnterPlay installs
// RunGameModeFrame as the frame hook and sets up the current mode; the hook then runs that mode,
// AdvanceMode and the game menu change it, and ReturnToTitle removes the hook. Saving and loading
// share the saved-in-play bit, which decides whether a loaded game goes on in play or at the
// title. A result of -1 means stop and is handed up at once by nearly every step.
uint8_t gSaveLoadResult = 0;
// Set when a save fails quietly, and kept until a point where a message box can be shown.
bool gSaveNoticePending = false;

namespace {

// The save file written with the saved-in-play bit set for the write.
int32_t WriteSaveInPlay() {
    // The bit has to be set while the file is written, since a later load reads it back from
    // there. It is cleared again whether or not the write succeeds.
    gProgressFlags |= kProgressSavedInPlay;
    const int32_t r = CallWriteSaveGame();
    gProgressFlags &= ~kProgressSavedInPlay;
    return r;
}

int32_t BackToSelection() {
    PlaySe(17, 0);
    gGameMode = kModeSelect;
    return InitGameMode(kModeSelect, 0);
}

}  // namespace

// The hook lives in the first bytes of the play state block. memcpy moves it in and out, so the
// byte array is not accessed through a pointer of another type.
ModeFrameFn GetModeFrameHook() {
    ModeFrameFn fn;
    std::memcpy(&fn, gPlayStateBlock.bytes, sizeof fn);
    return fn;
}

void SetModeFrameHook(ModeFrameFn fn) { std::memcpy(gPlayStateBlock.bytes, &fn, sizeof fn); }

int IsStoryPlay() { return (gPlayKind & (kPlayEditAndPlay | kPlayDownloaded | kPlayDaily)) == 0; }

int32_t ModeBgmTrack(int32_t mode) {
    switch (mode) {
        case kModeSelect: return 0;
        case kModeBuild:
            // The order of the tests matters: index 19 gives track 5 in Edit & Play, 0 in the
            // story, and 3 in a daily dungeon.
            if (gPlayKind & kPlayEditAndPlay) return 5;
            if (IsStoryPlay() && gDungeonIndex == 19) return 0;
            return 3;
        case kModeBattle: return 2;
        default: return 0;
    }
}

// With resume set, as after a load in play, the mode is restored and the shop images are not
// loaded again. With 0, the saved-in-play bit decides.
int32_t EnterPlay(int32_t resume) {
    SetModeFrameHook(RunGameModeFrame);
    int32_t restoring = resume != 0;
    if (resume == 0) {
        if (LoadShopImages() != 0) return -1;
        if (gProgressFlags & kProgressSavedInPlay) restoring = 1;
        // Cleared once it has been used, so that the next entry does not restore again.
        gProgressFlags &= ~kProgressSavedInPlay;
    }
    ResetInput();
    if (InitGameMode(gGameMode, restoring) == -1) return -1;
    ResetInput();
    return 0;
}

int32_t InitGameMode(int32_t mode, int32_t restoring) {
    gCursorMode = 0;
    switch (mode) {
        case kModeSelect: return InitSelectMode(restoring);
        case kModeBuild: return InitBuildMode(restoring, 0);
        case kModeBattle: return InitBattleMode(restoring, 0);
        default: return 0;
    }
}

int32_t RunGameModeFrame(int32_t) {
    // A failed save is reported before the mode runs its frame.
    if (ShowPendingSaveNotice() == -1) return -1;
    switch (gGameMode) {
        case kModeSelect: return RunSelectMode();
        case kModeBuild: return RunBuildMode();
        case kModeBattle: return RunBattleMode();
        default: return 0;
    }
}

int32_t AdvanceMode() {
    const int32_t ask = CallCheckModeAdvance();
    if (ask == -1) return -1;
    if (ask == 1) return 0;
    // The mode numbers have to follow each other in the order of play; from battle on, the cycle
    // starts over at selection.
    gGameMode = uint8_t(gGameMode >= kModeBattle ? kModeSelect : gGameMode + 1);
    return InitGameMode(gGameMode, 0);
}

void DrawModeScreen(const SurfaceView& surface, int32_t mode, int32_t full) {
    // A full redraw also paints the mode's panel or bar into the background image, and skips that
    // when the image has no pixels.
    if (full) {
        SurfaceView background;
        gTitleImages[0].GetView(background);
        if (background.pixels != nullptr) {
            if (mode == kModeSelect) DrawDungeonPanel(background);
            else if (mode == kModeBuild) DrawBuildTitleBar(background);
            else if (mode == kModeBattle) DrawBattleTitleBar(background);
        }
    }
    switch (mode) {
        case kModeTitle: CallDrawTitle(surface); break;
        case kModeSelect: DrawSelectMode(surface); break;
        case kModeBuild: DrawBuildMode(surface); break;
        case kModeBattle: DrawBattleMode(surface); break;
        default: break;
    }
}

// With the option off nothing is saved, even if forced. In Edit & Play outside battle the dungeon
// file is written; in battle, with forced = 1, or in other kinds of play, the save file is.
int32_t AutoSave(int32_t forced) {
    if (!(gOptions.flags & kOptionAutoSave)) return 0;
    if ((gPlayKind & kPlayEditAndPlay) && !(gEditorFlags & kEditorBattle) && forced != 1)
        return SaveUserDungeonAs(1, 1) == -1 ? -1 : 0;
    return WriteSaveInPlay() == -1 ? -1 : 0;
}

void NoteQuietSaveFailed() { gSaveNoticePending = true; }
bool IsSaveNoticePending() { return gSaveNoticePending; }

int32_t ShowPendingSaveNotice() {
    if (!gSaveNoticePending) return 0;
    // Cleared before the box opens, so one failure gives one notice.
    gSaveNoticePending = false;
    PlaySe(1, 0);
    return ShowGameMessage(gScreenView, kSaveFailedText, 0, 0, 0x2C9F, 0) == -1 ? -1 : 0;
}

int32_t RunGameMenu() {
    BlurRect(gScreenView, ViewClip(gScreenView));
    RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[4]);
    DrawCenteredPanel(gScreenView, 0, -182, 320, 31, "- Morvane2 GAME MENU -", 0, 0x7FC2, 0x1041);
    PlaySe(22, 0);
    const uint32_t battle = gEditorFlags & kEditorBattle;
    // The battle bit is off while the menu is open. Paths that go on with the battle put it back;
    // leaving for the selection screen does not.
    gEditorFlags &= ~kEditorBattle;
    const int32_t item = ShowChoiceMenu(0, -32, gMsgGameMenu, 4, 0, 3, 1, 0, 0);
    if (item == -1) return -1;
    if (item >= 0 && item <= 3) {
        int32_t r = 0;
        if (item == 1) r = OpenSystemSettings();
        else if (item == 2) r = CallRunAchievementsScreen();
        else if (item == 3) r = CallRunHelpMenu(0);
        gEditorFlags |= battle;
        return r == -1 ? -1 : 0;
    }
    // "Back".
    if (battle) {
        PlaySe(6, 0);
        const int32_t answer = ShowMessageBox(0, gMsgBattle[1], kBoxOkCancel, 0, 0, 1);
        if (answer == -1) return -1;
        if (answer != 0) {
            gEditorFlags |= battle;
            return 0;
        }
        return BackToSelection();
    }
    // Own and daily dungeons have no selection screen to go back to here, so they are saved and
    // lead to the title; a downloaded one goes to selection even if another of these bits is set.
    if ((gPlayKind & (kPlayEditAndPlay | kPlayDaily)) && !(gPlayKind & kPlayDownloaded)) {
        gEditorFlags &= ~kEditorRetry;
        if (AutoSave(0) == -1) return -1;
        PlayNamedSe(3);
        return ReturnToTitle(0);
    }
    gEditorFlags &= ~kEditorRetry;
    return BackToSelection();
}

// Both a declined question and a completed return give 0, so the result does not tell a caller
// which it was.
int32_t ReturnToTitle(int32_t n) {
    if (ShowPendingSaveNotice() == -1) return -1;
    if (n >= 1) {
        PlaySe(6, 0);
        const int32_t answer = ShowMessageBox(0, gMsgReturnToTitle[n - 1], kBoxOkCancel, 0, 0, 1);
        if (answer == -1) return -1;
        if (answer != 0) return 0;
    }
    gScreenFlags |= 1;
    if (FadeToBlack(gScreenView, 30) == -1) return -1;
    gItemSelectResult = 0;
    if (StopBgm() == -1) return -1;
    // Without the hook no mode frame can run once the boot scene takes over.
    SetModeFrameHook(nullptr);
    SetSceneCallback(gPlayHooks.bootScene);
    return 0;
}

// Returns 2 after the save key, even if the player declined, 3 after a load, and 0 when nothing
// was done. In battle the save key is ignored, but loading still works.
int32_t HandleSaveLoadKeys() {
    gSaveLoadResult = 0;
    if (!(gHeldKeys & kKeyCtrl)) return 0;
    if (AsyncKeyWhenActive('S') && !(gEditorFlags & kEditorBattle)) return SaveGameWithConfirm() == -1 ? -1 : 2;
    if (AsyncKeyWhenActive('L')) {
        const int32_t r = LoadGameWithConfirm();
        if (r == -1) return -1;
        if (r == 1) {
            gEditorFlags |= kEditorLoaded;
            gSaveLoadResult = 1;
            return 3;
        }
    }
    return 0;
}

int32_t SaveGameWithConfirm() {
    ResetInput();
    if (gPlayKind & kPlayEditAndPlay) return SaveUserDungeonAs(0, 0) == -1 ? -1 : 0;
    PlaySe(6, 0);
    const int32_t answer = ShowMessageBox(-40, gMsgConfirmSave, kBoxOkCancel, 0, 0, 1);
    if (answer == -1) return -1;
    if (answer != 0) return 0;
    PlayNamedSe(56);
    DrawWaitingBanner(gScreenView, 100, "Saving game data...");
    // Shows the banner on screen before the write starts.
    if (ShowFrame(1) == -1) return -1;
    if (WriteSaveInPlay() == -1) return -1;
    return WaitMs(200) == -1 ? -1 : 0;
}

// Returns 1 when a game was loaded, 0 when the player declined or the read failed harmlessly.
int32_t LoadGameWithConfirm() {
    PlaySe(44, 0);
    ResetInput();
    const int32_t answer = ShowMessageBox(0, gMsgConfirmLoad, kBoxOkCancel, 0, 0, 1);
    if (answer == -1) return -1;
    if (answer != 0) return 0;
    // Kept across the read and put back after it, so the index from before the load stays in
    // force.
    const int32_t music = gBgmIndex;
    PlaySe(11, 0);
    const int32_t read = CallReadSaveGame();
    if (read == -1) return -1;
    if (read != 0) {
        // Nothing was loaded and the game in progress is as it was: say so and go on.
        PlaySe(1, 0);
        return ShowGameMessage(gScreenView, kLoadFailedText, 0, 0, 0x2C9F, 0) == -1 ? -1 : 0;
    }
    gBgmIndex = music;
    // A save without the bit was not made in play, so it continues from the title.
    if (!(gProgressFlags & kProgressSavedInPlay)) {
        if (ReturnToTitle(0) == -1) return -1;
        gSaveLoadResult = 1;
        return 1;
    }
    if (FadeToBlack(gScreenView, 33) == -1) return -1;
    if (EnterPlay(1) == -1) return -1;
    gSaveLoadResult = 3;
    return 1;
}

int32_t OpenSystemSettings() { return CallRunSystemSettings(); }

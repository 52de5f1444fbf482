// The dungeon selection: the story browser with its difficulty gates, best
// scores and notices, and the direct loads of the other play kinds.
#include "dungeon/select_mode.h"

#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/build_mode.h"
#include "dungeon/daily_dungeon.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/combat.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/play_hud.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/input_state.h"
#include "engine/base/options.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "engine/resources.h"
#include "engine/transitions.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "platform/files.h"
#include "platform/input.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/game_message.h"
#include "ui/menu_grid.h"
#include "ui/message_box.h"
#include "ui/waits.h"

// Chooses the dungeon to play and loads it. InitSelectMode runs on entry and branches on the play
// kind: daily, Edit & Play, downloaded and retried story dungeons normally load and advance
// without the browser. A plain story entry sets up the browser, and RunSelectMode then handles it
// one frame at a time. Cleared bits in gProgress decide which dungeons and difficulties are open,
// so code that changes them must refresh the buttons. A result of -1 is passed up as quit.
uint8_t gSelectTipShown = 0;
const char* const kConfirmWipeScoreText = "このスコアを消去します！\nよろしいですか？";

namespace {

// Takes two names, the path and then the kept name, while the text below takes the path alone.
// That one warns that saving the new dungeon will overwrite the old file.
constexpr char kBadEditFileText[] =
    "迷宮ファイル「%s」を読み込めませんでした。\n"
    "このファイルは「%s」として残し、新しい迷宮を作ります。";
constexpr char kBadEditFileKeptText[] =
    "迷宮ファイル「%s」を読み込めませんでした。\n"
    "ファイルを別の名前で残せなかったため、新しい迷宮を保存すると上書きされます。";

// An index out of range gives record 0, so the reference is valid, but a write through it would
// land in the first dungeon.
DungeonProgress& Record(int32_t i) { return gProgress[i >= 0 && i < kStoryDungeonRecords ? i : 0]; }

int32_t StartMusicUnlessPlaying(int32_t track) {
    // A track that is loaded but not at its set volume, as during a fade, is started again.
    if (gBgmIndex == track && gBgmLoaded && gBgmPlayVolume == gBgmVolume) return 0;
    return PlayBgm(track);
}

// The Edit & Play file that did not load is kept beside its place under a
// name of its own, so that the new dungeon never overwrites it.
int32_t SetBadEditFileAside(const char* path) {
    char kept[540];
    std::snprintf(kept, sizeof kept, "%s.bad", path);
    // Looks for a free name: with ".bad" and ".bad2" taken it uses ".bad3". The numbers end at 99.
    for (int n = 2; CWinFile::Exists(kept) && n < 100; ++n) std::snprintf(kept, sizeof kept, "%s.bad%d", path, n);
    PlaySe(18, 0);
    if (PlatRenameFile(path, kept))
        std::snprintf(gTextBuffer, sizeof gTextBuffer, kBadEditFileText, path, kept);
    else
        std::snprintf(gTextBuffer, sizeof gTextBuffer, kBadEditFileKeptText, path);
    return ShowMessageBox(0, gTextBuffer, kBoxOk, 1, 0, 1) == -1 ? -1 : 0;
}

int32_t ShowSelectTip(int32_t index) {
    PlaySe(25, 0);
    // Darkens the visible screen itself, not a copy.
    RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[4]);
    return ShowGameMessage(gScreenView, gMsgSelectTips[index], 0, 0, 0x2C9F, 0);
}

// The one-time notices of the selection screen, each once per save.
int32_t ShowSelectNotices() {
    // Bits 1, 2 and 4 are Easy, Normal and Hard of the first dungeon.
    const uint8_t first = gProgress[0].cleared;
    if (!(gProgressFlags & kProgressFirstVisit)) {
        // Each flag is set before its notice is shown, so quitting during a notice still counts it
        // as seen.
        gProgressFlags |= kProgressFirstVisit;
        if (ShowSelectTip(0) == -1) return -1;
    }
    if (!(gProgressFlags & kProgressTipEasyWon) && (first & 1)) {
        gProgressFlags |= kProgressTipEasyWon;
        // The Easy and Hard tips share one branch. With cleared at 5 on the first check, the Easy
        // tip comes now and the Hard tip on a later visit.
        if (ShowTutorialBalloon(0, 0, gMsgSelectTips[1], 480, 220, 0, -1, 0, 1) == -1) return -1;
    } else if (!(gProgressFlags & kProgressTipHardWon) && (first & 4)) {
        gProgressFlags |= kProgressTipHardWon;
        if (ShowTutorialBalloon(90, 24, gMsgSelectTips[2], 760, 230, 0, -1, 0, 1) == -1) return -1;
    }
    if (!(gProgressFlags & kProgressTipNormalWon) && (first & 2)) {
        gProgressFlags |= kProgressTipNormalWon;
        if (ShowTutorialBalloon(0, 120, gMsgSelectTips[3], 470, 296, 1, -1, 0, 1) == -1) return -1;
    }
    if (!(gProgressFlags & kProgressTipSecondWon) && (gProgress[1].cleared & 2)) {
        gProgressFlags |= kProgressTipSecondWon;
        if (ShowSelectTip(4) == -1) return -1;
    }
    return 0;
}

int32_t InitStorySelection(int32_t restoring) {
    gDungeonIndex = gLastStoryDungeon;
    // When restoring, the music is left as it is.
    if (!restoring && StartMusicUnlessPlaying(ModeBgmTrack(kModeSelect)) == -1) return -1;
    // The set must exist before UpdateDifficultyButtons writes states into it, and both come
    // before the screen is drawn.
    if (SetupSelectionButtons() == -1) return -1;
    UpdateDifficultyButtons();
    ResetInput();
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    DrawModeScreen(copy, kModeSelect, 1);
    if (Dissolve3x3(gScreenView, copy, restoring ? 50 : 33) == -1) return -1;
    if (ShowFrame(1) == -1) return -1;
    if (ShowSelectNotices() == -1) return -1;
    // Follows the notices so that the save holds their flags.
    if (AutoSave(0) == -1) return -1;
    // Drops the click or key that closed a notice, which could otherwise choose a button.
    ResetInput();
    PlaySe(21, 0);
    gScreenFlags &= ~1u;
    UpdateInput();
    ClearTapEffects();
    return 0;
}

int32_t InitDailySelection() {
    PlaySe(0, 0);
    PlaySe(9, 0);
    if (gEditorFlags & kEditorRetry) {
        const uint32_t before = gServerDay;
        if (CallCheckDailyDate() == -1) return -1;
        // A retry is meant for the same dungeon, so a new day returns to the title instead of
        // building a different one.
        if (gServerDay != before) return ReturnToTitle(0);
    } else if (!gSelectTipShown) {
        gSelectTipShown = 1;
        PlaySe(25, 0);
        if (ShowGameMessage(gScreenView, gMsgSelectTips[5], 0, 0, 0x2C9F, 200) == -1) return -1;
        // The stored day may be long past (or none yet): the day's dungeon is
        // built from the service's day. Unreachable, play goes on with the stored one.
        if (CallCheckDailyDate() == -1) return -1;
    }
    // Daily, downloaded and Edit & Play dungeons have no difficulty choice and run as Normal.
    gDifficulty = 1;
    if (BuildDailyDungeon() == -1) return -1;
    return AdvanceMode();
}

int32_t InitDownloadedSelection() {
    PlaySe(0, 0);
    PlaySe(9, 0);
    gDifficulty = 1;
    const int32_t r = (gEditorFlags & kEditorRetry) ? CallLoadChosenUserDungeon() : CallRunPlayListScreen();
    if (r == -1) return -1;
    // 1 ends the call without advancing the mode; other results go on to the build.
    if (r == 1) return 0;
    // The baseline is taken from the loaded dungeon, so it has to follow the load.
    MarkBuildBaseline();
    return AdvanceMode();
}

// A difficulty button chosen on the story screen.
int32_t ChooseDifficulty(int32_t d) {
    if (gDungeonIndex >= kGradedDungeons) {
        PlaySe(5, 0);
        ErrorBox("%s", "Coming soon...");
        ResetInput();
        return 0;
    }
    // Before dungeon 19 is won on Hard, each Hard attempt plays the scene first; the cleared bit,
    // value 4, ends that.
    if (gDungeonIndex == 19 && d == 2 && !(Record(19).cleared & 4)) {
        PlaySe(0, 0);
        PlayNamedSe(3);
        if (FadeToBlack(gScreenView, 33) == -1) return -1;
        if (CallPlayStoryScene(1) == -1) return -1;
        if (FadeToBlack(gScreenView, 33) == -1) return -1;
        PlaySe(10, 0);
        if (ShowGameMessage(gScreenView, gMsgQueenForms[0], 0, 0, 0x2C9F, 500) == -1) return -1;
    }
    PlaySe(0, 0);
    PlaySe(9, 0);
    // InitStorySelection opens the browser at this dungeon next time.
    gLastStoryDungeon = gDungeonIndex;
    gDifficulty = uint8_t(d);
    const DungeonInfo& row = gDungeonTable[gDungeonIndex];
    gDungeonType = row.type;
    // The name is cut to 63 bytes plus the NUL if it is longer.
    std::snprintf(gDungeonName, kNameBytes, "%s", row.name);
    if (CallLoadStoryDungeon() == -1) return -1;
    MarkBuildBaseline();
    return AdvanceMode();
}

// Ctrl+C over button k: asks, then wipes that best score and its cleared bit.
int32_t WipeScore(int32_t k) {
    PlaySe(44, 0);
    const int32_t answer = ShowMessageBox(0, kConfirmWipeScoreText, kBoxOkCancel, 1, 0, 1);
    if (answer == -1) return -1;
    ResetInput();
    if (answer == 0) {
        DungeonProgress& p = Record(gDungeonIndex);
        // There are three best scores, so button 3 must not index them and clears reserved12
        // instead.
        if (k < 3) p.bestScore[k] = 0;
        else p.reserved12 = 0;
        // For k = 1 the mask is 0xFD, and cleared goes from 7 to 5. Losing the Normal bit locks
        // Hard again, so the buttons are updated next.
        p.cleared &= uint8_t(~(1u << k));
        UpdateDifficultyButtons();
    }
    DrawModeScreen(gScreenView, kModeSelect, 1);
    return 0;
}

}  // namespace

int IsMonsterUnlocked(int32_t n) {
    // Here n is the bit number, kind - 2, not the kind itself. Numbers outside 0 to 6 count as
    // unlocked.
    if (n > 6 || n < 0) return 1;
    return (gUnlockedMonsters >> n) & 1;
}

// Also guards the step back: the index is unsigned and would wrap from 0 to 65535.
int CanSelectPrevious() { return gDungeonIndex > 0; }

int CanSelectNext() {
    const int32_t i = gDungeonIndex;
    if (i >= kStoryDungeonRecords || i + 1 > kDungeonTableRows) return 0;
    const uint8_t c = gProgress[i].cleared;
    // The first dungeon opens the second after a Hard win, a stricter rule than the general one
    // below.
    if (i == 0 && !(c & 4)) return 0;
    if (i == 19 && !(gSpecialUnlocks & 1)) return 0;
    // 0xE leaves out bit 0, so an Easy win alone opens nothing: cleared at 1 gives 0, at 2 it
    // passes.
    if (!(c & 0xE)) return 0;
    // A row with number 0 marks the end of the list.
    return gDungeonTable[i + 1].number != 0;
}

void UpdateDifficultyButtons() {
    UiButton* b = GetButtonSet(1);
    const uint8_t c = Record(gDungeonIndex).cleared;
    // In the first two dungeons Normal waits for an Easy win; from the third on it is open. Hard
    // needs a Normal win everywhere, and the Easy button is left alone.
    b[1].state = gDungeonIndex <= 1 ? ((c & 1) ? kButtonNormal : kButtonDisabled) : kButtonNormal;
    b[2].state = (c & 2) ? kButtonNormal : kButtonDisabled;
}

// 1 means the file loaded, 0 that a new random dungeon was made, and -1 quit. The caller goes on
// in both of the first two cases.
int32_t LoadEditDungeon() {
    char path[512];
    char name[32];
    // Option bits 3 to 6 plus 1 come first, then the slot: flags of 0x10 and slot 1 give
    // "dg3_01.DG".
    std::snprintf(name, sizeof name, "dg%d_%02d.DG", int((gOptions.flags >> 3) & 15) + 1, int(gEditSlot));
    std::snprintf(path, sizeof path, "%s", DataPath(name));
    const int r = LoadDungeonImage(nullptr, 0, gEditSlot, 1);
    if (r == -1) return -1;
    if (r == 1) return 1;
    // A file that exists but did not load is set aside before a new dungeon takes its place. With
    // no file there is nothing to report.
    if (CWinFile::Exists(path) && SetBadEditFileAside(path) == -1) return -1;
    std::snprintf(gDungeonName, kNameBytes, "Dungeon %02d", int(gEditSlot));
    gDungeonType = kDungeonStone;
    if (LoadDungeonTileSheet(1) == -1) return -1;
    GenerateRandomDungeon();
    gZombieStock = 5;
    gGhost = 50;
    gHumanBlock.timeLimit = 3000;
    return 0;
}

int32_t InitSelectMode(int32_t restoring) {
    gCursorMode = 0;
    gBattleRunning = 0;
    gSelectArrowFlash[0] = gSelectArrowFlash[1] = 0;
    // These resets serve every play kind, so they come before the branches that return early.
    gEditorFlags &= ~kEditorBattle;
    if (gSelectedTool == 0) gSelectedTool = 1;
    ClearProjectiles();

    if (gPlayKind & kPlayDaily) return InitDailySelection();
    if (gPlayKind & kPlayEditAndPlay) {
        PlaySe(0, 0);
        PlaySe(9, 0);
        gDifficulty = 1;
        if (LoadEditDungeon() == -1) return -1;
        return AdvanceMode();
    }
    if (gPlayKind & kPlayDownloaded) return InitDownloadedSelection();
    // A retry relies on the dungeon index and difficulty kept from the last round.
    if (gEditorFlags & kEditorRetry) {
        if (CallLoadStoryDungeon() == -1) return -1;
        return AdvanceMode();
    }
    return InitStorySelection(restoring);
}

int32_t RunSelectMode() {
    const int32_t keys = HandleSaveLoadKeys();
    if (keys == -1) return -1;
    // The keys were used up by a save or load, so the frame ends here; the result is non-zero if
    // the loaded flag is set.
    if (keys != 0) return int32_t(gEditorFlags & kEditorLoaded);
    for (uint8_t& c : gSelectArrowFlash)
        if (c > 0) --c;
    if (gHeldKeys & (kKeyEsc | kKeyRight)) return ReturnToTitle(2);

    gMenuGrid.Navigate();
    const int32_t panel = PickSelectPanel();
    if (panel >= 0) gSelectArrowFlash[panel] = 4;
    // kKeyLeft is the click on a panel, while the direction keys arrive through gRepeatDirs.
    const bool clicked = (gRepeatKeys & kKeyLeft) != 0;
    bool changed = false;
    // One step per frame, and back wins if both directions are pressed. The Can... tests come
    // before the index changes.
    if (((gRepeatDirs & kDir4) || (clicked && panel == 0)) && CanSelectPrevious()) {
        --gDungeonIndex;
        gSelectArrowFlash[0] = 4;
        changed = true;
    } else if (((gRepeatDirs & kDir6) || (clicked && panel == 1)) && CanSelectNext()) {
        ++gDungeonIndex;
        gSelectArrowFlash[1] = 4;
        changed = true;
    }
    // A new dungeon needs its button states before the full redraw; the partial draw below runs
    // every frame.
    if (changed) {
        UpdateDifficultyButtons();
        PlaySe(43, 0);
        DrawModeScreen(gScreenView, kModeSelect, 1);
    }
    DrawModeScreen(gScreenView, kModeSelect, 0);

    UiButton* buttons = GetButtonSet(1);
    int32_t chosen = -1;
    if (gHeldKeys & (kKeySpace | kKeyEnter)) {
        // The first press just brings up the keyboard focus, and the next one chooses.
        if (gMenuGrid.cursor == -1) {
            gMenuGrid.StartFocus();
            ResetInput();
            return 0;
        }
        const UiButton* focus = gMenuGrid.GetCurrent();
        // The distance from the start of the set is the button number, so the focus must point
        // into button set 1.
        if (focus != nullptr && focus->state != kButtonDisabled) chosen = int32_t(focus - buttons);
    }
    if (gMainWindow.fkeys == 1) return CallRunHelpMenu(0) == -1 ? -1 : 0;

    const int32_t hovered = UpdateButtonSet(gScreenView, 1);
    gHoveredButton = hovered;
    if (hovered >= 0) {
        // Keyboard focus follows the mouse, so Enter later acts on the button last hovered.
        gMenuGrid.cursor = hovered;
        if ((gHeldKeys & kKeyCtrl) && AsyncKeyWhenActive('C')) return WipeScore(hovered);
    }
    // A mouse click overrides a keyboard choice made in the same frame.
    if (gButtonPress == kButtonClicked && gButtonFocus >= 0) chosen = gButtonFocus;
    if (chosen < 0) return 0;
    ClearButtonFocus(buttons);
    if (chosen == 3) {
        DrawModeScreen(gScreenView, kModeSelect, 1);
        const DungeonProgress& p = Record(gDungeonIndex);
        // The ranking gets the sum of the three best scores; a difficulty not yet won adds 0.
        const int32_t sum = p.bestScore[0] + p.bestScore[1] + p.bestScore[2];
        return CallShowWebRanking(gPlayerId, gDungeonIndex, sum, 0) == -1 ? -1 : 0;
    }
    if (chosen <= 2) return ChooseDifficulty(chosen);
    return 0;
}

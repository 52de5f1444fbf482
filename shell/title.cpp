// Boot, title, title menu, game start and the in-game scene.
#include "shell/title.h"

#include <cstdio>
#include <cstring>

#include "dungeon/dungeon_core.h"
#include "dungeon/projectiles.h"
#include "dungeon/saved_state.h"
#include "engine/base/files.h"
#include "engine/base/input_state.h"
#include "engine/base/options.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "engine/resources.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "shell/hot_keys.h"
#include "shell/messages.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/mode_controller.h"
#include "dungeon/item_select.h"
#include "online/downloads.h"
#include "shell/programming_mode.h"
#include "shell/ranking_name.h"
#include "shell/play_time.h"
#include "shell/save_block.h"
#include "shell/save_file.h"
#include "shell/special_days.h"
#include "shell/story_scenes.h"
#include "sound/sound.h"
#include "ui/choice_menu.h"
#include "ui/frame_counters.h"
#include "ui/message_box.h"
#include "ui/panels.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

// Carries the program from boot through the title to play as a chain of scene callbacks.
// RunBootScene does its work in one call and installs RunTitleScene, which turns held keys into an
// action for gTitleInputHandler; choosing a game there installs StartGameScene, and that installs
// RunInGameScene. A result of -1 is passed up through the chain to quit. The title is drawn from
// gTitleDissolve and the work picture in gTitleImages, so LoadTitlePictures must run before
// DrawTitle.
TitleDissolve gTitleDissolve = {0, 0, 1, 0};
int32_t (*gTitleInputHandler)(int32_t action) = nullptr;

namespace {

constexpr uint32_t kProgressPrologueSeen = 0x8;
constexpr uint32_t kProgressMenuOpen = 0x40;
constexpr int32_t kTitleWork = 3;  // gTitleImages entry of the work picture

CVH& TitleWork() { return gTitleImages[kTitleWork]; }

SurfaceView ViewOf(const CVH& picture) {
    SurfaceView v;
    picture.GetView(v);
    return v;
}

// Eight rows of the editor-slot list and the pointers handed to the menu.
char gEditSlotRows[8][256];
const char* gEditSlotTexts[8];

}  // namespace

// A set bit disables an entry: 30 is binary 11110, so bits 1 to 4 stay set until the menu-open
// flag appears in gProgressFlags.
uint32_t TitleMenuMask() { return (gProgressFlags & kProgressMenuOpen) ? 0 : 30; }

// The work picture begins as a copy of picture 0, the one the dissolve starts with, so
// gTitleImages[0] must be loaded first.
int32_t LoadTitlePictures() {
    if (TitleWork().Create(960, 540) == -1) return -1;
    TitleWork().Clear();
    SurfaceView work = ViewOf(TitleWork());
    gTitleImages[0].CopyTo(work);
    return 0;
}

void DrawTitleCaption(const SurfaceView& view) { DrawTextInColor(view, 20, 520, "～ Morvane2 ～", -1, 0, 16, 0, 0); }

// Each call draws the title, but a dissolve step runs only when hold is below 1. Phases 0 to 7 set
// hold to 1, so from the start values the nine steps of a picture fall on every second call: phase
// 0 on call 1, phase 8 on call 17. The work picture keeps the partly dissolved result between
// calls.
void DrawTitle(const SurfaceView& view) {
    TitleDissolve& d = gTitleDissolve;
    if (d.hold < 1) {
        DissolveStep(ViewOf(TitleWork()), ViewOf(gTitleImages[d.picture]), d.phase);
        if (d.phase < 8) {
            ++d.phase;
            d.hold = 1;
        } else {
            d.phase = 0;
            d.picture += d.direction;
            // The index runs past an end and is put on the other picture, so the order stays 0, 1,
            // 0, 1: after 1 comes 2, which becomes 0 with direction -1, and after that 0 comes -1,
            // which becomes 1 with direction +1.
            if (d.picture >= 2) {
                d.picture = 0;
                d.direction = -1;
                d.hold = 1;
            } else if (d.picture < 0) {
                d.picture = 1;
                d.direction = 1;
                d.hold = 1;
            }
        }
    } else {
        --d.hold;
    }
    TitleWork().CopyTo(view);
    gMainSheet.DrawCellAlpha(view, ViewClip(view), 0, 0, 2, 2.0f * gBlinkCounters.alpha);
    DrawTitleCaption(view);
}

// Results of the transition and the waits are ignored because the answer is -1 in any case.
int32_t PlayQuitSequence() {
    PlayNamedSe(36);
    StopBgm();
    gScreenCopy.Clear();
    BlindsTransition(gScreenView, ViewOf(gScreenCopy), 0, 0, 0.25f, 64);
    WaitMs(200);
    StopSlot(0);
    WaitMs(100);
    return -1;
}

int32_t SelectEditSlot(int32_t* slot) {
    *slot = 0;
    PlaySe(21, 0);
    DrawCaptionBox(gScreenView, 0, -244, gMsgChooseDgFile, 0, 0x7FC2);
    const int32_t saveSlot = OptionSaveSlot(gOptions.flags);
    for (int32_t n = 1; n <= 8; ++n) {
        char name[32];
        // The option counts save slots from 0 and the file names count from 1: save slot 0 with n
        // = 3 gives dg1_03.DG.
        std::snprintf(name, sizeof name, "dg%d_%02d.DG", int(saveSlot + 1), int(n));
        char* row = gEditSlotRows[n - 1];
        const char* path = DataPath(name);
        std::memset(gTextBuffer, 0, 256);
        // A missing file, or one whose title cannot be read, is listed as new data, so all eight
        // rows are filled.
        if (CWinFile::Exists(path) && ReadDungeonTitle(path) == 0) {
            FitTextToWidth(0, 308);
            std::snprintf(row, 256, "File No.%d : %.64s", int(n), gTextBuffer);
        } else {
            std::snprintf(row, 256, "File No.%d : $2New Data$-", int(n));
        }
        gEditSlotTexts[n - 1] = row;
    }
    const int32_t r = ShowChoiceMenu(0, 20, gEditSlotTexts, 8, 0, 3, 1, 0, 0);
    if (r == -1) return -1;
    if (r >= 1 && r <= 8) {
        *slot = r;
        return 0;
    }
    PlaySe(5, 0);
    return 1;
}

int32_t RunTitleMenu() {
    BlurRect(gScreenView, ViewClip(gScreenView));
    RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[3]);
    PlaySe(6, 0);
    const int32_t item = ShowChoiceMenu(0, -25, gMsgTitleMenu, 6, 0, 3, 1, TitleMenuMask(), 0);
    if (item == -1) return -1;
    if (item == 0) {
        PlaySe(5, 0);
        return 1;
    }
    // The three low bits describe the chosen start, so those of an earlier choice are dropped
    // before the cases set theirs.
    gPlayKind &= ~0x7u;
    switch (item) {
        case 1: return 0;
        case 2: {
            int32_t slot = 0;
            const int32_t r = SelectEditSlot(&slot);
            if (r != 0) return r;
            gPlayKind |= 0x1;
            gEditSlot = uint8_t(slot);
            gDungeonIndex = 0;
            gDifficulty = 1;
            return 0;
        }
        case 3: {
            const int32_t r = RunDownloadScreen();
            if (r == -1) return -1;
            return r == 1 ? 1 : 0;
        }
        case 4:
            gPlayKind |= 0x4;
            return 0;
        case 5:
            if (RunProgrammingMode() == -1) return -1;
            ResetInput();
            StopAllSe();
            if (PumpMessages() == -1) return -1;
            PlaySe(17, 0);
            if (FadeToBlack(gScreenView, 33) == -1) return -1;
            return 1;
        default:
            return PlayQuitSequence();
    }
}

int32_t HandleTitleInput(int32_t action) {
    if (action == 0) return 0;
    ResetInput();
    if (action == 1) {
        const int32_t r = RunTitleMenu();
        if (r == -1) return -1;
        if (r == 1) return 0;
        gScreenFlags |= 1u;
        gGameMode = 1;
        PlayNamedSe(3);
        // RunTitleMenu left the screen blurred and recoloured; the title is drawn again so the
        // fade starts from it.
        DrawTitle(gScreenView);
        if (FadeToBlack(gScreenView, 50) == -1) return -1;
        SetSceneCallback(StartGameScene);
        return 0;
    }
    if (action == 3) {
        PlaySe(6, 0);
        const int32_t r = ShowMessageBox(0, gMsgConfirmQuit, kBoxOkCancel, 1, 0, 1);
        if (r == -1) return -1;
        if (r == 0) return PlayQuitSequence();
    }
    return 0;
}

int32_t RunTitleScene(int32_t) {
    UpdateBlinkCounters();
    DrawTitle(gScreenView);
    if (gHeldKeys == kKeyCtrl && AsyncKeyWhenActive('T')) ShowPlayTime();
    int32_t action = 0;
    // Compares the whole key state, so two keys held together, such as Space and Enter, match no
    // case and give action 0.
    switch (gHeldKeys) {
        case kKeyEsc: action = 3; break;
        case kKeySpace:
        case kKeyEnter:
        case kKeyLeft:
        case kKeyRight: action = 1; break;
        default: break;
    }
    int32_t (*handler)(int32_t) = gTitleInputHandler ? gTitleInputHandler : HandleTitleInput;
    return handler(action) == -1 ? -1 : 0;
}

int32_t StartGameScene(int32_t) {
    UpdatePlayTime();
    // Bits 0x1 and 0x2 skip the prologue. The fourth menu entry sets 0x4, which is not in the
    // mask, so it still gets the prologue if that has not been seen.
    if (!(gProgressFlags & kProgressPrologueSeen) && !(gPlayKind & 0x3)) {
        const int32_t r = PlayStoryScene(kStoryPrologue);
        if (r == -1) return -1;
        if (r == 1) return 0;  // refused: the refusal ending installed the boot scene
        gProgressFlags |= kProgressPrologueSeen;
        gGameMode = 1;
    }
    SetSceneCallback(RunInGameScene);
    gItemSelectResult = 0;
    return EnterPlay(0) == -1 ? -1 : 0;
}

// The hook is fetched anew each frame, so a change of hook takes effect on the next one; without a
// hook the scene just goes on.
int32_t RunInGameScene(int32_t) {
    UpdateBlinkCounters();
    const ModeFrameFn frame = GetModeFrameHook();
    if (frame && frame(0) == -1) return -1;
    return 0;
}

// The opening blocks inside this one call, and a quit met on the way returns -1 before
// RunTitleScene is installed.
int32_t RunBootScene(int32_t) {
    SetupUiResources(0);
    ResetSaveData();
    gScreenFlags &= ~0x38u;
    gEditorFlags &= ~0x141u;
    gCursorMode = 0;

    // The counter starts again from what the file holds: a stamp of 0 lets the
    // read add nothing of the time spent before this boot.
    gPlayTimeStamp = 0;
    const int32_t read = ReadSaveGame();
    if (read == -1) return -1;
    // Any other nonzero result sets up the start values again, replacing whatever the read left
    // behind.
    if (read != 0) {
        SetupUiResources(0);
        ResetSaveData();
    }
    // 0 marks a player without an id, which is why the draw starts at 1.
    if (gPlayerId == 0) {
        ReseedRandom();
        gPlayerId = uint32_t(RandomBetween(1, 65535));
    }
    if (EnterRankingName(1) == -1) return -1;
    gGameMode = 0;
    gTitleInputHandler = HandleTitleInput;
    if (LoadTitleImages() == -1) return -1;

    ResetInput();
    FillRect(gScreenView, 0, 0, 960, 540, 0);
    if (ShowFrame(1) == -1) return -1;

    ResetInput();
    PlaySe(22, 0);
    FillRect(gScreenView, 0, 0, 960, 540, 0);
    gScreenCopy.Clear();
    const SurfaceView work = ViewOf(gScreenCopy);
    gTitleDissolve = {0, 0, 1, 0};
    if (LoadTitlePictures() == -1) return -1;

    // Logo with the special days.
    const int32_t lw = gMainSheet.CellWidth(0), lh = gMainSheet.CellHeight(0);
    // Centred, then raised by 30: a logo cell of 400 by 200 lands at x 280, y 140.
    const int32_t lx = (960 - lw) / 2, ly = (540 - lh) / 2 - 30;
    gMainSheet.DrawCell(work, ViewClip(work), lx, ly, 0);
    DrawSpecialDays(work);
    if (FadeInSteps() == -1) return -1;
    gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), lx, ly, 0);
    if (ShowFrame(1) == -1) return -1;
    ResetInput();
    if (WaitMs(1000) == -1) return -1;
    if (FadeToBlack(gScreenView, 33) == -1) return -1;

    // Splash.
    PlaySe(11, 0);
    gScreenCopy.Clear();
    gMainSheet.DrawCell(work, ViewClip(work), 0, 0, 1);
    if (BlindsTransition(gScreenView, work, 0, 0, 0.25f, 50) == -1) return -1;
    ResetInput();
    if (WaitForClick(0) == -1) return -1;

    ResetInput();
    StopLastSeFile();
    PlayNamedSe(0);
    gScreenCopy.Clear();
    if (RaggedWipe() == -1) return -1;
    if (gOptions.flags & kOptionMusicOn) {
        if (PlayBgm(0) == -1) return -1;
        if (WaitMs(100) == -1) return -1;
    }

    // Title.
    gFrameCounter = 0;
    PlaySe(9, 0);
    // Drawn into gScreenCopy, which the blinds then bring to the screen; this call also takes the
    // first dissolve step.
    DrawTitle(work);
    if (BlindsTransition(gScreenView, work, 0, 0, 0.25f, 80) == -1) return -1;
    ResetInput();
    // Takes back the bit that HandleTitleInput sets when a game starts.
    gScreenFlags &= ~1u;
    SetSceneCallback(RunTitleScene);
    ClearTapEffects();
    ClearProjectiles();
    UpdateInput();
    return 0;
}

// Program entry: start-up checks, main window, game initialisation, the outer
// message loop and shutdown.
#include "engine/startup.h"

#include <cstdio>
#include <cstring>

#include "engine/base/archive.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "engine/resources.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/graphics_core.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/window.h"
#include "sound/slots.h"
#include "sound/sound.h"

// Takes the program from its first checks to its exit code. GameMain refuses or warns about the
// machine, builds the window through CreateMainWindow, starts sound and shell through InitGame,
// then stays in RunMainLoop until a Quit event supplies the exit code. gGameState goes from 0 to 1
// at the end of InitGameShell and to 2 once a frame asks to quit. Failures after the window exists
// do not return directly: they request a close and let the loop receive the Quit.
// CreateGlobalObjects and DestroyGlobalObjects bracket GameMain, and both reach objects of higher
// folders only through hooks that must be filled in beforehand.
int32_t gGameState = 0;
char gModulePath[4096 + 64];
const char* const kMainWindowTitle = "Morvane2";

GlobalObjectHooks gGlobalObjectHooks[kGlobalObjectCount] = {};
SceneFn gBootSceneHook = nullptr;
int (*gSystemSettingsHook)(int launcher) = nullptr;
void (*gTrigTablesHook)() = nullptr;

namespace {

// The single-instance guard: held for the whole run, released by the shutdown.
struct SingleInstanceGuard {
    int opened = 0;
    int created = 0;
    void Release() {
        // Clearing the flag makes a second Release do nothing, and a guard that never took the
        // lock does not release one.
        if (created) PlatInstanceLockRelease();
        created = 0;
    }
};
SingleInstanceGuard gSingleInstance;

const char* const kLowDiskText =
    "ハードディスクの容量が足りません！\n又はＣＤから起動している為、セーブを行えません！\n\n[ now free space = %dMB ]";
const char* const kProgramFilesText =
    "＜警告＞\nProgram Files内にインストールされている為、ゲームが正常に動作しない可能性があります。\n"
    "ゲームが動作しない場合は、別のフォルダへインストールしてみてください。\n\n"
    "※又は、管理者権限で起動することで、正常に動作させることができます。";
const char* const kMissingDataText =
    "ゲームデータが見つかりません！\nこのゲームの元があるフォルダへコピーしてから、実行してください";
const char* const k256ColorsText =
    "This game cannot be run in 256 colors mode.\nこのゲームは、画面が256色モードでは動作しません。";
const char* const kSmallScreenText =
    "Your screen is too small.\nWe suggest that you increase the size or resolution.\n"
    "For tablets please try in landscape orientation.\n\n"
    "画面のサイズが足りません！ 画面サイズを広げてから起動することをオススメします。\n"
    "（タブレットの場合は、画面を横長にしてから起動してください）";
const char* const kNoMemoryText =
    "Not enough memory. \n Continuing the game could be dangerous. \n The program is forced to terminate.\n"
    "メモリが確保できませんでした。\nこれ以上ゲームを続けるのは危険ですので\n強制的に終了します。";
const char* const kNoWindowText =
    "The window could not be produced \n or the data file version is different.\n"
    "ウインドウを作成できませんでした。\n又はデータファイルのバージョンが違います。";

enum : uint32_t { kIconNone = 0, kIconError = 0x20, kIconExclamation = 0x80 };

int StartBox(uint32_t icon, const char* text) { return AskBox(icon, text, kMainWindowTitle); }

WindowClass gWindowClass;

// Installed as gButtonHoverHook by InitGameShell; the sound is the same for each button, so both
// arguments go unused.
void PlayHoverSe(UiButton*, int32_t) { PlaySe(24, 0); }

}  // namespace

// Builds the frame buffer, then the base resources, then the window, and stops with -1 at the
// first failure. GameMain shows one box for all three cases, choosing its text by gErrorFlags.
int CreateMainWindow() {
    CWindMain& w = gMainWindow;
    if (w.frame.Create(960, 540) < 0) return -1;
    w.frame.Clear();
    // The transitions draw through this shared view, so it can be taken only once the frame has
    // been created.
    w.frame.GetView(gScreenView);
    gScreenView.stride = 0;
    if (LoadBaseResources() != 0) return -1;
    // Centres the 960 x 540 window: on a 1920 x 1080 screen x is 960 - 480 = 480 and y is 540 -
    // 270 = 270, then 262 after the shift below.
    int32_t x = ScreenWidth() / 2 - 480;
    int32_t y = ScreenHeight() / 2 - 270;
    // The shift up by 8 is made only where it cannot push the top edge off the screen: y = 8
    // becomes 0, while y = 5 stays 5.
    if (y >= 8) y -= 8;
    if (w.CreateMain(gWindowClass, kMainWindowTitle, x, y, 960, 540, 0) != 0) return -1;
    gMainWnd = 1;
    return 0;
}

// Needs the main window, which StartSound is given. If the glyph widths fail, it returns with
// gGameState still 0 and no scene set; sound has been started by then and is released in
// DestroyGlobalObjects.
int InitGame() {
    gFrameCounter = 0;
    FlushAsyncKeys();
    ReseedRandom();
    gPlayTimeStamp = GetTimeMs();
    StartSound(&gMainWindow);
    InitBgm();
    if (BuildGlyphWidths() == -1) return -1;
    gGameState = 0;
    InitGameShell();
    return 0;
}

int InitGameShell() {
    // The field clip leaves 32 pixels free on both sides of the 960-pixel frame (32 + 896 = 928)
    // and reaches its bottom edge (60 + 480 = 540).
    gFieldClip.x = 32;
    gFieldClip.y = 60;
    gFieldClip.width = 896;
    gFieldClip.height = 480;
    // FadeInSteps and FadeToBlack read these tables, so they have to be built before the first
    // scene runs.
    BuildFadeTables();
    if (gTrigTablesHook) gTrigTablesHook();
    BuildBlendTable(&gTintRed, 246, 32, 18, 0.4f);
    BuildBlendTable(&gTintBlue, 32, 48, 255, 0.4f);
    ResetInput();
    FrameDue();
    gTickCounter = 0;
    gButtonHoverHook = PlayHoverSe;
    ResetInput();
    gGameState = 1;
    // The hook's value is read here once, so installing a boot scene after this point has no
    // effect.
    SetSceneCallback(gBootSceneHook);
    return 0;
}

// The outer message loop; returns the quit message's exit code.
static int RunMainLoop() {
    for (;;) {
        PlatEvent ev;
        // Empties the whole event queue before each frame. A Quit returns at once, and events
        // behind it are left unhandled.
        while (PlatPeekEvent(&ev, true)) {
            if (ev.msg == PlatMsg::Quit) return ev.a;
            DispatchWindowMessage(ev);
        }
        const CWindMain& w = gMainWindow;
        // No game frame runs while the window is minimised or inactive. The short sleep keeps the
        // loop from spinning if the wait returns immediately.
        if ((w.state & CWindMain::kStateMinimized) || !(w.state & CWindMain::kStateActive)) {
            PlatWaitEvent();
            SleepMs(1);
            continue;
        }
        if (DispatchGameState() == 0) continue;

        // The quit request: stop the sound, leave full screen, close the window.
        gGameState = 2;
        StopSlot(0);
        StopBgm();
        // Looks at the next event without removing it, so anything other than a Quit stays queued
        // for the drain at the top of the loop. A Quit already waiting is taken here, and the
        // memory box and close request are skipped.
        if (PlatPeekEvent(&ev, false) && ev.msg == PlatMsg::Quit) {
            PlatPeekEvent(&ev, true);
            return ev.a;
        }
        if (gErrorFlags & 1) StartBox(kIconError, kNoMemoryText);
        SetDisplayMode(false, 0);
        // This only asks for the close; the loop keeps running until the resulting Quit is read.
        gMainWindow.RequestClose();
    }
}

int GameMain() {
    gGameState = 0;
    gBoxCaption = "Box";
    gMainWindow.state = 0;

    // Three outcomes: 0 ends the program, a positive value means the lock is held and must be
    // released, and a negative one lets the game run without a lock, leaving created at 0.
    int lock = PlatInstanceLockAcquire("dUDUMorvane_02");
    if (lock == 0) return 0;  // another copy runs: leave silently
    gSingleInstance.created = lock > 0 ? 1 : 0;

    uint32_t freeMb = GetFreeDiskMb();
    // Only a warning: 19 MB shows the box and 20 MB does not, and the start goes on either way.
    if (freeMb < 20) {
        snprintf(gTextBuffer, sizeof gTextBuffer, kLowDiskText, int(freeMb));
        StartBox(kIconExclamation, gTextBuffer);
    }

    gMouseSwapped = 0;
    // The setting is read by changing it: the call switches to unswapped and reports whether the
    // buttons were swapped before. If they were, the second call restores the user's setting.
    if (PlatSwapMouseButtons(false)) {
        gMouseSwapped = 1;
        PlatSwapMouseButtons(true);
    }

    // On failure the path is made empty, so the two steps below work on a terminated string. The
    // file name must be stripped before the copy, because gExeDir is to hold the folder alone.
    if (PlatProgramPath(gModulePath, sizeof gModulePath) < 0) gModulePath[0] = 0;
    StripFileName(gModulePath);
    CopyString(gExeDir, gModulePath);

    // A folder under "Program Files" (after a drive prefix such as "C:\").
    if (strlen(gExeDir) >= 16 && strncmp(gExeDir + 3, "Program Files", 13) == 0)
        StartBox(kIconNone, kProgramFilesText);

    if (!CWinFile::Exists(DataPath("dataf.le7"))) {
        StartBox(kIconNone, kMissingDataText);
        return 0;
    }
    if (DisplayBitsPerPixel() == 8) {
        StartBox(kIconNone, k256ColorsText);
        return 0;
    }
    // Unlike the two checks above, this one lets the start continue, and it looks at the width
    // only.
    if (ScreenWidth() < 960) StartBox(kIconNone, kSmallScreenText);

    gWindowClass.hasProcedure = false;
    gWindowClass.icon = 110;
    gWindowClass.name = kMainWindowTitle;
    gBoxCaption = kMainWindowTitle;

    if (CreateMainWindow() != 0) {
        // Bit 0 of gErrorFlags selects the out-of-memory text; other failures share the window or
        // data version text.
        StartBox(kIconError, (gErrorFlags & 1) ? kNoMemoryText : kNoWindowText);
        return 0;
    }

    InitTouch();
    DisableIme();

    // A -1 here means the program must already quit, so InitGame is skipped. Both branches fall
    // through to RunMainLoop instead of returning, since that is where the close is carried out.
    if (PumpMessages() == -1) {
        gMainWindow.RequestClose();
    } else if (InitGame() != 0) {
        if (gErrorFlags & 1) StartBox(kIconError, kNoMemoryText);
        gMainWindow.RequestClose();
    }

    if (gSystemSettingsHook && gSystemSettingsHook(1) == -1) gMainWindow.RequestClose();

    int code = RunMainLoop();
    // RunMainLoop can return on a Quit without having left full screen, so the display mode is put
    // back here as well.
    SetDisplayMode(false, 0);
    return code;
}

namespace {

void CreateAbove(GlobalObject object) {
    if (gGlobalObjectHooks[object].create) gGlobalObjectHooks[object].create();
}

void DestroyAbove(GlobalObject object) {
    if (gGlobalObjectHooks[object].destroy) gGlobalObjectHooks[object].destroy();
}

}  // namespace

// The hooks must be installed before this call: an empty slot is passed over silently and its
// object is never built.
void CreateGlobalObjects() {
    CreateAbove(kGlobalScriptGraphics);
    CreateAbove(kGlobalGameEngine);
    SeedRandomFromClock();  // kGlobalRandom
    // The sheets, title pictures, sprite fonts, backdrop and bitmap fonts start empty.
    InitMainWindowObject();
    CreateAbove(kGlobalNetConnection);
    CreateAbove(kGlobalServerDayTime);
    // The archive starts closed, the wave slots empty.
    InitSoundSettings();
    // The single-instance guard holds nothing until the entry takes it; the
    // shared work objects, work pictures, menu grid and wipe buffer start empty.
    CreateAbove(kGlobalSharedWork);
    CreateAbove(kGlobalMenuGrid);
}

void DestroyGlobalObjects() {
    ReleaseWipeBuffer();
    DestroyAbove(kGlobalMenuGrid);
    gScreenCopy.Free();  // kGlobalWorkPictures, built in the other order
    gBgImage.Free();
    DestroyAbove(kGlobalSharedWork);
    // The lock is held past the end of GameMain up to this point, so a second copy is refused
    // until the work objects above are gone.
    gSingleInstance.Release();
    ReleaseAllSound();  // kGlobalSoundSettings: slot memory, every voice and the device
    for (int i = kSoundSlotCount - 1; i >= 0; --i) gWaveSlots[i].Clear();
    CloseDataArchive();
    DestroyAbove(kGlobalServerDayTime);
    DestroyAbove(kGlobalNetConnection);
    ReleaseMainWindowObject();
    for (int i = 1; i >= 0; --i) gFonts[i].glyphs.Release();
    gMainVha.Release();
    gNumberFont.Release();
    for (int i = kAlphaFontCount - 1; i >= 0; --i) gAlphaFonts[i].Release();
    gKanaFont.Release();
    for (int i = 7; i >= 0; --i) gTitleImages[i].Free();
    CV12HF* const sheets[] = {&gEffectSheet, &gKesSheet, &gChrSheet,    &gTrapSheet,
                              &gDungeonSheet, &gMainSheet, &gMesBoxSheet, &gCursorSheet};
    // The array is walked from front to back, so its order is the release order; a new sheet has
    // to be added to it to be released.
    for (CV12HF* sheet : sheets) sheet->Release();
    // The generator needs no teardown.
    DestroyAbove(kGlobalGameEngine);
    DestroyAbove(kGlobalScriptGraphics);
}

// This also empties the hooks, so they must be installed again before another CreateGlobalObjects
// or GameMain. The guard is overwritten without calling Release, so a held lock has to be released
// first.
void ResetStartupState() {
    gGameState = 0;
    ClearBytes(gModulePath, sizeof gModulePath);
    gSingleInstance = SingleInstanceGuard();
    gWindowClass = WindowClass();
    for (GlobalObjectHooks& h : gGlobalObjectHooks) h = GlobalObjectHooks();
    gBootSceneHook = nullptr;
    gSystemSettingsHook = nullptr;
    gTrigTablesHook = nullptr;
}

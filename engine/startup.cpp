// Program entry: start-up checks, main window, game initialisation, the outer
// message loop and shutdown.
#include "engine/startup.h"

#include <cstdio>
#include <cstring>

#include "dungeon/dungeon_core.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/global_order.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/resources.h"
#include "graphics/graphics_core.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "ui/button.h"

int32_t gGameState = 0;
char gModulePath[4096 + 64];
const char* const kMainWindowTitle = "Morvane2";

namespace {

// The single-instance guard: held for the whole run, released at exit.
struct SingleInstanceGuard {
    int opened = 0;
    int created = 0;
    ~SingleInstanceGuard() { Release(); }
    void Release() {
        if (created) PlatInstanceLockRelease();
        created = 0;
    }
};
SingleInstanceGuard gSingleInstance MORVANE_GLOBAL(kGlobalInstanceGuard);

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

void PlayHoverSe(UiButton*, int32_t) { PlaySe(24, 0); }

}  // namespace

int CreateMainWindow() {
    CWindMain& w = gMainWindow;
    if (w.frame.Create(960, 540) < 0) return -1;
    w.frame.Clear();
    w.frame.GetView(gScreenView);
    gScreenView.stride = 0;
    if (LoadBaseResources() != 0) return -1;
    int32_t x = ScreenWidth() / 2 - 480;
    int32_t y = ScreenHeight() / 2 - 270;
    if (y >= 8) y -= 8;
    if (w.CreateMain(gWindowClass, kMainWindowTitle, x, y, 960, 540, 0) != 0) return -1;
    gMainWnd = 1;
    return 0;
}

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
    gFieldClip.x = 32;
    gFieldClip.y = 60;
    gFieldClip.width = 896;
    gFieldClip.height = 480;
    BuildFadeTables();
    BuildTrigTables();
    BuildBlendTable(&gTintRed, 246, 32, 18, 0.4f);
    BuildBlendTable(&gTintBlue, 32, 48, 255, 0.4f);
    ResetInput();
    FrameDue();
    gTickCounter = 0;
    gButtonHoverHook = PlayHoverSe;
    ResetInput();
    gGameState = 1;
    SetSceneCallback(RunBootScene);
    return 0;
}

// The outer message loop; returns the quit message's exit code.
static int RunMainLoop() {
    for (;;) {
        PlatEvent ev;
        while (PlatPeekEvent(&ev, true)) {
            if (ev.msg == PlatMsg::Quit) return ev.a;
            DispatchWindowMessage(ev);
        }
        const CWindMain& w = gMainWindow;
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
        if (PlatPeekEvent(&ev, false) && ev.msg == PlatMsg::Quit) {
            PlatPeekEvent(&ev, true);
            return ev.a;
        }
        if (gErrorFlags & 1) StartBox(kIconError, kNoMemoryText);
        SetDisplayMode(false, 0);
        gMainWindow.RequestClose();
    }
}

int GameMain() {
    gGameState = 0;
    gBoxCaption = "Box";
    gMainWindow.state = 0;

    int lock = PlatInstanceLockAcquire("dUDUMorvane_02");
    if (lock == 0) return 0;  // another copy runs: leave silently
    gSingleInstance.created = lock > 0 ? 1 : 0;

    uint32_t freeMb = GetFreeDiskMb();
    if (freeMb < 20) {
        snprintf(gTextBuffer, sizeof gTextBuffer, kLowDiskText, int(freeMb));
        StartBox(kIconExclamation, gTextBuffer);
    }

    gMouseSwapped = 0;
    if (PlatSwapMouseButtons(false)) {
        gMouseSwapped = 1;
        PlatSwapMouseButtons(true);
    }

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
    if (ScreenWidth() < 960) StartBox(kIconNone, kSmallScreenText);

    gWindowClass.hasProcedure = false;
    gWindowClass.icon = 110;
    gWindowClass.name = kMainWindowTitle;
    gBoxCaption = kMainWindowTitle;

    if (CreateMainWindow() != 0) {
        StartBox(kIconError, (gErrorFlags & 1) ? kNoMemoryText : kNoWindowText);
        return 0;
    }

    InitTouch();
    DisableIme();

    if (PumpMessages() == -1) {
        gMainWindow.RequestClose();
    } else if (InitGame() != 0) {
        if (gErrorFlags & 1) StartBox(kIconError, kNoMemoryText);
        gMainWindow.RequestClose();
    }

    if (RunSystemSettings(1) == -1) gMainWindow.RequestClose();

    int code = RunMainLoop();
    SetDisplayMode(false, 0);
    return code;
}

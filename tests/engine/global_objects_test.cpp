// The program's global objects: built by the entry before GameMain, torn
// down after it, and the whole game state put back to its start.
#include <gtest/gtest.h>

#include <cstring>

#include "dungeon/battle_hooks.h"
#include "dungeon/game_script.h"
#include "dungeon/play_globals.h"
#include "engine/base/archive.h"
#include "engine/base/input_state.h"
#include "engine/base/memory.h"
#include "engine/base/options.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/base/ui_state.h"
#include "engine/base/window_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "engine/startup.h"
#include "graphics/cursor.h"
#include "graphics/graphics_core.h"
#include "graphics/picture.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "script/host_commands.h"
#include "shell/game_state.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "tests/support/program_folder.h"
#include "ui/button.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"

namespace {

using testing_support::ProgramFolder;

int32_t QuitScene(int32_t) { return -1; }
// The shell's launcher answered at once: the run is about the entry's objects.
int StandInLauncher(int) { return 0; }

// A whole start on a machine with a joystick, ended by a scene that quits.
void StartAndQuit(const ProgramFolder& folder) {
    headless::Machine m;
    m.programPath = folder.ProgramPath();
    m.joysticks = 1;
    folder.WriteDataArchive();
    headless::Reset(m);
    ResetGameState();
    gSystemSettingsHook = StandInLauncher;
    ResetFrameClock();
    headless::OnPresent([](int) { SetSceneCallback(QuitScene); });
    ASSERT_EQ(GameMain(), 0);
}

TEST(GlobalObjects, TheTeardownReleasesWhatTheRunStillHolds) {
    ProgramFolder folder;
    StartAndQuit(folder);
    // The entry has returned: the window is gone, the rest is still held.
    ASSERT_FALSE(headless::Window().exists);
    ASSERT_TRUE(headless::InstanceLockHeld());
    ASSERT_TRUE(PlatAudioIsOpen());
    ASSERT_EQ(headless::JoystickCaptured(), 0);
    ASSERT_NE(gMainWindow.frame.pixels, nullptr);
    ASSERT_EQ(OpenDataArchive(kDataArchive, true), 0);

    DestroyGlobalObjects();
    EXPECT_FALSE(headless::InstanceLockHeld());
    EXPECT_FALSE(PlatAudioIsOpen());
    EXPECT_EQ(headless::JoystickCaptured(), -1);
    EXPECT_EQ(gMainWindow.frame.pixels, nullptr);
    EXPECT_FALSE(gArchive.IsOpen());
    EXPECT_EQ(gArchiveName, nullptr);
}

TEST(GlobalObjects, TheBuildReadsTheScreenSeedsTheGeneratorAndConnectsThePump) {
    headless::Machine m;
    m.screenWidth = 1280;
    m.screenHeight = 720;
    headless::Reset(m, 5000);
    ResetGameState();
    EXPECT_EQ(gMainWindow.screenWidth, 1280u);
    EXPECT_EQ(gMainWindow.screenHeight, 720u);
    EXPECT_EQ(RandomState(), uint32_t(PlatCalendarTime()));
    EXPECT_EQ(gLoadVolume, 100u);
    EXPECT_EQ(gSoundFlags, 0);
    EXPECT_STREQ(gGameEngine.caption, "MQ Language");
    // The pump hands messages to the main window.
    headless::KeyDown(kVkShift);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(gMainWindow.sysKeys, kKeyShift);
}

TEST(GlobalObjects, ResetGameStateReturnsEveryFolderToItsStart) {
    // Leftovers of a run in every folder.
    gHeldKeys = kKeyEnter;
    gErrorFlags = 1;
    gMainWnd = 1;
    gOptions.flags = kOptionMusicOn;
    gHoveredButton = 4;
    gButtonHoverHook = IgnoreButtonHover;
    gScreenFlags = 1;
    gCursorMode = 2;
    gFieldClip.x = 7;
    ASSERT_EQ(gTitleImages[0].Create(960, 540), 0);
    gBgmVolume = 40;
    gLoadVolume = 30;
    gFramePeriod = 100;
    gGameState = 2;
    gFrameCounter = 99;
    SetSceneCallback(QuitScene);
    gEditorFlags = kEditorBattle;
    gPlayKind = 1;
    gRangeStartCell = 12;
    gButtonFocus = 3;
    gRepeatCombo = 5;
    ASSERT_EQ(gMenuGrid.Allocate(2, 2), 0);
    gScriptGraphics.magnification = 3;
    gGhost = 500;
    gGameMode = 1;
    SetMessageLanguage(0);

    ResetGameState();
    EXPECT_EQ(gHeldKeys, 0);
    EXPECT_EQ(gErrorFlags, 0);
    EXPECT_EQ(gMainWnd, 0);
    EXPECT_EQ(gOptions.flags, 0u);
    EXPECT_EQ(gHoveredButton, -1);
    EXPECT_EQ(gButtonHoverHook, nullptr);
    EXPECT_EQ(gScreenFlags, 0u);
    EXPECT_EQ(gCursorMode, 0);
    EXPECT_EQ(gFieldClip.x, 0);
    EXPECT_EQ(gTitleImages[0].pixels, nullptr);
    EXPECT_EQ(gBgmVolume, 100u);
    EXPECT_EQ(gLoadVolume, 100u);
    EXPECT_EQ(gFramePeriod, 5000);
    EXPECT_EQ(gGameState, 0);
    EXPECT_EQ(gFrameCounter, 0u);
    EXPECT_EQ(CallSceneCallback(), 0);  // no scene
    EXPECT_EQ(gEditorFlags, 0u);
    EXPECT_EQ(gPlayKind, 0u);
    EXPECT_EQ(gRangeStartCell, -1);
    EXPECT_EQ(gButtonFocus, -1);
    EXPECT_EQ(gRepeatCombo, 0);
    EXPECT_EQ(gMenuGrid.items, nullptr);
    EXPECT_EQ(gScriptGraphics.magnification, 1);
    EXPECT_EQ(gGhost, 0);
    EXPECT_EQ(gGameMode, 3);
    EXPECT_STREQ(gMsgConfirmQuit, "MorvaneⅡを終了します！\nよろしいですか？");
    // The hooks by which lower folders call up are filled in again.
    EXPECT_EQ(gAutoRepeatHook, &CheckAutoRepeat);
    EXPECT_EQ(gBootSceneHook, &RunBootScene);
    EXPECT_EQ(gGlobalHotKeysHook, &HandleGlobalHotKeys);
}

}  // namespace

// The in-game scene's controller: the three modes of dungeon play (1 dungeon
// selection, 2 build phase, 3 battle), entering play, the per-frame dispatch,
// the music of each mode, redrawing a mode's screen, the automatic save, the
// game menu, the return to the title and the Ctrl+S / Ctrl+L keys.
#pragma once

#include <cstdint>

#include "engine/base/options.h"

struct SurfaceView;

// GameMode (gGameMode, in the save block).
enum : uint8_t {
    kModeTitle = 0,   // DrawModeScreen only: the title backdrop
    kModeSelect = 1,
    kModeBuild = 2,
    kModeBattle = 3,
};

// Bits of gEditorFlags owned by the controller and the modes.
enum : uint32_t {
    kEditorLoaded = 0x1,       // set after a load from the keys
    kEditorRetry = 0x100,      // a battle was started from the build phase
};

// Bits of gProgressFlags.
enum : uint32_t { kProgressSavedInPlay = 0x2 };
// kOptionAutoSave, the option bit of saving automatically, is in engine/base/options.h.

using ModeFrameFn = int32_t (*)(int32_t);

extern uint8_t gSaveLoadResult;  // 1 after a load by the keys (3 while resuming), else 0

// gModeFrameHook: the frame function of the in-game scene, kept as the first
// field of gPlayStateBlock (so clearing the block clears it).
ModeFrameFn GetModeFrameHook();
void SetModeFrameHook(ModeFrameFn fn);

int IsStoryPlay();
int32_t ModeBgmTrack(int32_t mode);

int32_t EnterPlay(int32_t resume);
int32_t InitGameMode(int32_t mode, int32_t restoring);
int32_t RunGameModeFrame(int32_t unused = 0);
int32_t AdvanceMode();
void DrawModeScreen(const SurfaceView& surface, int32_t mode, int32_t full);
int32_t AutoSave(int32_t forced);
int32_t RunGameMenu();
int32_t ReturnToTitle(int32_t n);
int32_t HandleSaveLoadKeys();
int32_t SaveGameWithConfirm();
// 1 loaded, 0 not loaded (cancelled, or the file was missing or refused: then
// "Load failed." shows and the game in progress goes on unchanged), -1 quit.
int32_t LoadGameWithConfirm();
int32_t OpenSystemSettings();

// A quiet save of the player's dungeon that failed: the notice shows at the
// start of the next frame of play (or before the title is entered).
extern bool gSaveNoticePending;
void NoteQuietSaveFailed();
bool IsSaveNoticePending();
int32_t ShowPendingSaveNotice();

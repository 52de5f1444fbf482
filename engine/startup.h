// Program entry, start-up checks, game initialisation and shutdown, and the
// building and tearing down of the program's global objects.
#pragma once

#include <cstdint>

#include "engine/base/global_order.h"
#include "engine/main_loop.h"

extern int32_t gGameState;    // 0 before start, 1 running, 2 ending
extern char gModulePath[];    // the program's file name, then its folder
extern const char* const kMainWindowTitle;  // "Morvane2"

// The entry: start-up checks, window, initialisation, main loop, shutdown.
// Returns the exit code.
int GameMain();
int InitGame();
int InitGameShell();
int CreateMainWindow();

// The program's global objects in the order of engine/base/global_order.h:
// Create builds each (seeds the generator, reads the screen size for the main
// window object, sets the sound settings ...), Destroy tears them down in the
// reverse order (per-screen objects, the single-instance guard, the sound
// slots and device, the archive, the main window's joystick and frame buffer,
// the pictures, sheets and fonts). The program entry calls Create before
// GameMain and Destroy after it; nothing of this runs in a constructor or a
// destructor.
void CreateGlobalObjects();
void DestroyGlobalObjects();
// The start values of this Part's globals and hooks (the state resets use it).
void ResetStartupState();

// The objects of the folders above the engine are built and torn down through
// these hooks, which those folders fill in (InstallGameHooks); an empty one
// does nothing.
struct GlobalObjectHooks {
    void (*create)();
    void (*destroy)();
};
extern GlobalObjectHooks gGlobalObjectHooks[kGlobalObjectCount];

// What the start-up runs above the engine, filled in by the folders that hold
// it (InstallGameHooks); an empty one does nothing and gives 0.
extern SceneFn gBootSceneHook;                    // the first scene (the shell's RunBootScene)
extern int (*gSystemSettingsHook)(int launcher);  // the shell's RunSystemSettings
extern void (*gTrigTablesHook)();                 // dungeon play's BuildTrigTables

// Fills in every hook by which a lower folder calls a higher one; defined by
// the game shell, which lies above them all. The program entry calls it first.
void InstallGameHooks();

// Program entry, start-up checks, game initialisation and shutdown.
#pragma once

#include <cstdint>

extern int32_t gGameState;    // 0 before start, 1 running, 2 ending
extern char gModulePath[];    // the program's file name, then its folder
extern const char* const kMainWindowTitle;  // "Morvane2"

// The entry: start-up checks, window, initialisation, main loop, shutdown.
// Returns the exit code.
int GameMain();
int InitGame();
int InitGameShell();
int CreateMainWindow();

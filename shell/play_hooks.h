// Fills the hooks by which dungeon play opens the game shell's screens.
#pragma once

#include <cstdint>

void InstallShellPlayHooks();
// Asked before each change of the in-game mode: 0 go on (always).
int32_t CheckModeAdvance();

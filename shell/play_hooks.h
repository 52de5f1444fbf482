// Fills the hooks by which dungeon play opens the game shell's screens.
#pragma once

#include <cstdint>

void InstallShellPlayHooks();
// Asked before each change of the in-game mode: 0 go on (always).
int32_t CheckModeAdvance();
// The program editor of an invader of that kind on its program slot, as
// dungeon play opens it: 1 saved, 0 cancelled.
int32_t EditInvaderScript(char* text, int32_t capacity, int32_t kind);

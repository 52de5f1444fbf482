// Screens of the in-game modes that the battle rules open.
#pragma once

#include <cstdint>

struct SurfaceView;

// Draws the screen of a mode (3 = the battle); full non-zero redraws the background too.
void DrawModeScreen(const SurfaceView& surface, int32_t mode, int32_t full);
// The defeat banner after a lost battle: 0, or -1 to quit.
int ShowBattleOver();

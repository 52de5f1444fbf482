// Game shell entry points used by the engine core. The options in use are in
// engine/base/options.h, the play state in engine/play_state.h.
#pragma once

#include <cstdint>

#include "engine/base/options.h"
#include "engine/play_state.h"

int RunBootScene(int arg);            // the first scene (SceneFn)
int RunSystemSettings(int launcher);  // the System Settings screen; 1 = launcher at start-up
int HandleGlobalHotKeys();

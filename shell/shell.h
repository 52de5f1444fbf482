// Game shell entry points used by the engine core.
#pragma once

#include <cstdint>

int RunBootScene(int arg);            // the first scene (SceneFn)
int RunSystemSettings(int launcher);  // the System Settings screen; 1 = launcher at start-up
int HandleGlobalHotKeys();
extern uint32_t gPlayTimeStamp;       // millisecond clock the play time counts from; 0 = not started

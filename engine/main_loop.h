// The frame clock, the main loop's frame step and the modal frame loops.
// Every loop returns -1 as soon as the program must quit; callers pass it on.
#pragma once

#include <cstdint>

using SceneFn = int32_t (*)(int32_t);          // -1 ends the program
using FrameCallback = int32_t (*)(int32_t);    // frame index -> 0 go on, else end the loop with it

extern uint16_t gFramePeriod;  // units of 10 us; 5000 = 50 ms
extern uint32_t gTickCounter;
extern uint32_t gFrameCounter;
extern uint32_t gFps;

SceneFn SetSceneCallback(SceneFn fn);
int32_t CallSceneCallback();
int FrameDue();
int RunFrame();
int DispatchGameState();
int ShowFrame(int pump);
int EndFrame();
int32_t RunFrameLoop(int32_t periodMs, FrameCallback callback, int32_t keepInput);
int32_t RunFrames(FrameCallback callback, int32_t count);
int WaitMs(uint32_t ms);
void CountFps();
// Forgets the frame clock (tests start each run from a fresh clock).
void ResetFrameClock();
// The start values of the frame clock, the counters and the scene callback.
void ResetMainLoopState();

// The global hot keys: the game shell fills the hook in (InstallGameHooks).
// The main loop runs them after each frame, the modal widgets in their frames.
extern int (*gGlobalHotKeysHook)();
// The hook's result, 0 without one.
int RunGlobalHotKeys();

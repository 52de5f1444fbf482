// Input handling: the main window's raw words turned into the input words
// (engine/base/input_state.h) once per frame.
#pragma once

#include <cstdint>

#include "engine/base/input_state.h"

uint16_t DirectionKeyBit(int vk);
uint16_t SystemKeyBit(int vk);
uint16_t FunctionKeyBit(int vk);

// The UI toolkit's auto-repeat gate (CheckAutoRepeat: 0 pass, 1 hold back),
// filled in by the toolkit (InstallGameHooks); without it held input passes
// every frame.
extern int (*gAutoRepeatHook)(uint16_t combination, uint16_t buttons);

void UpdateInput();
void ResetInput();
int32_t AsyncKeyWhenActive(int vk);

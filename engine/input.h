// Input handling: the main window's raw words turned into the input words
// (engine/base/input_state.h) once per frame.
#pragma once

#include <cstdint>

#include "engine/base/input_state.h"

uint16_t DirectionKeyBit(int vk);
uint16_t SystemKeyBit(int vk);
uint16_t FunctionKeyBit(int vk);

void UpdateInput();
void ResetInput();
int32_t AsyncKeyWhenActive(int vk);

// Sound: the calls the rest of the game makes (music, effects, voices, slots).
#pragma once

#include <cstdint>

int StartSound(void* window);   // opens the device
int InitBgm();                  // 0
void StopSlot(int slot);
int PlayBgm(int index);        // -1 or less stops the music; -1 when the program must quit
int StopBgm();                  // -1 when the program must quit, else 0
int PlaySe(int slot, int loop); // plays a loaded slot once (0) or looped
void ReleaseAllSound();

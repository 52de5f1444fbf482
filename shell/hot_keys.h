// The keys that work on every screen: Ctrl+V the version box, Ctrl+T the play
// time, F8 a screenshot "scr_shot.bmp" in the program's folder.
#pragma once

#include <cstddef>
#include <cstdint>

// "1.21F".
const char* GetVersionString();
// The maker's line of the version box and the System Settings page, a setting
// of the build ("Presented by Quenlow" unless the build names another).
extern const char* gPresentedBy;

// "PlayTime = h:mm:ss" for a number of seconds.
void FormatPlayTime(uint32_t seconds, char* out, size_t size);
// Updates the play time and shows it in a box.
void ShowPlayTime();

// Runs once per frame; 0 always.
int HandleGlobalHotKeys();

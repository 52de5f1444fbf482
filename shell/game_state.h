// The whole game's state back to its start.
#pragma once

// Tears the global objects down, returns the globals of every folder to their
// start values, bottom folder first, fills the hooks in and builds the global
// objects again: the state the program entry gives GameMain. Every test
// starts from it.
void ResetGameState();

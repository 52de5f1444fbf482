// Back to the start values of everything in ui/.
#pragma once

// Button focus and press, the button sets, the boxes' and menus' records, the
// auto-repeat gate, the menu grid, the shared work objects and the waits as
// the program starts.
void ResetUiState();

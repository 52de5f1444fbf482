// Back to the start values of everything in shell/.
#pragma once

// Every message slot at its Japanese text.
void ResetShellState();

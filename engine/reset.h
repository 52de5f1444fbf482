// Back to the start values of everything in engine/ above engine/base/.
#pragma once

// The start-up's globals and hooks, the main loop's clock, counters and scene,
// the main window object and display mode, the input hook, the wipe buffer and
// the play state.
void ResetEngineState();

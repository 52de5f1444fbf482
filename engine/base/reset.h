// Back to the start values of everything in engine/base/.
#pragma once

// The archive closed, the paths, input words, touch state, text buffers,
// boxes, options, UI state and hooks as the program starts, the generator's
// state 1 and no error bits.
void ResetEngineBaseState();

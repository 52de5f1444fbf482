// Back to the start values of everything in script/.
#pragma once

// The G command's settings, the argument buffers, the calculator's tokens and
// seed flag, and the captions as the program starts.
void ResetScriptState();

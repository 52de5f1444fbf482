// The Kestrel programming mode of the title menu.
#pragma once

#include <cstdint>

// Opens "Kestrel.txt" (beside the program) in the script editor, saves it and
// runs it in a fresh engine. 0 back to the title menu, -1 the program must quit.
int32_t RunProgrammingMode();
// Back to the start of the program: the introduction is shown again.
void ResetProgrammingMode();

// Start values of shell/.
#include "shell/reset.h"

#include <cstring>

#include "shell/messages.h"
#include "shell/programming_mode.h"
#include "shell/save_block.h"
#include "shell/save_file.h"

// Clears the block without scattering it, so the globals of the lower folders keep their values
// here.
void ResetShellState() {
    SetMessageLanguage(1);
    memset(&gSaveBlock, 0, sizeof gSaveBlock);
    ForgetPlayTimeSlot();
    ResetProgrammingMode();
}

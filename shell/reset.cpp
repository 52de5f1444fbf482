// Start values of shell/.
#include "shell/reset.h"

#include "shell/messages.h"

void ResetShellState() { SetMessageLanguage(1); }

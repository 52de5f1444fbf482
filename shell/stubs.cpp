// Placeholders for game-shell operations not built yet; each goes when its real one lands.
#include "shell/pending.h"

// The dialogs and the programming mode (wait for the dialog boxes).
int32_t ShowScriptHelp() { return 0; }
int32_t RunProgrammingMode() { return 0; }
// The online services (wait for the ranking and downloads).
int32_t EnterRankingName(int32_t) { return 0; }
int32_t RunDownloadScreen() { return 1; }

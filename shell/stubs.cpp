// Placeholders for game-shell operations not built yet; each goes when its real one lands.
#include "shell/pending.h"

// The online services (wait for the downloads).
int32_t RunDownloadScreen() { return 1; }

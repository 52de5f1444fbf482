// Placeholders for game-shell operations not built yet; each goes when its real one lands.
#include "shell/shell.h"

int RunBootScene(int) { return 0; }
int RunSystemSettings(int) { return 0; }
int HandleGlobalHotKeys() { return 0; }

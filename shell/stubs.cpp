// Placeholders for game-shell operations not built yet; each goes when its real one lands.
#include "shell/shell.h"

uint32_t gPlayTimeStamp = 0;
OptionsRecord gOptions = {};
int RunBootScene(int) { return 0; }
int RunSystemSettings(int) { return 0; }
int HandleGlobalHotKeys() { return 0; }
uint32_t gSpecialUnlocks = 0;
uint32_t gPlayKind = 0;

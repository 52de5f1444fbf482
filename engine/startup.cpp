#include "engine/startup.h"

int GameMain() { return 0; }

// Play state read below dungeon play and the game shell.
#include "engine/play_state.h"

uint32_t gPlayKind = 0;
uint32_t gEditorFlags = 0;
PlayStateBlock gPlayStateBlock = {};
int32_t gRangeStartCell = -1;
uint32_t gPlayTimeStamp = 0;
uint32_t gSpecialUnlocks = 0;

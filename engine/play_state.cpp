// Play state read below dungeon play and the game shell. The fields of the
// save block among it (gPlayKind, gSpecialUnlocks) and the play state block
// beside it are defined with the save block (shell/save_block.cpp).
#include "engine/play_state.h"

uint32_t gEditorFlags = 0;
int32_t gRangeStartCell = -1;
uint32_t gPlayTimeStamp = 0;

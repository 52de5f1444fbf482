// The current dungeon's invaders.
#include "dungeon/human_block.h"

#include "dungeon/saved_state.h"

HumanBlock gHumanBlock = {};

void SyncHumanCount() {
    gHumanTotal = uint16_t(gHumanBlock.count < 0 ? 0 : gHumanBlock.count);
    gHumansLeft = gHumanBlock.count;
}

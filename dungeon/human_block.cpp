// The current dungeon's invaders.
#include "dungeon/human_block.h"

#include "dungeon/saved_state.h"

HumanBlock gHumanBlock = {};

void SyncHumanCount() {
    // Counts from files are held to what the Human Settings list can show.
    if (gHumanBlock.count < 0) gHumanBlock.count = 0;
    if (gHumanBlock.count > 102) gHumanBlock.count = 102;
    gHumanTotal = uint16_t(gHumanBlock.count);
    gHumansLeft = gHumanBlock.count;
}

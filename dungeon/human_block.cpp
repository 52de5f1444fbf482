// The current dungeon's invaders.
#include "dungeon/human_block.h"

HumanBlock gHumanBlock = {};

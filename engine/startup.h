// Program entry, start-up checks, game initialisation and shutdown.
#pragma once

int GameMain();

#include <cstdint>

extern uint16_t gErrorFlags;  // bit 0: an allocation failed
extern int32_t gGameState;    // 0 before start, 1 running, 2 ending
extern uint8_t gMouseSwapped;

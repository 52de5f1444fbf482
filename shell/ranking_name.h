// The web-ranking name: chosen once, kept in the save block.
#pragma once

#include <cstdint>

// Asks for the name until one is confirmed when none is stored, then stores
// and saves it (startup 1 from the boot scene, 0 from the ranking). 0, or -1
// when the program must quit.
int32_t EnterRankingName(int32_t startup);
// Makes a name safe to send: spaces and the characters the service treats
// specially become '_'; two-byte characters stay as they are.
int32_t SanitizeRankingName(char* name);

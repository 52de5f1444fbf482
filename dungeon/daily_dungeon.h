// The daily dungeon: a complete dungeon made from the server day alone, so
// that one day gives the same dungeon on every machine.
#pragma once

#include <cstdint>

// Builds the dungeon of gServerDay into place: grid, monsters and the queen's
// place, the invaders with their programs and time limit, the name, type,
// Ghost and zombie stock, and the tile sheet of its type. 0, or -1 to quit.
int32_t BuildDailyDungeon();
// The same for any day, without loading the tile sheet.
void MakeDailyDungeon(uint32_t day);

// Dungeon-play state the engine core touches at start-up and on input resets.
#pragma once

#include <cstdint>

void BuildTrigTables();          // sine and cosine tables, field scroll (0, 0)
extern int32_t gRangeStartCell;  // start cell of the build view's range selection, -1 none

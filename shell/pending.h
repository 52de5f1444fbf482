// Screens the game shell opens whose own work has not landed yet; the
// placeholders in shell/stubs.cpp answer for them until then.
#pragma once

#include <cstdint>

int32_t RunDownloadScreen();                // 0 a dungeon to play, 1 back to the title, -1 quit

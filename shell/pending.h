// Screens the game shell opens whose own work has not landed yet; the
// placeholders in shell/stubs.cpp answer for them until then.
#pragma once

#include <cstdint>

int32_t ShowScriptHelp();                   // the MQ language help dialog: 0
int32_t RunProgrammingMode();               // the Kestrel programming mode: 0, or -1 to quit
int32_t EnterRankingName(int32_t startup);  // asks once for the web-ranking name: 0, or -1 to quit
int32_t RunDownloadScreen();                // 0 a dungeon to play, 1 back to the title, -1 quit

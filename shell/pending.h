// Screens the game shell opens whose own work has not landed yet; the
// placeholders in shell/stubs.cpp answer for them until then.
#pragma once

#include <cstdint>

int32_t ShowScriptHelp();                // the MQ language help dialog: 0
int32_t RunProgrammingMode();            // the Kestrel programming mode: 0, or -1 to quit
int32_t EnterRankingName(int32_t startup);  // asks once for the web-ranking name: 0, or -1 to quit
int32_t RunDownloadScreen();             // 0 a dungeon to play, 1 back to the title, -1 quit
int32_t ReturnToTitle(int32_t question); // fade-out, music stop, the boot scene installed: 0 / -1
int32_t EnterPlay(int32_t resume);       // the in-game modes begin: 0 / -1
int32_t CountTopGrades();              // grade-0 results of the story's progress records
int32_t AutoSave(int32_t forced);       // 0, or -1 to quit
// The reward notice of a type (6: the achievements' item, with a count); 0 / -1.
int32_t ShowRewardMessage(int32_t type, int32_t count, const char* name);
// The frame function of the in-game modes, or none.
using PlayFrameFn = int32_t (*)(int32_t);
extern PlayFrameFn gModeFrameHook;

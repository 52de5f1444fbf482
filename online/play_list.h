// The play list: the ".dg" files of the "UserDG" folder with the player's best
// score of each (kept in "sc.dat"); the chosen one becomes the dungeon to play.
#pragma once

#include <cstdint>

#include "dungeon/results.h"  // ScoreRow, gUserDungeonName

class CTableView;

// The play list's 300 rows. A name of "--" marks a file deleted in this visit.
extern ScoreRow* gScoreRows;

// 1 back to the title, -1 quit, otherwise the result of LoadChosenUserDungeon.
int32_t RunPlayListScreen();
// Loads gUserDungeonName from "UserDG" at the current difficulty: 0 loaded,
// 1 unreadable (the message was shown and the title is entered), -1 quit.
int32_t LoadChosenUserDungeon();
// Column and row callbacks of the play list.
int32_t SortPlayList(CTableView* table, int32_t column, int32_t event);
int32_t PlayListRow(CTableView* table, int32_t row, int32_t event);

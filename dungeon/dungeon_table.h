// The story dungeons: their table of type, number and name, the grade
// thresholds of each difficulty and the grading of a score against them.
#pragma once

#include <cstdint>

enum : int32_t {
    kDungeonTableRows = 40,    // rows 0..39; a zero row follows
    kGradedDungeons = 34,      // dungeons 0..33 have thresholds
    kDifficultyCount = 3,      // Easy, Normal, Hard
};

struct DungeonInfo {
    uint8_t type;    // 0 Stone, 1 Fire, 2 Ice (kDungeonStone ..., combat.h)
    uint8_t number;  // within its type; 0 ends the table
    char name[64];
};

// Rows 0..39 and the zero row.
extern const DungeonInfo gDungeonTable[kDungeonTableRows + 1];
// Easy, Normal, Hard and an unused fourth per story dungeon 0..33, then a row
// of zeros and a row of -1.
extern const int32_t gGradeThresholds[kGradedDungeons + 2][4];

extern const char* const gDungeonTypeNames[3];   // "Stone", "Fire", "Ice"
extern const char* const gDifficultyNames[4];    // "Easy", "Normal", "Hard", "Special"

// Grade 0 (best) .. 5 of a score at a difficulty of a story dungeon.
int32_t GradeScore(int32_t dungeon, int32_t difficulty, int32_t score);
// Grade-0 results over the progress records, up to the first never won.
int32_t CountTopGrades();

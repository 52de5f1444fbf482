// The end of a won battle: the victory message, the score sheet with its
// terms, grades and best scores per play kind, the clear rewards of the story
// dungeons and the offer to try again.
#pragma once

#include <cstdint>

struct SurfaceView;

enum : int32_t {
    kClearRewardDungeons = 40,
    kScoreRowNameBytes = 256,
    kScoreRowCapacity = 300,
};

// Reward types.
enum : uint8_t {
    kRewardNone = 0,
    kRewardTitleMenu = 1,
    kRewardItem = 2,
    kRewardMonster = 3,
    kRewardTool = 4,
    kRewardClass = 5,
    kRewardAchievementItem = 6,  // shown by the achievements, never in the table
    kRewardThirdForm = 7,
};

struct ClearReward {
    uint8_t type;
    int16_t parameter;
};
// Rows dungeon x 4 + difficulty; the fourth row of every dungeon is empty.
extern const ClearReward gClearRewards[kClearRewardDungeons * 4];

// One record of "sc.dat": a downloaded dungeon's file name and its best score.
struct ScoreRow {
    char name[kScoreRowNameBytes];
    int32_t bestScore;  // negative counts as 0
};
static_assert(sizeof(ScoreRow) == 260);

// The file name of the downloaded dungeon being played.
extern char gUserDungeonName[kScoreRowNameBytes];

// The six terms of a won battle's score and their sum.
struct ScoreTerms {
    int32_t base;       // (difficulty + 1) x 10,000, 0 when the time ran out
    int32_t slimes;     // slime children alive
    int32_t timeBonus;  // ticks left, within 0..time limit
    int32_t zombies;    // zombies left in stock
    int32_t ghost;      // Ghost left
    int32_t traps;      // placed traps other than chests
    int32_t total;
};
ScoreTerms ComputeScoreTerms(int32_t timeUp);

// The best score of the play kind in force after a won battle with this
// score: previous is the best before, shown the number the sheet shows as
// best, newRecord whether the score beat the previous best. Story play also
// sets the cleared bit of the difficulty. 0, or -1 when "sc.dat" fails.
int32_t KeepBestScore(int32_t score, int32_t* previous, int32_t* shown, int32_t* newRecord);

int32_t ShowVictoryResult();
void DrawScoreLine(const SurfaceView& surface, int32_t y, int32_t count, int32_t weight);
int HasPendingReward(int32_t dungeon, int32_t difficulty);
int32_t GrantClearReward(int32_t dungeon, int32_t difficulty);
int32_t ShowRewardMessage(int32_t icon, const ClearReward& row, const char* name, int32_t count);


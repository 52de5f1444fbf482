// The story dungeon table, the grade thresholds and the grading of scores.
#include "dungeon/dungeon_table.h"

#include "dungeon/combat.h"
#include "dungeon/saved_state.h"

// Holds the fixed data of the story dungeons and turns a score into a grade from 0 (best) to 5.
// GradeScore looks up one threshold by dungeon and difficulty and places the score in bands below
// it. CountTopGrades runs it over the saved best scores in gProgress. Nothing here writes to saved
// state.
const DungeonInfo gDungeonTable[kDungeonTableRows + 1] = {
    {kDungeonStone, 1, "Tutorial Dungeon"},
    {kDungeonStone, 2, "Wall Death"},
    {kDungeonStone, 3, "Torture Room"},
    {kDungeonStone, 4, "Floor Spear"},
    {kDungeonFire, 1, "Flame Dungeon"},
    {kDungeonStone, 5, "Three Snakes"},
    {kDungeonIce, 1, "Ice Dungeon"},
    {kDungeonStone, 6, "Stone Dungeon"},
    {kDungeonStone, 7, "Spring Dungeon"},
    {kDungeonFire, 2, "Mine Room"},
    {kDungeonStone, 8, "Infinite Zombie"},
    {kDungeonIce, 2, "Sylphid"},
    {kDungeonFire, 3, "Longunus Fire"},
    {kDungeonStone, 9, "Magnet Stone"},
    {kDungeonFire, 4, "Dragon Flame"},
    {kDungeonIce, 3, "Treasure Happy"},
    {kDungeonStone, 10, "Brave Hero"},
    {kDungeonIce, 4, "Six Fang"},
    {kDungeonStone, 11, "Heavy stone"},
    {kDungeonFire, 5, "Morvane"},
    {kDungeonStone, 12, "Labyrinth"},
    {kDungeonIce, 5, "Nightmare"},
    {kDungeonFire, 6, "Fenrir"},
    {kDungeonStone, 13, "MAGATAMA"},
    {kDungeonIce, 6, "Mirror"},
    {kDungeonFire, 7, "OROCHI"},
    {kDungeonStone, 14, "Noxharrow"},
    {kDungeonStone, 15, "EXCALIBUR"},
    {kDungeonIce, 7, "DRAGON-SLAYER"},
    {kDungeonStone, 16, "Skarveth"},
    {kDungeonFire, 8, "Odrel-RING"},
    {kDungeonIce, 8, "Drossvel"},
    {kDungeonStone, 17, "Dungeon King"},
    {kDungeonStone, 18, "Happy Knight"},
    {kDungeonStone, 19, "???"},
    {kDungeonStone, 20, "???"},
    {kDungeonStone, 20, "???"},
    {kDungeonStone, 20, "???"},
    {kDungeonStone, 20, "???"},
    {kDungeonStone, 20, "???"},
    {0, 0, ""},
};

// Indexed by dungeon, then difficulty. The last row matters to the code: GradeScore sends dungeon
// numbers outside the table to it, and its -1 selects a fixed grade.
const int32_t gGradeThresholds[kGradedDungeons + 2][4] = {
    {19200, 30762, 41350, 0}, {28272, 37884, 49192, 0}, {30200, 37426, 52110, 0}, {23970, 40790, 48100, 0},
    {28852, 36755, 44979, 0}, {22700, 29440, 43560, 0}, {22000, 31920, 41000, 0}, {13638, 22983, 33205, 0},
    {25100, 34350, 44900, 0}, {31400, 35850, 46480, 0}, {26500, 36341, 40000, 0}, {22096, 30000, 40000, 0},
    {40800, 46849, 53894, 0}, {29092, 38135, 45764, 0}, {40160, 40543, 46988, 0}, {17494, 27476, 36770, 0},
    {28500, 32204, 45688, 0}, {44500, 50500, 60200, 0}, {12160, 27619, 34697, 0}, {33960, 47600, 68782, 0},
    {25540, 37912, 44724, 0}, {36800, 44600, 45400, 0}, {21300, 31000, 42510, 0}, {19500, 29300, 34100, 0},
    {23800, 34800, 42860, 0}, {19900, 23700, 35100, 0}, {71000, 75600, 77641, 0}, {33390, 34780, 44910, 0},
    {16900, 23200, 32640, 0}, {24570, 30100, 39550, 0}, {68700, 80000, 80500, 0}, {45100, 53010, 61500, 0},
    {17200, 39500, 64700, 0}, {87360, 90400, 93200, 0}, {0, 0, 0, 0},         {-1, -1, -1, -1},
};

const char* const gDungeonTypeNames[3] = {"Stone", "Fire", "Ice"};
// Has one name more than kDifficultyCount, so loops over that count never reach the fourth.
const char* const gDifficultyNames[4] = {"Easy", "Normal", "Hard", "Special"};

// Example for dungeon 0 on Easy: threshold 19200, base 10000, top 9200, a 7360, h 920, q 460.
// Scores above 19200 get 0, 18971 to 19200 get 1, 18741 to 18970 get 2, 18281 to 18740 get 3,
// 17361 to 18280 get 4, and the rest 5.
int32_t GradeScore(int32_t dungeon, int32_t difficulty, int32_t score) {
    // Dungeons past the table's rows read the last row (-1: grade 4), and a
    // difficulty outside 0..3 the fourth column, so no read leaves the table.
    if (dungeon < 0 || dungeon > kGradedDungeons + 1) dungeon = kGradedDungeons + 1;
    const int32_t column = difficulty < 0 || difficulty > 3 ? 3 : difficulty;
    const int32_t t = gGradeThresholds[dungeon][column];
    if (t < 0) return 4;
    // Taken off both threshold and score, so the bands divide only the part above 10000 on Easy,
    // 20000 on Normal and 30000 on Hard.
    const int32_t base = (difficulty + 1) * 10000;
    const int32_t top = t - base;
    const int32_t s = score - base;
    if (s > top) return 0;
    const int32_t a = 8 * top / 10;
    if (s <= a) return 5;
    const int32_t h = (top - a) / 2;
    if (s <= a + h) return 4;
    const int32_t q = h / 2;
    if (s <= a + h + q) return 3;
    return s > a + h + q + q / 2 ? 1 : 2;
}

int32_t CountTopGrades() {
    int32_t n = 0;
    // Stops at the first record not cleared, so good scores stored after a gap do not count. A
    // best score of 0 never grades 0, so an unplayed difficulty adds nothing.
    for (int32_t d = 0; d < kStoryDungeonRecords && gProgress[d].cleared != 0; ++d)
        for (int32_t k = 0; k < kDifficultyCount; ++k)
            if (GradeScore(d, k, gProgress[d].bestScore[k]) == 0) ++n;
    return n;
}

// Placeholders for the save block's fields and the dungeon image that the
// play screens use, until the player files land; each goes then.
#include <cstdio>
#include <cstring>

#include "dungeon/dungeon_image.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/play_globals.h"
#include "dungeon/saved_state.h"

char gPlayerName[kNameBytes] = {};
char gDungeonName[kNameBytes] = {};
uint8_t gEditSlot = 1;
uint16_t gHumanTotal = 0;
uint32_t gUnlockedClasses = 0;
uint32_t gUnlockedItems = 0;
uint16_t gUnlockedMonsters = 1;
uint16_t gLastStoryDungeon = 0;
int32_t gDailyScore = 0;
DungeonProgress gProgress[kStoryDungeonRecords] = {};
uint8_t gUnlockedTools[kBuildToolCount] = {};
uint32_t gPlayerId = 0;
uint32_t gServerDay = 0;

int SaveUserDungeon(int32_t, int) { return 1; }  // not written
int LoadDungeonImage(const char*, int, int32_t, int32_t) { return 0; }  // no dungeon found
int LoadStoryDungeon() { return 0; }  // the dungeon in place stays
void ResetDungeonData() {
    std::memset(&gDungeonGrid, 0, sizeof gDungeonGrid);
    std::memset(&gHumanBlock, 0, sizeof gHumanBlock);
    gCursorX = 1;
    gCursorY = 2;
}
void StoryDungeonPath(int32_t number, int32_t difficulty, char* out) {
    static const char* const kLetters[4] = {"E", "N", "H", "S"};
    std::snprintf(out, 32, "dataf\\dg%03d%s.DG", int(number), kLetters[difficulty & 3]);
}

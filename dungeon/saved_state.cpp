// The save block's values that dungeon play uses, with the start values that
// the dungeon reset gives them too.
#include "dungeon/saved_state.h"

#include "dungeon/actors.h"

char gPlayerName[kNameBytes] = {};
uint32_t gProgressFlags = 0;
uint8_t gGameMode = 3;
uint32_t gBattleSeed = 0;
char gDungeonName[kNameBytes] = {};
uint16_t gDungeonIndex = 0;
uint8_t gDifficulty = 0;
uint8_t gEditSlot = 1;
uint8_t gDungeonType = 0;
uint8_t gQueenForm = 0;
uint16_t gQueenMpCap = 0;
uint16_t gZombieStock = 0;
uint16_t gGhost = 0;
int16_t gHumansLeft = 0;
uint16_t gHumanTotal = 0;
uint32_t gUnlockedClasses = 0;
uint16_t gArrivalIndex = 0;
int16_t gArrivalCountdown = 0;
uint32_t gUnlockedItems = 0;
uint16_t gUnlockedMonsters = 1;
uint16_t gLastStoryDungeon = 0;
uint32_t gSeenHumans = 0;
uint32_t gServerDay = 0;
int32_t gDailyScore = 0;
Actor gSavedQueen = {};
DungeonProgress gProgress[kStoryDungeonRecords] = {};
uint8_t gUnlockedTools[kBuildToolCount] = {};
uint32_t gPlayerId = 0;

// The save block and the game's named fields inside it.
#include "shell/save_block.h"

#include <cstring>

#include "dungeon/actors.h"
#include "engine/base/random.h"
#include "engine/play_state.h"
#include "graphics/cursor.h"
#include "sound/sound.h"

SaveBlock gSaveBlock = {};

// The per-run values of dungeon play kept beside the block; never saved.
PlayStateBlock gPlayStateBlock = {};

char (&gPlayerName)[kNameBytes] = gSaveBlock.playerName;
uint32_t& gProgressFlags = gSaveBlock.progressFlags;
int32_t& gBgmIndex = gSaveBlock.bgmIndex;
uint8_t& gGameMode = gSaveBlock.gameMode;
uint32_t& gBattleSeed = gSaveBlock.battleSeed;
uint32_t& gPlayKind = gSaveBlock.playKind;
char (&gDungeonName)[kNameBytes] = gSaveBlock.dungeonName;
uint16_t& gDungeonIndex = gSaveBlock.dungeonIndex;
uint8_t& gDifficulty = gSaveBlock.difficulty;
uint8_t& gEditSlot = gSaveBlock.editSlot;
uint8_t& gDungeonType = gSaveBlock.dungeonType;
uint8_t& gQueenForm = gSaveBlock.queenForm;
uint16_t& gQueenMpCap = gSaveBlock.queenMpCap;
uint16_t& gZombieStock = gSaveBlock.zombieStock;
uint16_t& gGhost = gSaveBlock.ghost;
int16_t& gHumansLeft = gSaveBlock.humansLeft;
uint16_t& gHumanTotal = gSaveBlock.humanTotal;
uint32_t& gUnlockedClasses = gSaveBlock.unlockedClasses;
uint16_t& gArrivalIndex = gSaveBlock.arrivalIndex;
int16_t& gArrivalCountdown = gSaveBlock.arrivalCountdown;
uint32_t& gUnlockedItems = gSaveBlock.unlockedItems;
uint16_t& gUnlockedMonsters = gSaveBlock.unlockedMonsters;
uint16_t& gLastStoryDungeon = gSaveBlock.lastStoryDungeon;
uint32_t& gSeenHumans = gSaveBlock.seenHumans;
uint32_t& gServerDay = gSaveBlock.serverDay;
int32_t& gDailyScore = gSaveBlock.dailyScore;
Actor& gSavedQueen = gSaveBlock.savedQueen;
DungeonProgress (&gProgress)[kStoryDungeonRecords] = gSaveBlock.progress;
uint8_t (&gUnlockedTools)[kBuildToolCount] = gSaveBlock.unlockedTools;
DungeonGrid& gDungeonGrid = gSaveBlock.dungeonGrid;
HumanBlock& gHumanBlock = gSaveBlock.humanBlock;
AchievementBits& gAchievementBits = gSaveBlock.achievementBits;
uint32_t& gSpecialUnlocks = gSaveBlock.specialUnlocks;
uint32_t& gPlayerId = gSaveBlock.playerId;
uint16_t& gDailyTop3Count = gSaveBlock.dailyTop3Count;
uint16_t& gDailyWinCount = gSaveBlock.dailyWinCount;
uint32_t& gPlaySeconds = gSaveBlock.playSeconds;
uint32_t& gSaveCheck = gSaveBlock.saveCheck;

void ResetSaveData() {
    gCursorMode = 0;
    gScreenFlags = 0;
    memset(&gSaveBlock, 0, sizeof gSaveBlock);
    SetNewGameDefaults();
}

void SetNewGameDefaults() {
    uint8_t* b = reinterpret_cast<uint8_t*>(&gSaveBlock);
    memset(b + offsetof(SaveBlock, progressFlags), 0,
           offsetof(SaveBlock, savedQueen) - offsetof(SaveBlock, progressFlags));
    ReseedRandom();
    static const int kFirstTools[] = {1, 2, 9};
    for (int tool : kFirstTools) gSaveBlock.unlockedTools[tool] |= 1;
    gSaveBlock.dungeonIndex = 0;
    gSaveBlock.reserved052 = 1;
    gSaveBlock.gameMode = 0;
    gSaveBlock.reserved0D0 = 1;
    gSaveBlock.reserved0CC = 1;
    gSaveBlock.reserved0C8 = 100;
    gSaveBlock.queenMpCap = 7;
    gSaveBlock.unlockedMonsters = 1;
    gSaveBlock.unlockedClasses = 1u << (kKindFighter - kKindFirstHuman);
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
}

int CheckSaveBlock(const SaveBlock& block) {
    if (block.formatMarker != kSaveFormatMarker) return 1;
    if (block.playSeconds == 0) return 2;
    if (block.reserved050 != 0) return 3;
    return 0;
}

int ValidateSaveBlock(const SaveBlock& block, LoadCheck* check) {
    const int before = check->refusals;
    if (block.formatMarker != kSaveFormatMarker) check->Refuse("save: format marker %u", block.formatMarker);
    if (block.playSeconds == 0) check->Refuse("save: play time 0");
    if (block.reserved050 != 0) check->Refuse("save: byte 0x050 is %u", block.reserved050);
    if (!IsTerminatedText(block.playerName, sizeof block.playerName)) check->Refuse("save: player name without an end");
    if (!IsTerminatedText(block.dungeonName, sizeof block.dungeonName))
        check->Refuse("save: dungeon name without an end");
    if (block.gameMode > 3) check->Refuse("save: game mode %u", block.gameMode);
    if (block.dungeonType > 2) check->Refuse("save: dungeon type %u", block.dungeonType);
    if (block.difficulty > 3) check->Refuse("save: difficulty %u", block.difficulty);
    if (block.editSlot > 8) check->Refuse("save: edit slot %u", block.editSlot);
    if (block.queenForm > 2) check->Refuse("save: queen form %u", block.queenForm);
    if (block.dungeonIndex >= kStoryDungeonRecords) check->Refuse("save: dungeon index %u", block.dungeonIndex);
    if (block.lastStoryDungeon >= kStoryDungeonRecords)
        check->Refuse("save: last story dungeon %u", block.lastStoryDungeon);
    if (block.arrivalIndex > kWaveRows) check->Refuse("save: arrival row %u", block.arrivalIndex);
    if (block.savedQueen.index != kQueenIndex) check->Refuse("save: no queen");
    CheckActorRecord(block.savedQueen, kQueenIndex, check);
    CheckDungeonGrid(block.dungeonGrid, check);
    CheckHumanBlock(block.humanBlock, check);
    return check->refusals - before;
}

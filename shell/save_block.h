// The save block: all game progress in one fixed record, the plain content of
// the save file's body. Every offset and reserved byte is part of the file
// format. The fields that the folders below the game shell use (gGhost,
// gDungeonGrid, gBgmIndex, gPlayKind, ...) keep their values in those folders'
// globals, which GatherSaveFields copies into gSaveBlock and ScatterSaveFields
// back; the game shell's own fields (gPlaySeconds, ...) are gSaveBlock's.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "dungeon/actors.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/load_check.h"
#include "dungeon/saved_state.h"

static_assert(std::endian::native == std::endian::little, "the save block is stored as held in memory");

// The 29 achievement flags: achievement n is bit 0x80 >> (n % 8) of byte n / 8.
struct AchievementBits {
    uint8_t bytes[4];
};

constexpr uint32_t kSaveFormatMarker = 211;

struct SaveBlock {
    uint32_t formatMarker;      // 211
    uint32_t saveSalt;          // a fresh random value at every save
    char playerName[kNameBytes];
    uint32_t progressFlags;
    int32_t bgmIndex;           // music track now playing, -1 none
    uint8_t reserved050;        // must be 0 in a loaded block
    uint8_t reserved051;
    uint8_t reserved052;        // a new game writes 1
    uint8_t gameMode;
    uint32_t battleSeed;
    uint8_t reserved058[36];
    uint32_t playKind;
    char dungeonName[kNameBytes];
    uint16_t dungeonIndex;
    uint8_t difficulty;
    uint8_t editSlot;
    uint8_t dungeonType;
    uint8_t reserved0C5[3];
    uint32_t reserved0C8;       // a new game writes 100
    uint32_t reserved0CC;       // a new game writes 1
    uint16_t reserved0D0;       // a new game writes 1
    uint8_t queenForm;
    uint8_t reserved0D3;
    uint16_t queenMpCap;
    uint16_t zombieStock;
    uint16_t ghost;
    int16_t humansLeft;
    uint16_t humanTotal;
    uint8_t reserved0DE[18];
    uint32_t unlockedClasses;
    uint16_t arrivalIndex;
    int16_t arrivalCountdown;
    uint32_t unlockedItems;
    uint16_t unlockedMonsters;
    uint16_t lastStoryDungeon;
    uint32_t seenHumans;
    uint32_t serverDay;         // yyyymmdd
    int32_t dailyScore;
    uint8_t reserved10C[240];
    Actor savedQueen;
    DungeonProgress progress[kStoryDungeonRecords];
    uint8_t unlockedTools[kBuildToolCount];
    DungeonGrid dungeonGrid;
    HumanBlock humanBlock;
    uint8_t reserved794E8[56];
    AchievementBits achievementBits;
    uint8_t reserved79524[500];
    uint32_t specialUnlocks;
    uint8_t reserved7971C[128];
    uint32_t playerId;
    uint16_t dailyTop3Count;
    uint16_t dailyWinCount;
    uint8_t reserved797A4[504];
    uint32_t playSeconds;
    uint8_t reserved799A0[132];
    uint32_t saveCheck;
};

constexpr uint32_t kSaveBlockSize = 498216;
static_assert(sizeof(SaveBlock) == kSaveBlockSize);
static_assert(offsetof(SaveBlock, formatMarker) == 0x00000);
static_assert(offsetof(SaveBlock, saveSalt) == 0x00004);
static_assert(offsetof(SaveBlock, playerName) == 0x00008);
static_assert(offsetof(SaveBlock, progressFlags) == 0x00048);
static_assert(offsetof(SaveBlock, bgmIndex) == 0x0004C);
static_assert(offsetof(SaveBlock, reserved050) == 0x00050);
static_assert(offsetof(SaveBlock, reserved051) == 0x00051);
static_assert(offsetof(SaveBlock, reserved052) == 0x00052);
static_assert(offsetof(SaveBlock, gameMode) == 0x00053);
static_assert(offsetof(SaveBlock, battleSeed) == 0x00054);
static_assert(offsetof(SaveBlock, reserved058) == 0x00058);
static_assert(offsetof(SaveBlock, playKind) == 0x0007C);
static_assert(offsetof(SaveBlock, dungeonName) == 0x00080);
static_assert(offsetof(SaveBlock, dungeonIndex) == 0x000C0);
static_assert(offsetof(SaveBlock, difficulty) == 0x000C2);
static_assert(offsetof(SaveBlock, editSlot) == 0x000C3);
static_assert(offsetof(SaveBlock, dungeonType) == 0x000C4);
static_assert(offsetof(SaveBlock, reserved0C5) == 0x000C5);
static_assert(offsetof(SaveBlock, reserved0C8) == 0x000C8);
static_assert(offsetof(SaveBlock, reserved0CC) == 0x000CC);
static_assert(offsetof(SaveBlock, reserved0D0) == 0x000D0);
static_assert(offsetof(SaveBlock, queenForm) == 0x000D2);
static_assert(offsetof(SaveBlock, reserved0D3) == 0x000D3);
static_assert(offsetof(SaveBlock, queenMpCap) == 0x000D4);
static_assert(offsetof(SaveBlock, zombieStock) == 0x000D6);
static_assert(offsetof(SaveBlock, ghost) == 0x000D8);
static_assert(offsetof(SaveBlock, humansLeft) == 0x000DA);
static_assert(offsetof(SaveBlock, humanTotal) == 0x000DC);
static_assert(offsetof(SaveBlock, reserved0DE) == 0x000DE);
static_assert(offsetof(SaveBlock, unlockedClasses) == 0x000F0);
static_assert(offsetof(SaveBlock, arrivalIndex) == 0x000F4);
static_assert(offsetof(SaveBlock, arrivalCountdown) == 0x000F6);
static_assert(offsetof(SaveBlock, unlockedItems) == 0x000F8);
static_assert(offsetof(SaveBlock, unlockedMonsters) == 0x000FC);
static_assert(offsetof(SaveBlock, lastStoryDungeon) == 0x000FE);
static_assert(offsetof(SaveBlock, seenHumans) == 0x00100);
static_assert(offsetof(SaveBlock, serverDay) == 0x00104);
static_assert(offsetof(SaveBlock, dailyScore) == 0x00108);
static_assert(offsetof(SaveBlock, reserved10C) == 0x0010C);
static_assert(offsetof(SaveBlock, savedQueen) == 0x001FC);
static_assert(offsetof(SaveBlock, progress) == 0x00248);
static_assert(offsetof(SaveBlock, unlockedTools) == 0x02A48);
static_assert(offsetof(SaveBlock, dungeonGrid) == 0x02AA0);
static_assert(offsetof(SaveBlock, humanBlock) == 0x15EA0);
static_assert(offsetof(SaveBlock, reserved794E8) == 0x794E8);
static_assert(offsetof(SaveBlock, achievementBits) == 0x79520);
static_assert(offsetof(SaveBlock, reserved79524) == 0x79524);
static_assert(offsetof(SaveBlock, specialUnlocks) == 0x79718);
static_assert(offsetof(SaveBlock, reserved7971C) == 0x7971C);
static_assert(offsetof(SaveBlock, playerId) == 0x7979C);
static_assert(offsetof(SaveBlock, dailyTop3Count) == 0x797A0);
static_assert(offsetof(SaveBlock, dailyWinCount) == 0x797A2);
static_assert(offsetof(SaveBlock, reserved797A4) == 0x797A4);
static_assert(offsetof(SaveBlock, playSeconds) == 0x7999C);
static_assert(offsetof(SaveBlock, reserved799A0) == 0x799A0);
static_assert(offsetof(SaveBlock, saveCheck) == 0x79A24);

extern SaveBlock gSaveBlock;

// The lower folders' fields into gSaveBlock, and back.
void GatherSaveFields();
void ScatterSaveFields();

// Fields only the game shell and the online services use.
extern AchievementBits& gAchievementBits;
extern uint16_t& gDailyTop3Count;
extern uint16_t& gDailyWinCount;
extern uint32_t& gPlaySeconds;
extern uint32_t& gSaveCheck;

// Clears the state after the block (the pointer's mode and the screen flags),
// zeroes the block with all its fields and sets the new-game values.
void ResetSaveData();
// New-game values; the random generator is reseeded and the queen created.
void SetNewGameDefaults();
// 0 when the block is plausible: format marker 211, play time not 0, byte
// 0x050 zero. Non-zero otherwise.
int CheckSaveBlock(const SaveBlock& block);
// Every field the game indexes or reads as text, checked as for a loaded
// dungeon (grid, human block, queen) and beside it the block's own values.
// Each refusal goes to the check's note; returns their number.
int ValidateSaveBlock(const SaveBlock& block, LoadCheck* check);

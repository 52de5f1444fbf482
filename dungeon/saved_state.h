// Fields of the save block that dungeon play reads and writes in place. Until
// the player files land, dungeon/pending_player_files.cpp holds them.
#pragma once

#include <cstddef>
#include <cstdint>

struct Actor;

enum : int32_t {
    kStoryDungeonRecords = 512,  // progress records; the story uses indexes 0 to 33
    kBuildToolCount = 88,
    kNameBytes = 64,             // player and dungeon names, NUL-terminated
};

// The progress of one story dungeon.
struct DungeonProgress {
    int32_t bestScore[3];  // Easy, Normal, Hard
    uint32_t reserved12;
    uint8_t cleared;       // bit d: won at difficulty d
    uint8_t reserved17[3];
};

extern char gPlayerName[kNameBytes];      // web-ranking name
extern uint32_t gProgressFlags;           // bit 1 saved in play; one-time notices
extern uint8_t gGameMode;                 // current in-game mode
extern char gDungeonName[kNameBytes];     // current dungeon name
extern uint16_t gDungeonIndex;            // selected story dungeon, 0-based
extern uint8_t gDifficulty;               // 0 Easy, 1 Normal, 2 Hard
extern uint8_t gEditSlot;                 // editor dungeon number 1 to 8
extern uint16_t gHumanTotal;              // invaders set for this dungeon
extern uint32_t gUnlockedClasses;         // bit kind - 12
extern uint32_t gUnlockedItems;           // bit id - 1
extern uint16_t gUnlockedMonsters;        // bit kind - 2
extern uint16_t gLastStoryDungeon;        // story dungeon last started
extern int32_t gDailyScore;               // best score of the current daily dungeon
extern DungeonProgress gProgress[kStoryDungeonRecords];
extern uint8_t gUnlockedTools[kBuildToolCount];  // per build-tool number, bit 0 unlocked
extern uint32_t gPlayerId;                // 1 to 65535, 0 none yet
extern uint32_t gServerDay;               // last server day, yyyymmdd

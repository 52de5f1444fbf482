// Game state that the save block keeps and dungeon play reads and writes: the
// fields of the block (shell/save_block.h) that dungeon play uses, held here,
// below the game shell, and defined in saved_state.cpp. A save takes all of
// them into the block at once; a load or a new game gives them back.
#pragma once

#include <cstddef>
#include <cstdint>

struct Actor;
struct DungeonGrid;
struct HumanBlock;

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
static_assert(sizeof(DungeonProgress) == 20);
static_assert(offsetof(DungeonProgress, reserved12) == 12);
static_assert(offsetof(DungeonProgress, cleared) == 16);

extern char gPlayerName[kNameBytes];         // web-ranking name
extern uint32_t gProgressFlags;              // bit 1 saved in play, bit 3 prologue seen, bit 6 title menu open
extern uint8_t gGameMode;                    // current in-game mode
extern uint32_t gBattleSeed;                 // random seed of the current battle
extern char gDungeonName[kNameBytes];        // current dungeon name
extern uint16_t gDungeonIndex;               // selected story dungeon, 0-based
extern uint8_t gDifficulty;                  // 0 Easy, 1 Normal, 2 Hard
extern uint8_t gEditSlot;                    // editor dungeon number 1 to 8
extern uint8_t gDungeonType;                 // 0 Stone, 1 Fire, 2 Ice
extern uint8_t gQueenForm;                   // current form of the queen, 0 first
extern uint16_t gQueenMpCap;                 // MP up to which the queen regenerates
extern uint16_t gZombieStock;                // zombies still to summon
extern uint16_t gGhost;                      // Ghost points
extern int16_t gHumansLeft;                  // invaders still to arrive
extern uint16_t gHumanTotal;                 // invaders set for this dungeon
extern uint32_t gUnlockedClasses;            // bit kind - 12
extern uint16_t gArrivalIndex;               // next arrival row
extern int16_t gArrivalCountdown;            // ticks to the next arrival
extern uint32_t gUnlockedItems;              // bit id - 1
extern uint16_t gUnlockedMonsters;           // bit kind - 2
extern uint16_t gLastStoryDungeon;           // story dungeon last started
extern uint32_t gSeenHumans;                 // invader classes already introduced, bit kind - 12
extern uint32_t gServerDay;                  // last server day, yyyymmdd
extern int32_t gDailyScore;                  // best score of the current daily dungeon
extern Actor gSavedQueen;                    // the player's own queen record (actor 1)
extern DungeonProgress gProgress[kStoryDungeonRecords];
extern uint8_t gUnlockedTools[kBuildToolCount];  // per build-tool number, bit 0 unlocked
extern uint32_t gPlayerId;                   // 1 to 65535, 0 none yet

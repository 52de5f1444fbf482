// The save block, and the fields whose values live in the globals of the
// folders below the game shell.
#include "shell/save_block.h"
#include "shell/save_file.h"

#include <cstring>
#include <type_traits>

#include "dungeon/actors.h"
#include "engine/base/random.h"
#include "engine/play_state.h"
#include "graphics/cursor.h"
#include "sound/sound.h"

// Holds the game's progress as one block and moves part of it to and from globals used elsewhere.
// A table pairs each such global with its place in the block: gathering copies towards the block,
// as before a save, and scattering copies outward, as after a load. Between those moments the
// globals are current and the block's copies may be stale. The other fields are used in place,
// some through references. Blocks read from a file are judged here as well, first by a quick
// plausibility test and then field by field.
SaveBlock gSaveBlock = {};

// These references name the block's own storage, so they need no gathering, and clearing or
// overwriting the block changes them at once.
AchievementBits& gAchievementBits = gSaveBlock.achievementBits;
uint16_t& gDailyTop3Count = gSaveBlock.dailyTop3Count;
uint16_t& gDailyWinCount = gSaveBlock.dailyWinCount;
uint32_t& gPlaySeconds = gSaveBlock.playSeconds;
uint32_t& gSaveCheck = gSaveBlock.saveCheck;

namespace {

// A field of the block whose value lives in a lower folder's global.
struct SaveField {
    void* live;
    size_t offset;
    size_t size;
};

// The size comes from the block's member, so a global of another size would be overrun or copied
// in part; SAME_TYPE rules that out.
#define SAVE_FIELD(name, member)                                                              \
    SaveField {                                                                               \
        &name, offsetof(SaveBlock, member), sizeof(SaveBlock::member)                         \
    }
// Array lengths are part of the type, so a name buffer of 32 bytes against one of 64 stops the
// build. The two lists are separate: a new field needs a line in both.
#define SAME_TYPE(name, member) static_assert(std::is_same_v<decltype(name), decltype(SaveBlock::member)>)

SAME_TYPE(gPlayerName, playerName);
SAME_TYPE(gProgressFlags, progressFlags);
SAME_TYPE(gBgmIndex, bgmIndex);
SAME_TYPE(gGameMode, gameMode);
SAME_TYPE(gBattleSeed, battleSeed);
SAME_TYPE(gPlayKind, playKind);
SAME_TYPE(gDungeonName, dungeonName);
SAME_TYPE(gDungeonIndex, dungeonIndex);
SAME_TYPE(gDifficulty, difficulty);
SAME_TYPE(gEditSlot, editSlot);
SAME_TYPE(gDungeonType, dungeonType);
SAME_TYPE(gQueenForm, queenForm);
SAME_TYPE(gQueenMpCap, queenMpCap);
SAME_TYPE(gZombieStock, zombieStock);
SAME_TYPE(gGhost, ghost);
SAME_TYPE(gHumansLeft, humansLeft);
SAME_TYPE(gHumanTotal, humanTotal);
SAME_TYPE(gUnlockedClasses, unlockedClasses);
SAME_TYPE(gArrivalIndex, arrivalIndex);
SAME_TYPE(gArrivalCountdown, arrivalCountdown);
SAME_TYPE(gUnlockedItems, unlockedItems);
SAME_TYPE(gUnlockedMonsters, unlockedMonsters);
SAME_TYPE(gLastStoryDungeon, lastStoryDungeon);
SAME_TYPE(gSeenHumans, seenHumans);
SAME_TYPE(gServerDay, serverDay);
SAME_TYPE(gDailyScore, dailyScore);
SAME_TYPE(gSavedQueen, savedQueen);
SAME_TYPE(gProgress, progress);
SAME_TYPE(gUnlockedTools, unlockedTools);
SAME_TYPE(gDungeonGrid, dungeonGrid);
SAME_TYPE(gHumanBlock, humanBlock);
SAME_TYPE(gSpecialUnlocks, specialUnlocks);
SAME_TYPE(gPlayerId, playerId);

// Each row carries its own offset, so the order of the rows does not matter.
const SaveField kSaveFields[] = {
    SAVE_FIELD(gPlayerName, playerName),
    SAVE_FIELD(gProgressFlags, progressFlags),
    SAVE_FIELD(gBgmIndex, bgmIndex),
    SAVE_FIELD(gGameMode, gameMode),
    SAVE_FIELD(gBattleSeed, battleSeed),
    SAVE_FIELD(gPlayKind, playKind),
    SAVE_FIELD(gDungeonName, dungeonName),
    SAVE_FIELD(gDungeonIndex, dungeonIndex),
    SAVE_FIELD(gDifficulty, difficulty),
    SAVE_FIELD(gEditSlot, editSlot),
    SAVE_FIELD(gDungeonType, dungeonType),
    SAVE_FIELD(gQueenForm, queenForm),
    SAVE_FIELD(gQueenMpCap, queenMpCap),
    SAVE_FIELD(gZombieStock, zombieStock),
    SAVE_FIELD(gGhost, ghost),
    SAVE_FIELD(gHumansLeft, humansLeft),
    SAVE_FIELD(gHumanTotal, humanTotal),
    SAVE_FIELD(gUnlockedClasses, unlockedClasses),
    SAVE_FIELD(gArrivalIndex, arrivalIndex),
    SAVE_FIELD(gArrivalCountdown, arrivalCountdown),
    SAVE_FIELD(gUnlockedItems, unlockedItems),
    SAVE_FIELD(gUnlockedMonsters, unlockedMonsters),
    SAVE_FIELD(gLastStoryDungeon, lastStoryDungeon),
    SAVE_FIELD(gSeenHumans, seenHumans),
    SAVE_FIELD(gServerDay, serverDay),
    SAVE_FIELD(gDailyScore, dailyScore),
    SAVE_FIELD(gSavedQueen, savedQueen),
    SAVE_FIELD(gProgress, progress),
    SAVE_FIELD(gUnlockedTools, unlockedTools),
    SAVE_FIELD(gDungeonGrid, dungeonGrid),
    SAVE_FIELD(gHumanBlock, humanBlock),
    SAVE_FIELD(gSpecialUnlocks, specialUnlocks),
    SAVE_FIELD(gPlayerId, playerId),
};

#undef SAVE_FIELD
#undef SAME_TYPE

}  // namespace

// Overwrites the block's copies, so a value written to one of these members directly is lost at
// the next gather.
void GatherSaveFields() {
    uint8_t* b = reinterpret_cast<uint8_t*>(&gSaveBlock);
    for (const SaveField& f : kSaveFields) memcpy(b + f.offset, f.live, f.size);
}

// Overwrites the live globals, so changes made since the last gather are lost unless they are
// gathered first.
void ScatterSaveFields() {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&gSaveBlock);
    for (const SaveField& f : kSaveFields) memcpy(f.live, b + f.offset, f.size);
}

void ResetSaveData() {
    ForgetPlayTimeSlot();  // a new game: the running count is no slot's
    gCursorMode = 0;
    gScreenFlags = 0;
    memset(&gSaveBlock, 0, sizeof gSaveBlock);
    // The zeros must reach the globals now: SetNewGameDefaults starts with a gather, which would
    // otherwise bring the old game's values back into the block.
    ScatterSaveFields();
    SetNewGameDefaults();
}

void SetNewGameDefaults() {
    // Brings the block up to date, so that the scatter below hands back the fields outside the
    // cleared range unchanged.
    GatherSaveFields();
    uint8_t* b = reinterpret_cast<uint8_t*>(&gSaveBlock);
    // Clears 0x048 up to 0x1FC, 436 bytes. The player name before it and the queen, story
    // progress, tools, grid and achievements after it survive, so moving a member across either
    // end changes what a new game keeps.
    memset(b + offsetof(SaveBlock, progressFlags), 0,
           offsetof(SaveBlock, savedQueen) - offsetof(SaveBlock, progressFlags));
    ScatterSaveFields();
    ReseedRandom();
    static const int kFirstTools[] = {1, 2, 9};
    // Only bit 0 is added: the tools lie outside the cleared range, so their other bits and the
    // other tools stay as they were.
    for (int tool : kFirstTools) gUnlockedTools[tool] |= 1;
    gDungeonIndex = 0;
    // The reserved fields have no live global and are written straight into the block. They lie in
    // the cleared range, so this must follow the memset.
    gSaveBlock.reserved052 = 1;
    gGameMode = 0;
    gSaveBlock.reserved0D0 = 1;
    gSaveBlock.reserved0CC = 1;
    gSaveBlock.reserved0C8 = 100;
    gQueenMpCap = 7;
    gUnlockedMonsters = 1;
    // One bit per human kind, counted from kKindFirstHuman: a kind three places after it would
    // have bit 3, value 8.
    gUnlockedClasses = 1u << (kKindFighter - kKindFirstHuman);
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
}

// Looks at three fields only and stops at the first that fails; the result tells which one it was.
int CheckSaveBlock(const SaveBlock& block) {
    if (block.formatMarker != kSaveFormatMarker) return 1;
    if (block.playSeconds == 0) return 2;
    if (block.reserved050 != 0) return 3;
    return 0;
}

// Goes on after a refusal, so one pass notes every problem. The result is the difference in the
// counter: a check that comes in with 2 refusals and leaves with 5 gives 3.
int ValidateSaveBlock(const SaveBlock& block, LoadCheck* check) {
    const int before = check->refusals;
    if (block.formatMarker != kSaveFormatMarker) check->Refuse("save: format marker %u", block.formatMarker);
    if (block.playSeconds == 0) check->Refuse("save: play time 0");
    if (block.reserved050 != 0) check->Refuse("save: byte 0x050 is %u", block.reserved050);
    // The names are fixed arrays later read as strings, so a missing zero would let a reader run
    // on into the next fields.
    if (!IsTerminatedText(block.playerName, sizeof block.playerName)) check->Refuse("save: player name without an end");
    if (!IsTerminatedText(block.dungeonName, sizeof block.dungeonName))
        check->Refuse("save: dungeon name without an end");
    // These fields are unsigned, so an upper bound is enough.
    if (block.gameMode > 3) check->Refuse("save: game mode %u", block.gameMode);
    if (block.dungeonType > 2) check->Refuse("save: dungeon type %u", block.dungeonType);
    if (block.difficulty > 3) check->Refuse("save: difficulty %u", block.difficulty);
    if (block.editSlot > 8) check->Refuse("save: edit slot %u", block.editSlot);
    if (block.queenForm > 2) check->Refuse("save: queen form %u", block.queenForm);
    if (block.dungeonIndex >= kStoryDungeonRecords) check->Refuse("save: dungeon index %u", block.dungeonIndex);
    if (block.lastStoryDungeon >= kStoryDungeonRecords)
        check->Refuse("save: last story dungeon %u", block.lastStoryDungeon);
    // A value equal to kWaveRows passes, one past the last row, unlike the dungeon indices above,
    // which must be below their count.
    if (block.arrivalIndex > kWaveRows) check->Refuse("save: arrival row %u", block.arrivalIndex);
    if (block.savedQueen.index != kQueenIndex) check->Refuse("save: no queen");
    CheckActorRecord(block.savedQueen, kQueenIndex, check);
    CheckDungeonGrid(block.dungeonGrid, check);
    CheckHumanBlock(block.humanBlock, check);
    return check->refusals - before;
}

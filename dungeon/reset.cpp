// Start values of dungeon/.
#include "dungeon/reset.h"

#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/build_mode.h"
#include "dungeon/build_tools.h"
#include "dungeon/build_view.h"
#include "dungeon/field_renderer.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/mode_controller.h"
#include "dungeon/item_select.h"
#include "dungeon/pathfinding.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/play_hud.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"

// Puts the globals of dungeon play back to their start values by plain assignment; it draws and
// loads nothing. Most become zero, empty or null, while a few need another start, such as mode 3,
// edit slot 1 and build tool 1. Progress, unlocks and names go too, so a loaded save has to be
// applied after this call. The same holds for hooks, which stay unset until they are installed
// again.
void ResetDungeonState() {
    gDungeonGrid = DungeonGrid();
    *gActorTable = ActorTable();
    // The end starts at 2 because actor 1 is the queen's own record.
    gActorEnd = 2;
    gMonsterCount = 0;
    gHumanCount = 0;
    ResetActorSerials();
    gHumanBlock = HumanBlock();
    gFloodState = FloodState();
    memset(gProjectiles, 0, sizeof gProjectiles);
    gProjectileCount = 0;
    // Both tables hold zeros until they are filled again, so an angle looked up before that gives
    // 0.
    memset(gSinTable, 0, sizeof gSinTable);
    memset(gCosTable, 0, sizeof gCosTable);

    gGhost = 0;
    gDungeonType = 0;
    gQueenForm = 0;
    gArrivalIndex = 0;
    gSavedQueen = Actor();
    gBattleTick = 0;
    gBattleResult = 0;
    gBattleRunning = 0;
    gExtraQueenForms = 0;
    gMoneyFlash = 0;
    gCursorX = gCursorY = 0;
    gScrollX = gScrollY = 0;
    gZombieStock = 0;
    gQueenMpCap = 0;

    gQueenAim = 0.0f;
    gArrivalCountdown = 0;
    gHumansLeft = 0;
    gSeenHumans = 0;
    gBattleSeed = 0;
    ResetBattlePacing();
    ResetProgramLoopedSounds();

    gBattleOutcome = BattleOutcome();
    gBattleDecidedHook = nullptr;
    gPlayHooks = PlayHooks();

    gDungeonIndex = 0;
    gDifficulty = 0;
    gProgressFlags = 0;
    gGameMode = 3;
    gSaveLoadResult = 0;
    gItemSelectResult = 0;

    memset(gPlayerName, 0, sizeof gPlayerName);
    memset(gDungeonName, 0, sizeof gDungeonName);
    gEditSlot = 1;
    gHumanTotal = 0;
    gUnlockedClasses = 0;
    gUnlockedItems = 0;
    // Bit 0 stands for kind 2, so one monster kind is open from the start.
    gUnlockedMonsters = 1;
    gLastStoryDungeon = 0;
    gDailyScore = 0;
    memset(gUnlockedTools, 0, sizeof gUnlockedTools);
    gPlayerId = 0;
    gServerDay = 0;
    // Best scores and cleared bits of all 512 records go at once.
    memset(gProgress, 0, sizeof gProgress);

    memset(gUndoSlots, 0, sizeof gUndoSlots);
    gSelectedTool = 1;
    gEntranceColumn = kEntranceFirstColumn;
    gFloodShortcuts = true;
    gLastHitSound = 0;
    gHitSoundRun = 0;
    gCastVoiceCooldown = 0;
    gNextCastVoice = 1;
    memset(gSelectArrowFlash, 0, sizeof gSelectArrowFlash);
    gSelectTipShown = 0;
    gSaveNoticePending = false;
    gFocusKept = -1;
    gTooltipButton = -1;
}

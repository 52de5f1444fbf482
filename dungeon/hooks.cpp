// Dungeon play's hooks.
#include "dungeon/hooks.h"

#include "dungeon/dungeon_core.h"
#include "dungeon/game_script.h"
#include "engine/startup.h"
#include "graphics/cursor.h"
#include "ui/button_sets.h"

// Stores dungeon functions in four hook slots; code that calls through a slot reaches them only
// after this has run.
void InstallDungeonHooks() {
    gGlobalObjectHooks[kGlobalGameEngine] = {ConstructGameEngine, ResetGameEngine};
    gTrigTablesHook = BuildTrigTables;
    gBattlePointerHook = GetBattlePointerState;
    gItemUnlockedHook = IsItemUnlocked;
}

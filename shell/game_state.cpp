// The whole game's state back to its start.
#include "shell/game_state.h"

#include "dungeon/reset.h"
#include "engine/base/reset.h"
#include "engine/reset.h"
#include "engine/startup.h"
#include "graphics/reset.h"
#include "script/reset.h"
#include "shell/reset.h"
#include "sound/reset.h"
#include "ui/reset.h"

// Brackets the resets: the global objects are destroyed before any folder's state is reset and
// created only after the resets and the hooks, so none of them lives through a half-reset state.
void ResetGameState() {
    DestroyGlobalObjects();
    ResetEngineBaseState();
    ResetGraphicsState();
    ResetSoundState();
    ResetEngineState();
    ResetUiState();
    ResetScriptState();
    ResetDungeonState();
    ResetShellState();
    InstallGameHooks();
    CreateGlobalObjects();
}

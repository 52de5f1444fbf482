// The game shell's screens as dungeon play reaches them, through the hooks of
// the play screens.
#include "shell/play_hooks.h"

#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/saved_state.h"
#include "engine/resources.h"
#include "shell/achievements.h"
#include "shell/help_menu.h"
#include "shell/save_file.h"
#include "shell/script_dialogs.h"
#include "shell/story_scenes.h"
#include "shell/system_settings.h"
#include "shell/text_pages.h"
#include "shell/title.h"

namespace {

int32_t InGameSettings() { return RunSystemSettings(0); }

}  // namespace

// An invader's program in the editor: 1 saved, 0 cancelled.
int32_t EditInvaderScript(char* text, int32_t, int32_t kind) {
    gScriptEditorKind = kind;
    return EditScriptDialog(text) == 0 ? 1 : 0;
}

namespace {

// The dungeon name for saving: 1 entered, 0 cancelled. Without a dialog to
// show, the name stays as it is and counts as entered.
int32_t EnterDungeonName() { return InputDungeonName() == -1 ? 0 : 1; }

}  // namespace

int32_t CheckModeAdvance() { return 0; }

void InstallShellPlayHooks() {
    gPlayHooks.runHelpMenu = RunHelpMenu;
    gPlayHooks.playStoryScene = PlayStoryScene;
    gPlayHooks.showTextPages = ShowTextPages;
    gPlayHooks.unlockAchievement = UnlockAchievement;
    gPlayHooks.runAchievementsScreen = RunAchievementsScreen;
    gPlayHooks.checkVictoryAchievements = CheckVictoryAchievements;
    gPlayHooks.runSystemSettings = InGameSettings;
    gPlayHooks.writeSaveGame = WriteSaveGame;
    gPlayHooks.readSaveGame = ReadSaveGame;
    gPlayHooks.bootScene = RunBootScene;
    gPlayHooks.drawTitle = DrawTitle;
    gPlayHooks.checkModeAdvance = CheckModeAdvance;
    gPlayHooks.editScriptDialog = EditInvaderScript;
    gPlayHooks.inputDungeonName = EnterDungeonName;
}

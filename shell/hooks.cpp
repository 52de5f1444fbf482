// The game shell's hooks, and InstallGameHooks, which fills in every folder's.
#include "shell/hooks.h"

#include "dungeon/hooks.h"
#include "engine/main_loop.h"
#include "engine/startup.h"
#include "script/hooks.h"
#include "shell/messages.h"
#include "shell/shell.h"
#include "ui/hooks.h"

void InstallShellHooks() {
    // The message slots that dungeon play reads lie below the shell: from
    // here on they show the Japanese texts, as the shell's own do from the start.
    SetMessageLanguage(1);
    gBootSceneHook = RunBootScene;
    gSystemSettingsHook = RunSystemSettings;
    gGlobalHotKeysHook = HandleGlobalHotKeys;
}

void InstallGameHooks() {
    InstallUiHooks();
    InstallScriptHooks();
    InstallDungeonHooks();
    InstallShellHooks();
}

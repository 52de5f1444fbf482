// The game shell's hooks (the start-up's scene and launcher, the hot keys,
// the screens dungeon play opens), and InstallGameHooks, which fills in every folder's.
#include "shell/hooks.h"

#include "dungeon/hooks.h"
#include "engine/main_loop.h"
#include "engine/startup.h"
#include "script/hooks.h"
#include "shell/play_hooks.h"
#include "shell/shell.h"
#include "ui/hooks.h"

void InstallShellHooks() {
    gBootSceneHook = RunBootScene;
    gSystemSettingsHook = RunSystemSettings;
    gGlobalHotKeysHook = HandleGlobalHotKeys;
    InstallShellPlayHooks();
}

void InstallGameHooks() {
    InstallUiHooks();
    InstallScriptHooks();
    InstallDungeonHooks();
    InstallShellHooks();
}

// The game shell's hooks (the start-up's scene and launcher, the hot keys,
// the screens dungeon play opens).
#include "shell/hooks.h"

#include "engine/main_loop.h"
#include "engine/startup.h"
#include "shell/play_hooks.h"
#include "shell/shell.h"

void InstallShellHooks() {
    gBootSceneHook = RunBootScene;
    gSystemSettingsHook = RunSystemSettings;
    gGlobalHotKeysHook = HandleGlobalHotKeys;
    InstallShellPlayHooks();
}

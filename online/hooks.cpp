// The online services' hooks, and InstallGameHooks, which fills in every
// folder's: the online services and the game shell lie above all others.
#include "online/hooks.h"

#include "dungeon/hooks.h"
#include "engine/startup.h"
#include "online/download_hooks.h"
#include "online/http.h"
#include "online/ranking.h"
#include "online/service_settings.h"
#include "script/hooks.h"
#include "shell/hooks.h"
#include "ui/hooks.h"

namespace {

void CreateNetConnection() {
    InitNetwork();
    LoadServiceSettings();
}

void CreateServerDayTime() { gServerDayTime = ServerDayTime(); }

}  // namespace

void InstallOnlineHooks() {
    gGlobalObjectHooks[kGlobalNetConnection] = {CreateNetConnection, ShutdownNetwork};
    gGlobalObjectHooks[kGlobalServerDayTime] = {CreateServerDayTime, nullptr};
    InstallRankingHooks();
    InstallDownloadPlayHooks();
}

void InstallGameHooks() {
    InstallUiHooks();
    InstallScriptHooks();
    InstallDungeonHooks();
    InstallShellHooks();
    InstallOnlineHooks();
}

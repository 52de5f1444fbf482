// The script engine's hooks.
#include "script/hooks.h"

#include "engine/startup.h"
#include "script/host_commands.h"

void InstallScriptHooks() { gGlobalObjectHooks[kGlobalScriptGraphics] = {InitScriptGraphics, nullptr}; }

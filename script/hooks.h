// The script engine's part of the hooks by which lower folders call up.
#pragma once

// The settings of the script G command among the global objects.
void InstallScriptHooks();

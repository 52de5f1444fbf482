// The online services' part of the hooks by which lower folders call up.
#pragma once

// The connection record and the server day among the program's global
// objects: built (the network started, "online.txt" read) and torn down.
void InstallOnlineHooks();

// The UI toolkit's part of the hooks by which lower folders call up.
#pragma once

// The auto-repeat gate of the input update, and the teardown of the shared
// work objects and of the menu grid among the global objects.
void InstallUiHooks();

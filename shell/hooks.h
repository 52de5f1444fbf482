// The game shell's part of the hooks by which lower folders call up.
#pragma once

// The boot scene and the settings launcher of the start-up, the global hot
// keys, the screens dungeon play opens, and the Japanese texts in the
// message slots that dungeon play reads.
void InstallShellHooks();

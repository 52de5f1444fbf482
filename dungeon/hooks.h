// Dungeon play's part of the hooks by which lower folders call up.
#pragma once

// The game's script engine among the global objects, the trigonometry tables
// of the start-up, the battle state the pointer asks for and the item unlocks
// of the item buttons.
void InstallDungeonHooks();

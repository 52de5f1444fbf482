// Writes the save file of a game whose progress opens the whole title menu
// (the prologue seen, title-menu bit 6 set) into a program folder, and the
// first Dungeon Edit & Play file of that save slot, an easy dungeon for a
// battle the walk can win: a long corridor down from the entrance, where two
// dragons wait, to the queen and the treasure, and one Fighter of level 1.
// Both with the game's own writers. Usage: make_save FOLDER
#include <cstdio>
#include <cstring>
#include <string>

#include "dungeon/actors.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/game_script.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/play_globals.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/files.h"
#include "platform/headless/headless.h"
#include "shell/game_state.h"
#include "shell/save_block.h"
#include "shell/save_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_save FOLDER\n");
        return 2;
    }
    headless::Reset();
    ResetGameState();
    const std::string dir = std::string(argv[1]) + "/";
    std::snprintf(gExeDir, 4096, "%s", dir.c_str());
    ResetSaveData();
    gProgressFlags |= 0x8 | 0x40;
    gPlayerId = 4242;
    gPlaySeconds = 3723;
    if (WriteSaveGame() != 0) return 1;

    ResetDungeonData();
    std::snprintf(gDungeonName, sizeof gDungeonName, "%s", "Smoke Walk");
    constexpr int32_t kColumn = 12;
    PlaceEntrance(kColumn);
    for (int32_t y = 3; y < 20; ++y) DigCell(CellAt(kColumn, y));
    DigRoom(kColumn, 22, 5, 5);
    BuildDungeonFrame();
    TidyWalls();
    ClearActors();
    Actor& q = Queen();
    q.direction = 0;
    q.x = float(16 * kColumn + 8);
    q.y = float(16 * 22 + 8);
    EnterCell(q, CellAt(kColumn, 22));
    DungeonCell& chest = CellAt(kColumn + 1, 23);
    SetCellTrap(chest, kTrapChest, 0);
    chest.trapParam = 0;
    for (int32_t y : {17, 19}) {
        const int32_t index = CreateActor(kKindDragon, 0, 0, 10);
        if (index == 0 || SpawnActor(kColumn, y, kKindDragon, index) == nullptr) return 1;
    }
    gHumanBlock.count = 1;
    gHumanBlock.rows[0] = WaveEntry{kKindFighter, 1, 1, 0, 0, 1, {}};
    CopyDefaultScript(kKindFighter, gHumanBlock.scripts[1].text);
    gHumanBlock.timeLimit = 3000;
    SyncHumanCount();
    gGhost = 50;
    gZombieStock = 5;
    return SaveUserDungeon(1, 1) == 0 ? 0 : 1;
}

// Writes the save file of a game whose progress opens the whole title menu
// (the prologue seen, title-menu bit 6 set) into a program folder, with the
// game's own writer. Usage: make_save FOLDER
#include <cstdio>
#include <cstring>
#include <string>

#include "dungeon/saved_state.h"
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
    return WriteSaveGame() == 0 ? 0 : 1;
}

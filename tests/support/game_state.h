// Keeps the game's stored state (save block, actor table and its counters,
// play state, options, program folder, play-time stamp, random state) and puts
// it back when the guard goes, whatever the test did.
#pragma once

#include <cstring>
#include <memory>

#include "dungeon/actors.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/play_state.h"
#include "graphics/cursor.h"
#include "shell/save_block.h"
#include "shell/shell.h"

namespace testing_support {

class GameStateGuard {
public:
    GameStateGuard()
        : block_((GatherSaveFields(), std::make_unique<SaveBlock>(gSaveBlock))),
          actors_(std::make_unique<ActorTable>(*gActorTable)),
          play_(gPlayStateBlock),
          options_(gOptions),
          actorEnd_(gActorEnd),
          monsters_(gMonsterCount),
          humans_(gHumanCount),
          cursorMode_(gCursorMode),
          screenFlags_(gScreenFlags),
          stamp_(gPlayTimeStamp),
          random_(RandomState()) {
        std::strcpy(exeDir_, gExeDir);
    }
    ~GameStateGuard() {
        gSaveBlock = *block_;
        ScatterSaveFields();
        *gActorTable = *actors_;
        gPlayStateBlock = play_;
        gOptions = options_;
        gActorEnd = actorEnd_;
        gMonsterCount = monsters_;
        gHumanCount = humans_;
        gCursorMode = cursorMode_;
        gScreenFlags = screenFlags_;
        gPlayTimeStamp = stamp_;
        SeedRandom(random_);
        std::strcpy(gExeDir, exeDir_);
    }
    GameStateGuard(const GameStateGuard&) = delete;
    GameStateGuard& operator=(const GameStateGuard&) = delete;

private:
    std::unique_ptr<SaveBlock> block_;
    std::unique_ptr<ActorTable> actors_;
    PlayStateBlock play_;
    OptionsRecord options_;
    int32_t actorEnd_, monsters_, humans_;
    uint16_t cursorMode_;
    uint32_t screenFlags_, stamp_, random_;
    char exeDir_[4096 + 64];
};

}  // namespace testing_support

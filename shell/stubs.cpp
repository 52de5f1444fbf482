// Placeholders for game-shell operations not built yet; each goes when its real one lands.
#include "engine/main_loop.h"
#include "shell/pending.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include "dungeon/actors.h"
#include "dungeon/daily_dungeon.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "engine/base/archive.h"
#include "engine/main_loop.h"
#include "engine/resources.h"
#include "graphics/cursor.h"
#include "shell/save_file.h"
#include "sound/sound.h"
#include "ui/frame_counters.h"
#include "ui/text_colors.h"

#include <cstdio>

namespace {

// Until the title lands, play starts at once in the dungeon selection.
int InGameScene(int) {
    UpdateBlinkCounters();
    const ModeFrameFn frame = GetModeFrameHook();
    if (frame != nullptr && frame(0) == -1) return -1;
    return 0;
}

// Until the data set holds the story dungeons, each one is a fixture: the
// daily dungeon of a day fixed by its number and difficulty.
int32_t LoadStoryFixture() {
    char path[32];
    StoryDungeonPath(gDungeonIndex + 1, gDifficulty, path);
    bool present = false;
    if (OpenDataArchive(kDataArchive, true) == 0) {
        present = ArchiveHasFile(path) != -1;
        CloseDataArchive();
    }
    if (present) return LoadStoryDungeon();
    MakeDailyDungeon(20000101u + 100u * gDungeonIndex + gDifficulty);
    const DungeonInfo& row = gDungeonTable[gDungeonIndex < kDungeonTableRows ? gDungeonIndex : 0];
    gDungeonType = row.type;
    std::snprintf(gDungeonName, kNameBytes, "%s", row.name);
    return LoadDungeonTileSheet(gDungeonType + 1);
}

bool gResourcesLoaded = false;

// Play needs the data set's pictures; a data folder without them (the
// start-up tests' minimal archive) keeps the empty scene of old.
bool DataSetPresent() {
    bool present = false;
    if (OpenDataArchive(kDataArchive, true) == 0) {
        present = ArchiveHasFile("DATAF\\main.v12") != -1;
        CloseDataArchive();
    }
    return present;
}

}  // namespace

int RunBootScene(int) {
    if (!gResourcesLoaded && !DataSetPresent()) return 0;
    if (!gResourcesLoaded) {
        if (LoadBaseResources() != 0 || SetupUiResources(1) != 0) return -1;
        LoadSeBank();
        gOptions.flags |= kOptionMusicOn | kOptionSoundOn | kOptionAutoSave;
        gResourcesLoaded = true;
    }
    // A new game, replaced by the current slot's save file when it loads.
    ResetSaveData();
    const int read = ReadSaveGame();
    if (read == -1) return -1;
    if (read != 0) ResetSaveData();
    gGameMode = kModeSelect;
    if (LoadTitleImages() != 0) return -1;
    gPlayHooks.bootScene = RunBootScene;
    gPlayHooks.writeSaveGame = WriteSaveGame;
    gPlayHooks.readSaveGame = ReadSaveGame;
    gPlayHooks.loadStoryDungeon = LoadStoryFixture;
    SetSceneCallback(InGameScene);
    gScreenFlags &= ~1u;
    return EnterPlay(0);
}

// The dialogs and the programming mode (wait for the dialog boxes).
int32_t ShowScriptHelp() { return 0; }
int32_t RunProgrammingMode() { return 0; }
// The online services (wait for the ranking and downloads).
int32_t EnterRankingName(int32_t) { return 0; }
int32_t RunDownloadScreen() { return 1; }
// The in-game mode controller (waits for the play screens).
PlayFrameFn gModeFrameHook = nullptr;
int32_t ReturnToTitle(int32_t) {
    StopBgm();
    SetSceneCallback(RunBootScene);
    return 0;
}
int32_t EnterPlay(int32_t) { return 0; }
int32_t CountTopGrades() { return 0; }
int32_t AutoSave(int32_t) { return 0; }
// The results and rewards (wait for the result screens).
int32_t ShowRewardMessage(int32_t, int32_t, const char*) { return 0; }

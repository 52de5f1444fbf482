#include "online/download_hooks.h"

#include "dungeon/play_hooks.h"
#include "online/play_list.h"
#include "online/score_file.h"
#include "online/upload.h"

namespace {

// The results keep a best score only for a dungeon with a row in "sc.dat":
// a file that cannot be created means no rows, not the end of the program.
int32_t LoadScoreRowsForResults(ScoreRow* rows) {
    const int32_t n = LoadScoreFile(rows);
    return n < 0 ? 0 : n;
}

}  // namespace

void InstallDownloadPlayHooks() {
    gPlayHooks.runPlayListScreen = RunPlayListScreen;
    gPlayHooks.loadChosenUserDungeon = LoadChosenUserDungeon;
    gPlayHooks.loadScoreFile = LoadScoreRowsForResults;
    gPlayHooks.saveScoreFile = SaveScoreFile;
    gPlayHooks.uploadDungeon = UploadDungeon;
}

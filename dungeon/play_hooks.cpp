// The hooks of the screens above dungeon play and what an empty hook does.
#include "dungeon/play_hooks.h"

#include "dungeon/dungeon_image.h"

PlayHooks gPlayHooks = {};

int32_t CallRunHelpMenu(int32_t page) { return gPlayHooks.runHelpMenu ? gPlayHooks.runHelpMenu(page) : 0; }
int32_t CallPlayStoryScene(int32_t scene) {
    return gPlayHooks.playStoryScene ? gPlayHooks.playStoryScene(scene) : 0;
}
int32_t CallShowTextPages(const char* const* pages) {
    return gPlayHooks.showTextPages ? gPlayHooks.showTextPages(pages) : 0;
}
int32_t CallUnlockAchievement(int32_t n) {
    return gPlayHooks.unlockAchievement ? gPlayHooks.unlockAchievement(n) : 0;
}
int32_t CallRunAchievementsScreen() {
    return gPlayHooks.runAchievementsScreen ? gPlayHooks.runAchievementsScreen() : 0;
}
int32_t CallRunSystemSettings() { return gPlayHooks.runSystemSettings ? gPlayHooks.runSystemSettings() : 0; }
// Without a dialog the name stays as it is and counts as entered.
int32_t CallInputDungeonName() { return gPlayHooks.inputDungeonName ? gPlayHooks.inputDungeonName() : 1; }
// Without the save file nothing is written, which counts as a failed write.
int32_t CallWriteSaveGame() { return gPlayHooks.writeSaveGame ? gPlayHooks.writeSaveGame() : 1; }
int32_t CallReadSaveGame() { return gPlayHooks.readSaveGame ? gPlayHooks.readSaveGame() : 1; }
void CallDrawTitle(const SurfaceView& view) {
    if (gPlayHooks.drawTitle) gPlayHooks.drawTitle(view);
}
int32_t CallCheckModeAdvance() { return gPlayHooks.checkModeAdvance ? gPlayHooks.checkModeAdvance() : 0; }
int32_t CallCheckDailyDate() { return gPlayHooks.checkDailyDate ? gPlayHooks.checkDailyDate() : 0; }
int32_t CallShowWebRanking(uint32_t player, int32_t dungeon, int32_t score, int32_t mode) {
    return gPlayHooks.showWebRanking ? gPlayHooks.showWebRanking(player, dungeon, score, mode) : 0;
}
int32_t CallSubmitDailyScore(int32_t score) {
    return gPlayHooks.submitDailyScore ? gPlayHooks.submitDailyScore(score) : 0;
}
// Without the download screens there is no dungeon to play: back to the title.
int32_t CallRunPlayListScreen() { return gPlayHooks.runPlayListScreen ? gPlayHooks.runPlayListScreen() : 1; }
int32_t CallLoadChosenUserDungeon() {
    return gPlayHooks.loadChosenUserDungeon ? gPlayHooks.loadChosenUserDungeon() : 1;
}
int32_t CallUploadDungeon() { return gPlayHooks.uploadDungeon ? gPlayHooks.uploadDungeon() : 0; }
int32_t CallLoadStoryDungeon() {
    return gPlayHooks.loadStoryDungeon ? gPlayHooks.loadStoryDungeon() : LoadStoryDungeon();
}
int32_t CallCheckVictoryAchievements() {
    return gPlayHooks.checkVictoryAchievements ? gPlayHooks.checkVictoryAchievements() : 0;
}
// Without the editor the program stays as it is.
int32_t CallEditScriptDialog(char* text, int32_t capacity, int32_t kind) {
    return gPlayHooks.editScriptDialog ? gPlayHooks.editScriptDialog(text, capacity, kind) : 0;
}
// Without the download screens there is no "sc.dat": no rows, nothing written.
int32_t CallLoadScoreFile(ScoreRow* rows) { return gPlayHooks.loadScoreFile ? gPlayHooks.loadScoreFile(rows) : 0; }
int32_t CallSaveScoreFile(const ScoreRow* rows, int32_t count) {
    return gPlayHooks.saveScoreFile ? gPlayHooks.saveScoreFile(rows, count) : 0;
}

// The screens of the game shell and the online services that dungeon play
// opens: help, story scenes, achievements, settings, the name dialog, the save
// file, the boot scene and the daily, ranking and download screens. Those
// folders lie above dungeon play, so it reaches them through these hooks,
// which their start-up fills in. An empty hook does the least that keeps play
// going (no screen is shown; the result is "nothing happened").
#pragma once

#include <cstdint>

struct SurfaceView;
struct ScoreRow;

struct PlayHooks {
    // Game shell.
    int32_t (*runHelpMenu)(int32_t page);           // 0, or -1 to quit
    int32_t (*playStoryScene)(int32_t scene);       // 0 seen, 1 refused, -1 quit
    int32_t (*showTextPages)(const char* const* pages);  // 0, or -1 to quit
    int32_t (*unlockAchievement)(int32_t n);        // 0, or -1 to quit
    int32_t (*runAchievementsScreen)();             // 0, or -1 to quit
    int32_t (*runSystemSettings)();                 // the in-game form: 0, or -1 to quit
    int32_t (*inputDungeonName)();                  // edits gTextBuffer: 1 done, 0 cancelled, -1 quit
    int32_t (*writeSaveGame)();                     // 0 written, 1 not written, -1 out of memory
    int32_t (*readSaveGame)();                      // 0 loaded, 1 missing or invalid, -1 out of memory
    int32_t (*bootScene)(int32_t);                  // the scene a return to the title installs
    void (*drawTitle)(const SurfaceView& view);     // the title behind mode 0
    int32_t (*checkModeAdvance)();                  // -1 quit, 1 stay, 0 go on
    int32_t (*checkVictoryAchievements)();          // 0, or -1 to quit
    // The program editor of an invader of that class on its program text (a
    // buffer of capacity bytes): 1 changed, 0 cancelled, -1 quit.
    int32_t (*editScriptDialog)(char* text, int32_t capacity, int32_t kind);
    // Online services.
    int32_t (*checkDailyDate)();                    // 0, or -1 to quit; updates gServerDay
    int32_t (*showWebRanking)(uint32_t player, int32_t dungeon, int32_t score, int32_t mode);  // 0 / -1
    int32_t (*submitDailyScore)(int32_t score);     // 0, 1 the server day changed, -1 quit
    int32_t (*runPlayListScreen)();                 // 0 a dungeon was loaded, 1 left, -1 quit
    int32_t (*loadChosenUserDungeon)();             // 0 loaded, 1 unreadable (to the title), -1 quit
    int32_t (*uploadDungeon)();                     // 0, or -1 to quit
    int32_t (*loadScoreFile)(ScoreRow* rows);       // "sc.dat": rows read, -1 cannot be created
    int32_t (*saveScoreFile)(const ScoreRow* rows, int32_t count);  // 0
    // The story dungeon loader (LoadStoryDungeon unless a start-up replaces
    // it, as the game does while its data set holds no story dungeons).
    int32_t (*loadStoryDungeon)();                  // 0, or -1 to quit
};
extern PlayHooks gPlayHooks;

int32_t CallRunHelpMenu(int32_t page);
int32_t CallPlayStoryScene(int32_t scene);
int32_t CallShowTextPages(const char* const* pages);
int32_t CallUnlockAchievement(int32_t n);
int32_t CallRunAchievementsScreen();
int32_t CallRunSystemSettings();
int32_t CallInputDungeonName();
int32_t CallWriteSaveGame();
int32_t CallReadSaveGame();
void CallDrawTitle(const SurfaceView& view);
int32_t CallCheckModeAdvance();
int32_t CallCheckVictoryAchievements();
int32_t CallEditScriptDialog(char* text, int32_t capacity, int32_t kind);
int32_t CallLoadScoreFile(ScoreRow* rows);
int32_t CallSaveScoreFile(const ScoreRow* rows, int32_t count);
int32_t CallCheckDailyDate();
int32_t CallShowWebRanking(uint32_t player, int32_t dungeon, int32_t score, int32_t mode);
int32_t CallSubmitDailyScore(int32_t score);
int32_t CallRunPlayListScreen();
int32_t CallLoadChosenUserDungeon();
int32_t CallUploadDungeon();
int32_t CallLoadStoryDungeon();

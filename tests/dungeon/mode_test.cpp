// The mode controller: the modes in turn with their music, the save and load
// keys, the automatic save and its failure notice, the game menu's Back and
// the return to the title.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dungeon/battle.h"
#include "dungeon/dg_file.h"
#include "dungeon/dungeon_image.h"
#include "engine/base/files.h"
#include "tests/dungeon/play_fixture.h"
#include "tests/support/program_folder.h"

namespace {

using ptest::PlayTest;

struct TrackCase {
    const char* name;
    uint32_t kind;
    int dungeon, mode, track;
};

TEST_F(PlayTest, MusicOfEachMode) {
    const TrackCase cases[] = {
        {"selection", 0, 0, kModeSelect, 0},
        {"build phase", 0, 3, kModeBuild, 3},
        {"build phase of story dungeon 19", 0, 19, kModeBuild, 0},
        {"dungeon 19 downloaded", kPlayDownloaded, 19, kModeBuild, 3},
        {"Dungeon Edit & Play", kPlayEditAndPlay, 0, kModeBuild, 5},
        {"battle", kPlayEditAndPlay, 19, kModeBattle, 2},
    };
    for (const TrackCase& c : cases) {
        gPlayKind = c.kind;
        gDungeonIndex = uint16_t(c.dungeon);
        EXPECT_EQ(ModeBgmTrack(c.mode), c.track) << c.name;
    }
}

// A story dungeon ready for battle, loaded by the selection's loader.
class Modes : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        gPlayHooks.loadStoryDungeon = [] {
            dtest::LoadMap({"  E   ", "  E   ", "  E   ", " #.#  ", " #Q$# ", " #### "}, {}, 10, 0);
            BuildDungeonFrame();
            gHumanBlock.count = 1;
            gHumanBlock.rows[0] = WaveEntry{kKindFighter, 1, 1, 0, 0, 1, {}};
            gHumanBlock.timeLimit = 400;
            return 0;
        };
        gProgressFlags = kProgressFirstVisit;
        gPlayHooks.loadStoryDungeon();
    }
};

TEST_F(Modes, TheModesInTurnWithTheirMusic) {
    static int asks;
    asks = 0;
    gPlayHooks.checkModeAdvance = [] {
        ++asks;
        return 0;
    };
    gGameMode = kModeSelect;
    AnswerWith(kVkReturn);
    ASSERT_EQ(AdvanceMode(), 0);
    EXPECT_EQ(gGameMode, kModeBuild);
    EXPECT_EQ(gBgmIndex, 3);
    ASSERT_EQ(AdvanceMode(), 0);
    EXPECT_EQ(gGameMode, kModeBattle);
    EXPECT_EQ(gBgmIndex, 2);
    EXPECT_NE(gEditorFlags & kEditorBattle, 0u);
    ASSERT_EQ(AdvanceMode(), 0);
    StopAnswering();
    EXPECT_EQ(gGameMode, kModeSelect);  // 3 leads back to 1
    EXPECT_EQ(gBgmIndex, 0);
    EXPECT_EQ(gEditorFlags & kEditorBattle, 0u);
    EXPECT_EQ(asks, 3);
    // The advance hook can hold the mode.
    gPlayHooks.checkModeAdvance = [] { return 1; };
    EXPECT_EQ(AdvanceMode(), 0);
    EXPECT_EQ(gGameMode, kModeSelect);
}

TEST_F(Modes, EnteringPlayRunsTheModesFrame) {
    gGameMode = kModeSelect;
    gProgressFlags |= kProgressSavedInPlay;
    // LoadShopImages needs the data archive; the test's play starts at the mode.
    ASSERT_EQ(InitGameMode(kModeSelect, 0), 0);
    SetModeFrameHook(RunGameModeFrame);
    EXPECT_EQ(GetModeFrameHook(), &RunGameModeFrame);
    Frame();
    EXPECT_EQ(GetModeFrameHook()(0), 0);
    // Clearing the play state block drops the hook.
    std::memset(&gPlayStateBlock, 0, sizeof gPlayStateBlock);
    EXPECT_EQ(GetModeFrameHook(), nullptr);
}

// Records the save file's writes and reads through the shell's hooks.
struct SaveFile {
    static inline int writes = 0, reads = 0;
    static inline uint32_t flagsAtWrite = 0;
    static inline uint32_t loadedFlags = 0;
    static inline uint8_t loadedMode = 0;
    static void Install() {
        writes = reads = 0;
        gPlayHooks.writeSaveGame = [] {
            ++writes;
            flagsAtWrite = gProgressFlags;
            return 0;
        };
        gPlayHooks.readSaveGame = [] {
            ++reads;
            gProgressFlags = loadedFlags;
            gGameMode = loadedMode;
            gBgmIndex = 7;  // the file's music
            return 0;
        };
    }
};

class SaveKeys : public Modes {
protected:
    void SetUp() override {
        Modes::SetUp();
        SaveFile::Install();
        gGameMode = kModeBuild;
        headless::KeyDown(kVkControl);
    }
    void TearDown() override {
        headless::SetAsyncKey('S', false);
        headless::SetAsyncKey('L', false);
        headless::KeyUp(kVkControl);
        Modes::TearDown();
    }
    int32_t Keys(int key, int answer) {
        headless::SetAsyncKey(key, true);
        Frame();
        AnswerWith(answer);
        const int32_t r = HandleSaveLoadKeys();
        StopAnswering();
        headless::SetAsyncKey(key, false);
        return r;
    }
};

TEST_F(SaveKeys, CtrlSAsksThenSavesInPlay) {
    EXPECT_EQ(Keys('S', kVkEscape), 2);
    EXPECT_EQ(SaveFile::writes, 0);
    EXPECT_TRUE(text.SawGlyphs(4));  // "SAVE"
    headless::KeyDown(kVkControl);
    EXPECT_EQ(Keys('S', kVkReturn), 2);
    EXPECT_EQ(SaveFile::writes, 1);
    EXPECT_NE(SaveFile::flagsAtWrite & kProgressSavedInPlay, 0u);
    EXPECT_EQ(gProgressFlags & kProgressSavedInPlay, 0u);  // only during the write
}

TEST_F(SaveKeys, CtrlSIsIgnoredInABattle) {
    gEditorFlags |= kEditorBattle;
    EXPECT_EQ(Keys('S', kVkReturn), 0);
    EXPECT_EQ(SaveFile::writes, 0);
    EXPECT_TRUE(text.seen.empty());
}

TEST_F(SaveKeys, CtrlSInDungeonEditAndPlayAsksForTheDungeonsName) {
    static int prompts;
    prompts = 0;
    gPlayHooks.inputDungeonName = [] {
        ++prompts;
        return 0;  // cancelled
    };
    gPlayKind = kPlayEditAndPlay;
    headless::ClearAudioLog();
    EXPECT_EQ(Keys('S', kVkReturn), 2);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(text.SawGlyphs(4));  // no save question
    EXPECT_EQ(SaveFile::writes, 0);
    EXPECT_EQ(uitest::PlayedSounds(), (std::vector<int>{22, 1}));
}

TEST_F(SaveKeys, CtrlLOfAFileNotSavedInPlayGoesToTheTitle) {
    static int boots;
    boots = 0;
    gPlayHooks.bootScene = [](int32_t) {
        ++boots;
        return 0;
    };
    gBgmIndex = 3;
    SaveFile::loadedFlags = 0;
    EXPECT_EQ(Keys('L', kVkReturn), 3);
    EXPECT_EQ(SaveFile::reads, 1);
    EXPECT_EQ(gBgmIndex, 3);  // the music of before the load, not the file's
    EXPECT_EQ(gSaveLoadResult, 1);
    EXPECT_NE(gEditorFlags & kEditorLoaded, 0u);
    EXPECT_EQ(CallSceneCallback(), 0);
    EXPECT_EQ(boots, 1);
    SetSceneCallback(nullptr);
}

TEST_F(SaveKeys, CtrlLOfAFileSavedInTheBuildPhaseResumesIt) {
    gBgmIndex = 0;
    SaveFile::loadedFlags = kProgressSavedInPlay;
    SaveFile::loadedMode = kModeBuild;
    gGameMode = kModeSelect;
    EXPECT_EQ(Keys('L', kVkReturn), 3);
    EXPECT_EQ(gGameMode, kModeBuild);
    EXPECT_EQ(GetModeFrameHook(), &RunGameModeFrame);
    EXPECT_EQ(gBgmIndex, 3);  // kept across the load, then the build phase's track
    // Cancelled: nothing is read.
    headless::KeyDown(kVkControl);
    EXPECT_EQ(Keys('L', kVkEscape), 0);
    EXPECT_EQ(SaveFile::reads, 1);
}

// A save file that is missing or refused loads nothing: the failure is shown
// and play goes on in the same mode, with its scene, music and state.
TEST_F(SaveKeys, CtrlLOfAFileThatDoesNotLoadKeepsTheGameInProgress) {
    gPlayHooks.readSaveGame = [] {
        ++SaveFile::reads;
        return 1;
    };
    static int boots;
    boots = 0;
    gPlayHooks.bootScene = [](int32_t) {
        ++boots;
        return 0;
    };
    gBgmIndex = 3;
    gProgressFlags = kProgressFirstVisit;
    SetModeFrameHook(RunGameModeFrame);
    headless::ClearAudioLog();
    EXPECT_EQ(Keys('L', kVkReturn), 0);
    EXPECT_EQ(SaveFile::reads, 1);
    EXPECT_TRUE(text.SawGlyphs(11));  // "Load failed." (the test font draws no space)
    const std::vector<int> sounds = uitest::PlayedSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 1), sounds.end());
    EXPECT_EQ(gSaveLoadResult, 0);
    EXPECT_EQ(gEditorFlags & kEditorLoaded, 0u);
    EXPECT_EQ(gGameMode, kModeBuild);
    EXPECT_EQ(gBgmIndex, 3);
    EXPECT_EQ(gProgressFlags, uint32_t(kProgressFirstVisit));
    EXPECT_EQ(GetModeFrameHook(), &RunGameModeFrame);
    EXPECT_EQ(CallSceneCallback(), 0);
    EXPECT_EQ(boots, 0);  // no return to the title
}

TEST_F(Modes, AutoSaveWritesOnlyWhenItsOptionIsOn) {
    SaveFile::Install();
    gGameMode = kModeBuild;
    EXPECT_EQ(AutoSave(0), 0);
    EXPECT_EQ(SaveFile::writes, 0);
    gOptions.flags |= kOptionAutoSave;
    EXPECT_EQ(AutoSave(0), 0);
    EXPECT_EQ(SaveFile::writes, 1);
    EXPECT_NE(SaveFile::flagsAtWrite & kProgressSavedInPlay, 0u);
    // Dungeon Edit & Play in a battle, or forced, writes the save file too.
    gPlayKind = kPlayEditAndPlay;
    gEditorFlags |= kEditorBattle;
    EXPECT_EQ(AutoSave(0), 0);
    EXPECT_EQ(SaveFile::writes, 2);
    gEditorFlags &= ~uint32_t(kEditorBattle);
    EXPECT_EQ(AutoSave(1), 0);
    EXPECT_EQ(SaveFile::writes, 3);
}

TEST_F(Modes, AQuietSaveThatFailsIsReportedTheNextFrame) {
    SaveFile::Install();
    gPlayKind = kPlayEditAndPlay;
    gGameMode = kModeBuild;
    gOptions.flags |= kOptionAutoSave;
    // A program folder whose "DG" is a file: the dungeon file cannot be written there.
    testing_support::ProgramFolder folder;
    folder.Write("DG", "not a folder");
    const std::string savedExeDir = gExeDir;
    struct RestoreExeDir {
        const std::string& dir;
        ~RestoreExeDir() { std::strcpy(gExeDir, dir.c_str()); }
    } restore{savedExeDir};
    std::strcpy(gExeDir, (folder.Dir() + "/").c_str());
    ASSERT_EQ(SaveUserDungeon(gEditSlot, 1), 1);
    headless::ClearAudioLog();
    EXPECT_EQ(AutoSave(0), 0);
    EXPECT_TRUE(IsSaveNoticePending());
    EXPECT_TRUE(text.seen.empty());  // nothing shown during the save itself
    // The next frame of play shows it.
    AnswerWith(kVkReturn);
    EXPECT_EQ(ShowPendingSaveNotice(), 0);
    StopAnswering();
    EXPECT_FALSE(IsSaveNoticePending());
    EXPECT_TRUE(text.SawGlyphs(11));  // "Save failed." (the test font draws no space)
    // A save asked for by name reports the failure too: not saved.
    gPlayHooks.inputDungeonName = [] { return 1; };
    EXPECT_EQ(SaveUserDungeonAs(0, 0), 0);
}

TEST_F(Modes, BackInTheGameMenu) {
    gGameMode = kModeBuild;
    gEditorFlags |= kEditorRetry;
    // Item 4 "Back" at (480, 325) in story play: to the selection, no question.
    script.Set({{2, [] { headless::MouseMove(480, 325); }},
                {3, [] { headless::LeftDown(480, 325); }},
                {4, [] { headless::LeftUp(480, 325); }}});
    EXPECT_EQ(RunGameMenu(), 0);
    EXPECT_EQ(gGameMode, kModeSelect);
    EXPECT_EQ(gEditorFlags & kEditorRetry, 0u);
    EXPECT_FALSE(text.SawGlyphs(11));
}

TEST_F(Modes, BackInABattleAsksFirst) {
    gGameMode = kModeBattle;
    gEditorFlags |= uint32_t(kEditorBattle) | kEditorRetry;
    // The question is cancelled: the battle goes on with its flag.
    script.Set({{2, [] { headless::MouseMove(480, 325); }},
                {3, [] { headless::LeftDown(480, 325); }},
                {4, [] { headless::LeftUp(480, 325); }},
                {8, [] { headless::KeyDown(kVkEscape); }},
                {9, [] { headless::KeyUp(kVkEscape); }}});
    headless::ClearAudioLog();
    EXPECT_EQ(RunGameMenu(), 0);
    EXPECT_EQ(gGameMode, kModeBattle);
    EXPECT_NE(gEditorFlags & kEditorBattle, 0u);
    EXPECT_NE(gEditorFlags & kEditorRetry, 0u);
    const std::vector<int> sounds = uitest::PlayedSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 6), sounds.end());  // the question's sound
}

TEST_F(Modes, ReturnToTheTitleCanBeCancelled) {
    static int boots;
    boots = 0;
    gPlayHooks.bootScene = [](int32_t) {
        ++boots;
        return 0;
    };
    SceneFn kept = SetSceneCallback(nullptr);
    AnswerWith(kVkEscape);
    EXPECT_EQ(ReturnToTitle(2), 0);
    StopAnswering();
    EXPECT_TRUE(text.SawGlyphs(14));
    EXPECT_EQ(CallSceneCallback(), 0);
    EXPECT_EQ(boots, 0);
    EXPECT_EQ(ReturnToTitle(0), 0);  // no question
    EXPECT_NE(gScreenFlags & 1u, 0u);
    EXPECT_EQ(CallSceneCallback(), 0);
    EXPECT_EQ(boots, 1);
    SetSceneCallback(kept);
    gScreenFlags = 0;
}

}  // namespace

namespace {

// Esc pressed while a long tick runs opens the game menu there, between two
// actors: cancelled, the tick goes on to its end in the battle; "Back" with OK
// ends the tick at once and leaves the battle.
TEST_F(Modes, EscDuringALongTickOpensTheGameMenuThere) {
    struct Case {
        const char* what;
        bool back;
        int tick;  // BattleTick's result
        bool inBattle;
    };
    const Case cases[] = {{"cancelled", false, 0, true}, {"Back, OK", true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayHooks.loadStoryDungeon();
        gGameMode = kModeBattle;
        gEditorFlags |= uint32_t(kEditorBattle);
        for (int x : {12, 13}) {  // two monsters: the window is looked at after the first
            const int32_t i = CreateActor(kKindZombie, 0, 0, 1);
            ASSERT_NE(SpawnActor(x, 4, kKindZombie, i), nullptr);
        }
        StartBattleWithSeed(3);
        gArrivalCountdown = kNoArrivalLeft;
        static int presents;
        presents = 0;
        headless::OnPresent([back = c.back](int) {
            const int n = ++presents;
            if (n == 2) headless::KeyUp(kVkEscape);
            if (!back) {
                if (n == 4) headless::KeyDown(kVkEscape);  // the menu is cancelled
                if (n == 5) headless::KeyUp(kVkEscape);
                return;
            }
            if (n == 3) headless::MouseMove(480, 325);  // "Back"
            if (n == 4) headless::LeftDown(480, 325);
            if (n == 5) headless::LeftUp(480, 325);
            if (n > 7) {  // OK to the end-the-battle question, then Enter to what follows
                if (n % 2) headless::KeyDown(kVkReturn);
                else headless::KeyUp(kVkReturn);
            }
            if (n > 1000) headless::CloseWindow();
        });
        headless::ClearAudioLog();
        headless::AdvanceMs(250);  // the tick has run long before its first actor is done
        headless::KeyDown(kVkEscape);
        const int32_t ticks = gBattleTick;
        EXPECT_EQ(BattleTick(), c.tick);
        StopAnswering();
        EXPECT_GT(presents, 3);  // the menu ran inside the tick
        const std::vector<int> sounds = uitest::PlayedSounds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), 22), sounds.end());  // the menu's sound
        EXPECT_EQ(gBattleTick, ticks + 1);
        EXPECT_EQ(gBattleResult, kResultRunning);
        EXPECT_EQ(gGameMode == kModeBattle, c.inBattle);
        EXPECT_EQ((gEditorFlags & kEditorBattle) != 0, c.inBattle);
    }
}

TEST_F(Modes, BackInABattleWithOkLeadsToTheSameDungeonsBuildPhase) {
    static int loads;
    loads = 0;
    gPlayHooks.loadStoryDungeon = [] {
        ++loads;
        dtest::LoadMap({"  E   ", "  E   ", "  E   ", " #.#  ", " #Q$# ", " #### "}, {}, 10, 0);
        BuildDungeonFrame();
        return 0;
    };
    gGameMode = kModeBattle;
    gEditorFlags |= uint32_t(kEditorBattle) | kEditorRetry;
    gUndoSlots[kUndoLastBattle].valid = 1;
    // Back, then Enter: OK to the end-the-battle question and Yes to the restore question.
    headless::OnPresent([n = 0](int) mutable {
        ++n;
        if (n == 2) headless::MouseMove(480, 325);
        if (n == 3) headless::LeftDown(480, 325);
        if (n == 4) headless::LeftUp(480, 325);
        if (n > 6) {
            if (n % 2) headless::KeyDown(kVkReturn);
            else headless::KeyUp(kVkReturn);
        }
        if (n > 1000) headless::CloseWindow();
    });
    EXPECT_EQ(RunGameMenu(), 0);
    StopAnswering();
    EXPECT_EQ(loads, 1);               // the same story dungeon again
    EXPECT_EQ(gGameMode, kModeBuild);  // straight into its build phase
    EXPECT_NE(gEditorFlags & kEditorRetry, 0u);
    EXPECT_EQ(gEditorFlags & kEditorBattle, 0u);
}

}  // namespace

// The dungeon selection: the story table, grades, the browsing gates, the
// difficulty buttons, browsing and choosing with scripted input, the Ctrl+C
// wipe and the monster unlocks.
#include "dungeon/combat.h"
#include "dungeon/dungeon_table.h"
#include "engine/base/boxes.h"
#include "tests/dungeon/play_fixture.h"

namespace {

using ptest::PlayTest;
using uitest::PlayedSounds;

struct GradeCase {
    int dungeon, difficulty, score, grade;
};

TEST(DungeonTable, GradesFromTheDifficultysBase) {
    // Dungeon 0 at Easy: base 10,000, threshold 19,200, so the steps of the
    // 9,200 points lie at 7,360 (80 %), 8,280 (90 %), 8,740 (95 %) and 8,970.
    const GradeCase cases[] = {
        {0, 0, 19201, 0}, {0, 0, 19200, 1}, {0, 0, 11760, 5}, {0, 0, 17360, 5}, {0, 0, 17361, 4},
        {0, 0, 18280, 4}, {0, 0, 18281, 3}, {0, 0, 18740, 3}, {0, 0, 18741, 2}, {0, 0, 18970, 2},
        {0, 0, 18971, 1}, {0, 1, 30763, 0}, {0, 1, 30762, 1}, {33, 2, 93201, 0}, {0, 0, 0, 5},
        {35, 0, 99999, 4},  // the row of -1
        {39, 1, 99999, 4},  // past the rows of thresholds
    };
    for (const GradeCase& c : cases)
        EXPECT_EQ(GradeScore(c.dungeon, c.difficulty, c.score), c.grade)
            << c.dungeon << " " << c.difficulty << " " << c.score;
}

TEST(DungeonTable, RowsOfTheStory) {
    EXPECT_STREQ(gDungeonTable[0].name, "Tutorial Dungeon");
    EXPECT_EQ(gDungeonTable[19].type, kDungeonFire);
    EXPECT_EQ(gDungeonTable[19].number, 5);
    EXPECT_STREQ(gDungeonTable[19].name, "Morvane");
    EXPECT_EQ(gDungeonTable[31].type, kDungeonIce);
    EXPECT_STREQ(gDungeonTable[33].name, "Happy Knight");
    EXPECT_EQ(gDungeonTable[39].number, 20);
    EXPECT_EQ(gDungeonTable[40].number, 0);  // the zero row ends the table
    int stone = 0, fire = 0, ice = 0;
    for (int i = 0; i < kGradedDungeons; ++i) {
        const DungeonInfo& r = gDungeonTable[i];
        // Numbers count up within each type.
        const int expected = r.type == kDungeonStone ? ++stone : r.type == kDungeonFire ? ++fire : ++ice;
        EXPECT_EQ(r.number, expected) << i;
    }
    EXPECT_EQ(gGradeThresholds[34][0], 0);
    EXPECT_EQ(gGradeThresholds[35][2], -1);
}

TEST_F(PlayTest, CountTopGradesStopsAtTheFirstDungeonNeverWon) {
    gProgress[0] = {{19201, 30763, 0}, 0, 0x3, {}};
    gProgress[1] = {{99999, 0, 0}, 0, 0x1, {}};
    gProgress[3] = {{99999, 99999, 99999}, 0, 0x7, {}};  // after a record never won
    EXPECT_EQ(CountTopGrades(), 3);
}

struct BrowseCase {
    const char* name;
    int index;
    uint8_t cleared;
    uint32_t special;
    int previous, next;
};

TEST_F(PlayTest, BrowsingGates) {
    const BrowseCase cases[] = {
        {"dungeon 0 won only at Easy leads nowhere", 0, 0x1, 0, 0, 0},
        {"dungeon 0 needs its Hard win", 0, 0x4, 0, 0, 1},
        {"dungeon 0 won at Normal and Easy is not enough", 0, 0x3, 0, 0, 0},
        {"a dungeon never won", 5, 0x0, 0, 1, 0},
        {"won at Easy only", 5, 0x1, 0, 1, 0},
        {"won at Normal", 5, 0x2, 0, 1, 1},
        {"dungeon 19 without the special unlock", 19, 0x7, 0, 1, 0},
        {"dungeon 19 with the special unlock", 19, 0x7, 1, 1, 1},
        {"the last row", 39, 0x7, 1, 1, 0},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(gProgress, 0, sizeof gProgress);
        gDungeonIndex = uint16_t(c.index);
        gProgress[c.index].cleared = c.cleared;
        gSpecialUnlocks = c.special;
        EXPECT_EQ(CanSelectPrevious(), c.previous);
        EXPECT_EQ(CanSelectNext(), c.next);
    }
}

struct DifficultyCase {
    const char* name;
    int index;
    uint8_t cleared;
    uint8_t easy, normal, hard;
};

TEST_F(PlayTest, DifficultyButtonsFollowTheClears) {
    const DifficultyCase cases[] = {
        {"dungeon 0 never won", 0, 0x0, 1, 0, 0},
        {"dungeon 0 won at Easy", 0, 0x1, 1, 1, 0},
        {"dungeon 1 won at Easy and Normal", 1, 0x3, 1, 1, 1},
        {"dungeon 2 won at Easy only", 2, 0x1, 1, 1, 0},
        {"dungeon 2 never won keeps Normal open", 2, 0x0, 1, 1, 0},
        {"dungeon 5 won at Normal", 5, 0x2, 1, 1, 1},
    };
    for (const DifficultyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SetupSelectionButtons(), 0);
        // A previous dungeon's gates do not stay behind.
        gDungeonIndex = 0;
        UpdateDifficultyButtons();
        std::memset(gProgress, 0, sizeof gProgress);
        gDungeonIndex = uint16_t(c.index);
        gProgress[c.index].cleared = c.cleared;
        UpdateDifficultyButtons();
        const UiButton* b = GetButtonSet(1);
        EXPECT_EQ(b[0].state, c.easy);
        EXPECT_EQ(b[1].state, c.normal);
        EXPECT_EQ(b[2].state, c.hard);
        EXPECT_EQ(b[3].state, kButtonNormal);
        EXPECT_EQ(b[4].state, kButtonDisabled);
    }
}

TEST_F(PlayTest, MonsterUnlocksAndTheToolbarsNegativeIndexes) {
    gUnlockedMonsters = 0x5;  // kinds 2 and 4
    EXPECT_EQ(IsMonsterUnlocked(0), 1);
    EXPECT_EQ(IsMonsterUnlocked(1), 0);
    EXPECT_EQ(IsMonsterUnlocked(2), 1);
    EXPECT_EQ(IsMonsterUnlocked(6), 0);
    EXPECT_EQ(IsMonsterUnlocked(7), 1);
    // The entrance and queen buttons (19, 20) ask for -2 and -1: always shown.
    EXPECT_EQ(IsMonsterUnlocked(-2), 1);
    EXPECT_EQ(IsMonsterUnlocked(-1), 1);
    gUnlockedMonsters = 0;
    EXPECT_EQ(IsMonsterUnlocked(-1), 1);
}

// The story screen, entered as the mode controller does, with the notices already seen.
class Selection : public PlayTest {
protected:
    void Enter() {
        gProgressFlags = kProgressFirstVisit | kProgressTipEasyWon | kProgressTipHardWon | kProgressTipNormalWon |
                         kProgressTipSecondWon;
        gGameMode = kModeSelect;
        ASSERT_EQ(InitSelectMode(0), 0);
        headless::ClearAudioLog();
    }
    // One frame of the mode with the key held.
    int32_t FrameWithKey(int vk) {
        headless::KeyDown(vk);
        Frame();
        const int32_t r = RunSelectMode();
        headless::KeyUp(vk);
        Frame();
        return r;
    }
};

TEST_F(Selection, ArrowsBrowseWithinTheGates) {
    gProgress[0].cleared = 0x7;
    gProgress[1].cleared = 0x2;
    Enter();
    EXPECT_EQ(gBgmIndex, 0);  // the selection music
    EXPECT_EQ(FrameWithKey(kVkRight), 0);
    EXPECT_EQ(gDungeonIndex, 1);
    // The focus grid takes the arrow too (sound 2), then the browse sounds 43.
    EXPECT_EQ(PlayedSounds(), (std::vector<int>{2, 43}));
    EXPECT_EQ(gSelectArrowFlash[1], 4);
    EXPECT_EQ(FrameWithKey(kVkRight), 0);
    EXPECT_EQ(gDungeonIndex, 2);  // dungeon 1 was won at Normal
    headless::ClearAudioLog();
    EXPECT_EQ(FrameWithKey(kVkRight), 0);
    EXPECT_EQ(gDungeonIndex, 2);  // dungeon 2 never won: the right arrow is not offered
    EXPECT_EQ(PlayedSounds(), std::vector<int>{2});
    EXPECT_EQ(FrameWithKey(kVkLeft), 0);
    EXPECT_EQ(gDungeonIndex, 1);
    EXPECT_EQ(gSelectArrowFlash[0], 4);
    // Hard is open on dungeon 1 (won at Normal), Normal too (won at Easy is not recorded: closed).
    EXPECT_EQ(GetButtonSet(1)[2].state, kButtonNormal);
    EXPECT_EQ(GetButtonSet(1)[1].state, kButtonDisabled);
}

TEST_F(Selection, ClickOnTheRightPanelBrowses) {
    gProgress[0].cleared = 0x4;
    Enter();
    headless::MouseMove(700, 150);
    Frame();
    RunSelectMode();
    EXPECT_EQ(gSelectArrowFlash[1], 4);  // pointed at
    EXPECT_EQ(gDungeonIndex, 0);
    headless::LeftDown(700, 150);
    Frame();
    EXPECT_EQ(RunSelectMode(), 0);
    EXPECT_EQ(gDungeonIndex, 1);
    headless::LeftUp(700, 150);
    Frame();
}

TEST_F(Selection, ChoosingADifficultyLoadsTheDungeonAndEntersTheBuildPhase) {
    static int loads;
    loads = 0;
    gPlayHooks.loadStoryDungeon = [] {
        ++loads;
        dtest::LoadMap({"  E  ", " #.# ", " #Q# ", " ### "}, {}, 10, 0);
        return 0;
    };
    gProgress[0].cleared = 0x4;
    gProgress[1].cleared = 0x1;
    Enter();
    EXPECT_EQ(FrameWithKey(kVkRight), 0);
    // A click on Normal (button 1 at 350, 192).
    headless::MouseMove(400, 200);
    Frame();
    RunSelectMode();
    headless::LeftDown(400, 200);
    Frame();
    RunSelectMode();
    headless::LeftUp(400, 200);
    Frame();
    AnswerWith(kVkReturn);
    EXPECT_EQ(RunSelectMode(), 0);
    StopAnswering();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(gGameMode, kModeBuild);
    EXPECT_EQ(gLastStoryDungeon, 1);
    EXPECT_EQ(gDifficulty, 1);
    EXPECT_STREQ(gDungeonName, "Wall Death");
    EXPECT_EQ(gBgmIndex, 3);  // the build music
    // The baseline was marked: the queen's cell is preset.
    EXPECT_NE(CellAt(12, 2).flags & kCellPreset, 0);
}

TEST_F(Selection, StoryDungeonsPastTheTableSayComingSoon) {
    gDungeonIndex = 34;
    gLastStoryDungeon = 34;
    Enter();
    headless::MouseMove(400, 170);
    Frame();
    RunSelectMode();
    headless::LeftDown(400, 170);
    Frame();
    RunSelectMode();
    headless::LeftUp(400, 170);
    Frame();
    const size_t boxes = headless::Boxes().size();
    EXPECT_EQ(RunSelectMode(), 0);
    ASSERT_EQ(headless::Boxes().size(), boxes + 1);
    EXPECT_EQ(headless::Boxes().back().text, "Coming soon...");
    EXPECT_EQ(PlayedSounds(), std::vector<int>{5});
    EXPECT_EQ(gGameMode, kModeSelect);
}

TEST_F(Selection, CtrlCAsksBeforeItWipesAScore) {
    gProgress[0] = {{15000, 25000, 0}, 0, 0x3, {}};
    Enter();
    headless::MouseMove(400, 200);  // over Normal
    headless::KeyDown(kVkControl);
    headless::SetAsyncKey('C', true);
    Frame();
    AnswerWith(kVkEscape);  // the question is cancelled
    EXPECT_EQ(RunSelectMode(), 0);
    StopAnswering();
    EXPECT_EQ(gProgress[0].bestScore[1], 25000);
    EXPECT_EQ(gProgress[0].cleared, 0x3);
    headless::KeyDown(kVkControl);
    Frame();
    AnswerWith(kVkReturn);  // OK
    EXPECT_EQ(RunSelectMode(), 0);
    StopAnswering();
    headless::SetAsyncKey('C', false);
    headless::KeyUp(kVkControl);
    EXPECT_EQ(gProgress[0].bestScore[1], 0);
    EXPECT_EQ(gProgress[0].cleared, 0x1);
    EXPECT_EQ(gProgress[0].bestScore[0], 15000);
}

TEST_F(Selection, EscAsksToReturnToTheTitle) {
    static int boots;
    boots = 0;
    gPlayHooks.bootScene = [](int32_t) {
        ++boots;
        return 0;
    };
    Enter();
    headless::KeyDown(kVkEscape);
    Frame();
    AnswerWith(kVkReturn);
    EXPECT_EQ(RunSelectMode(), 0);
    StopAnswering();
    EXPECT_TRUE(text.SawGlyphs(14));  // the plain return-to-title question
    EXPECT_EQ(CallSceneCallback(), 0);
    EXPECT_EQ(boots, 1);
    SetSceneCallback(nullptr);
}

}  // namespace

namespace {

TEST_F(PlayTest, TheSelectionsNoticesShowOncePerSave) {
    gGameMode = kModeSelect;
    gProgress[0].cleared = 0x1;  // dungeon 0 won at Easy
    AnswerWith(kVkReturn);
    ASSERT_EQ(InitSelectMode(0), 0);
    StopAnswering();
    EXPECT_TRUE(text.SawGlyphs(1));  // the first visit
    EXPECT_TRUE(text.SawGlyphs(2));  // the Easy win's balloon
    EXPECT_FALSE(text.SawGlyphs(3));
    EXPECT_EQ(gProgressFlags, uint32_t(kProgressFirstVisit | kProgressTipEasyWon));
    // Won at Hard and Normal too: their notices show now; nothing shows twice.
    gProgress[0].cleared = 0x7;
    text.seen.clear();
    uitest::FillFrame(0);  // no panel of before shows through the screen's dissolve
    AnswerWith(kVkReturn);
    ASSERT_EQ(InitSelectMode(0), 0);
    StopAnswering();
    EXPECT_FALSE(text.SawGlyphs(1));
    EXPECT_FALSE(text.SawGlyphs(2));
    EXPECT_TRUE(text.SawGlyphs(3));
    EXPECT_TRUE(text.SawGlyphs(4));
    text.seen.clear();
    uitest::FillFrame(0);
    AnswerWith(kVkReturn);
    ASSERT_EQ(InitSelectMode(0), 0);
    StopAnswering();
    EXPECT_TRUE(text.seen.empty());
}

TEST_F(PlayTest, TheDailyTipShowsOnceSinceStartUp) {
    static int builds;
    builds = 0;
    gPlayKind = kPlayDaily;
    gGameMode = kModeSelect;
    // The mode advances to the build phase: leave it at the selection here.
    gPlayHooks.checkModeAdvance = [] {
        ++builds;
        return 1;
    };
    AnswerWith(kVkReturn);
    EXPECT_EQ(InitSelectMode(0), -1);  // no tile sheet to load in the test machine
    StopAnswering();
    EXPECT_TRUE(text.SawGlyphs(6));
    EXPECT_EQ(gSelectTipShown, 1);
    EXPECT_EQ(gDifficulty, 1);
    EXPECT_GE(gHumanBlock.count, 10);  // the day's dungeon is in place
}

}  // namespace

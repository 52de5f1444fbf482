// Results of a won battle: the score and its terms, the best score of each
// play kind, the clear rewards granted once, and the result screens after
// battles won, lost and timed out.
#include "dungeon/battle.h"
#include "dungeon/game_script.h"
#include "dungeon/results.h"
#include "tests/dungeon/battle_fixture.h"
#include "tests/dungeon/play_fixture.h"

namespace {

using ptest::PlayTest;

// Swaps the result messages for short texts and resets the unlocks around each test. Score rows
// live in memory, and the two static hooks stand in for the score file when a test installs them.
class ResultsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // The addresses of the message tables are kept before they are replaced. The replacements
        // are members of the fixture, so TearDown has to put the old tables back before the object
        // goes away.
        kept_ = {gMsgVictory, gMsgRewards, gMsgRetry};
        gMsgVictory = victory_;
        gMsgRewards = rewards_;
        gMsgRetry = retry_;
        gUnlockedItems = 0;
        // Only bit 0 is set, which leaves bit 1 clear for the reward test to see it granted.
        gUnlockedClasses = 1;
        std::memset(gUserDungeonName, 0, sizeof gUserDungeonName);
        rows_.clear();
        saves_ = 0;
    }
    void TearDown() override {
        StopAnswering();
        gMsgVictory = kept_[0];
        gMsgRewards = kept_[1];
        gMsgRetry = kept_[2];
        gUnlockedItems = 0;
        gUnlockedClasses = 0;
        gBattleOutcome = {};
        PlayTest::TearDown();
    }

    // The score of the worked example: Normal, 2 slime children, 1,500 ticks
    // left, 3 zombies, 120 Ghost and 8 traps besides a chest.
    static void SetUpExample() {
        // The ticks left are 2000 - 500 = 1500. The chest placed last must not count, so nine trap
        // cells give a trap term of 8.
        gDifficulty = 1;
        gHumanBlock.timeLimit = 2000;
        gBattleTick = 500;
        ASSERT_NE(CreateActor(kKindSlimeChild, 0, 0, 1), 0);
        ASSERT_NE(CreateActor(kKindSlimeChild, 0, 0, 1), 0);
        gZombieStock = 3;
        gGhost = 120;
        for (int i = 0; i < 8; ++i) CellAt(5 + i, 10).trapKind = 11;
        CellAt(5, 12).trapKind = kTrapChest;
    }

    // "sc.dat" as the hooks see it.
    static inline std::vector<ScoreRow> rows_;
    static inline int saves_ = 0;
    static int32_t LoadRows(ScoreRow* out) {
        for (size_t i = 0; i < rows_.size(); ++i) out[i] = rows_[i];
        return int32_t(rows_.size());
    }
    // Replaces the whole list, as rewriting the file would, and counts the call so that a test can
    // tell a save from no save.
    static int32_t SaveRows(const ScoreRow* in, int32_t n) {
        rows_.assign(in, in + n);
        ++saves_;
        return 0;
    }
    static ScoreRow Row(const char* name, int32_t best) {
        ScoreRow r = {};
        std::snprintf(r.name, sizeof r.name, "%s", name);
        r.bestScore = best;
        return r;
    }

private:
    const char* victory_[2] = {"VVV", "VVVV"};
    // The format arguments must match what the reward code passes: the sixth message takes a
    // number and then a text, the others one text.
    const char* rewards_[7] = {"R1%s", "R2%s", "R3%s", "R4%s", "R5%s", "R6%d%s", "R7%s"};
    const char* retry_[3] = {"AGAINTIMEUP", "AGAIN", "CLEARED"};
    std::array<const char* const*, 3> kept_{};
};

TEST_F(ResultsTest, TheScoreOfTheWorkedExample) {
    SetUpExample();
    const ScoreTerms s = ComputeScoreTerms(0);
    EXPECT_EQ(s.base, 20000);
    EXPECT_EQ(s.slimes, 2);
    EXPECT_EQ(s.timeBonus, 1500);
    EXPECT_EQ(s.zombies, 3);
    EXPECT_EQ(s.ghost, 120);
    EXPECT_EQ(s.traps, 8);
    // 20000 is the base, and the other terms bring 17700. The Ghost gives 12000 of that at 100
    // each, the rate the timed-out battle below shows with 7 Ghost for 700 points.
    EXPECT_EQ(s.total, 37700);
    gBattleResult = kResultLastInvaderDied;
    EXPECT_EQ(BattleScore(), 37700);
}

// An argument of 1 drops the base alone: 37700 - 20000 = 17700. BattleScore makes the same choice
// from gBattleResult.
TEST_F(ResultsTest, TimeUpGivesBaseZeroAndTheBonusStaysWithinTheLimit) {
    SetUpExample();
    EXPECT_EQ(ComputeScoreTerms(1).base, 0);
    EXPECT_EQ(ComputeScoreTerms(1).total, 17700);
    gBattleResult = kResultTimeUp;
    EXPECT_EQ(BattleScore(), 17700);
    // The bonus is clamped at both ends: 2000 - 2500 would be -500 and becomes 0, and 2000 + 100
    // would be 2100 and becomes the limit, 2000.
    gBattleTick = 2500;  // past the limit
    EXPECT_EQ(ComputeScoreTerms(1).timeBonus, 0);
    gBattleTick = -100;
    EXPECT_EQ(ComputeScoreTerms(1).timeBonus, 2000);
}

// The score shown is the larger of the old best and the new one, and only a strictly higher score
// is a record, so 37700 against 37700 is none. The cleared bit is 1 << difficulty, 0x4 for 2, and
// is set even without a record.
TEST_F(ResultsTest, StoryBestScoresPerDifficultyAndTheClearedBit) {
    struct Case {
        int previous, score, shown, record;
    } cases[] = {{30000, 37700, 37700, 1}, {40000, 37700, 40000, 0}, {0, 37700, 37700, 1}, {37700, 37700, 37700, 0}};
    for (const Case& c : cases) {
        std::memset(gProgress, 0, sizeof gProgress);
        gDungeonIndex = 4;
        gDifficulty = 2;
        gProgress[4].bestScore[2] = c.previous;
        int32_t previous, shown, record;
        ASSERT_EQ(KeepBestScore(c.score, &previous, &shown, &record), 0);
        EXPECT_EQ(previous, c.previous);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(gProgress[4].bestScore[2], c.shown);
        EXPECT_EQ(gProgress[4].bestScore[1], 0);
        EXPECT_EQ(gProgress[4].cleared, 0x4);
    }
}

TEST_F(ResultsTest, TheDailyBestIsKeptInItsOwnValue) {
    gPlayKind = kPlayDaily;
    gDailyScore = 50000;
    int32_t previous, shown, record;
    ASSERT_EQ(KeepBestScore(37700, &previous, &shown, &record), 0);
    EXPECT_EQ(shown, 50000);
    EXPECT_EQ(record, 0);
    ASSERT_EQ(KeepBestScore(60000, &previous, &shown, &record), 0);
    EXPECT_EQ(previous, 50000);
    EXPECT_EQ(gDailyScore, 60000);
    EXPECT_EQ(record, 1);
    EXPECT_EQ(gProgress[0].cleared, 0);  // no story record is touched
}

TEST_F(ResultsTest, DownloadedDungeonsKeepTheirBestInTheScoreFile) {
    gPlayKind = kPlayDownloaded;
    gPlayHooks.loadScoreFile = LoadRows;
    gPlayHooks.saveScoreFile = SaveRows;
    // The dungeon's own row stands between two others, so the checks can tell that it is found by
    // name and rewritten in place.
    rows_ = {Row("a.dg", 100), Row("mine.dg", -5), Row("b.dg", 900)};
    std::snprintf(gUserDungeonName, sizeof gUserDungeonName, "mine.dg");
    int32_t previous, shown, record;
    ASSERT_EQ(KeepBestScore(700, &previous, &shown, &record), 0);
    EXPECT_EQ(previous, 0);  // a negative best counts as 0
    EXPECT_EQ(record, 1);
    EXPECT_EQ(shown, 700);
    ASSERT_EQ(rows_.size(), 3u);
    EXPECT_EQ(rows_[1].bestScore, 700);
    EXPECT_EQ(rows_[0].bestScore, 100);
    EXPECT_EQ(saves_, 1);
    // 600 does not beat the stored 700, so the file is not written and the save count stays at 1.
    ASSERT_EQ(KeepBestScore(600, &previous, &shown, &record), 0);
    EXPECT_EQ(shown, 700);
    EXPECT_EQ(record, 0);
    EXPECT_EQ(saves_, 1);

    // No row bears this name. None is added for it, and the score just played is shown without
    // being called a record.
    std::snprintf(gUserDungeonName, sizeof gUserDungeonName, "other.dg");
    ASSERT_EQ(KeepBestScore(800, &previous, &shown, &record), 0);
    EXPECT_EQ(shown, 800);  // its own score, nothing kept
    EXPECT_EQ(record, 0);
    EXPECT_EQ(saves_, 1);
}

// A reward is pending while the cleared bit of that difficulty is unset: 0x2 is the bit of
// difficulty 1. Dungeons without a reward answer 0 whatever their progress.
TEST_F(ResultsTest, PendingRewardsUntilTheDifficultyIsWon) {
    EXPECT_EQ(HasPendingReward(32, 1), 1);
    EXPECT_EQ(HasPendingReward(32, 0), 0);  // no reward on Easy
    gProgress[32].cleared = 0x2;
    EXPECT_EQ(HasPendingReward(32, 1), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(HasPendingReward(33, k), 0);
    EXPECT_EQ(HasPendingReward(40, 0), 0);
}

// Each case reads the unlock state itself. The cases run on the same state without a reset, so the
// first check also proves that no earlier reward opened this one.
TEST_F(ResultsTest, ClearRewardsAreGrantedOnce) {
    struct Case {
        int dungeon, difficulty;
        std::function<bool()> unlocked;
    } cases[] = {
        {0, 0, [] { return (gUnlockedTools[3] & 1) != 0; }},
        {0, 1, [] { return IsItemUnlocked(1) != 0; }},
        {0, 2, [] { return (gProgressFlags & 0x40) != 0; }},
        {1, 1, [] { return (gUnlockedClasses & (1u << 1)) != 0; }},
        {1, 2, [] { return (gUnlockedMonsters & (1u << 1)) != 0; }},
        {32, 1, [] { return (gSpecialUnlocks & 2) != 0; }},
    };
    // Set before the first grant because the reward message appears inside GrantClearReward and is
    // answered there. TearDown stops the answering.
    AnswerWith(kVkReturn);
    for (const Case& c : cases) {
        ASSERT_FALSE(c.unlocked()) << c.dungeon << " " << c.difficulty;
        const int before = headless::PresentCount();
        ASSERT_EQ(GrantClearReward(c.dungeon, c.difficulty), 0);
        EXPECT_TRUE(c.unlocked()) << c.dungeon << " " << c.difficulty;
        EXPECT_GT(headless::PresentCount(), before);  // the reward message was shown
        const int shown = headless::PresentCount();
        ASSERT_EQ(GrantClearReward(c.dungeon, c.difficulty), 0);
        EXPECT_EQ(headless::PresentCount(), shown);  // already unlocked: nothing more
    }
    const uint32_t items = gUnlockedItems;
    EXPECT_EQ(GrantClearReward(7, 1), 0);  // no reward there
    EXPECT_EQ(GrantClearReward(40, 0), 0);
    EXPECT_EQ(gUnlockedItems, items);
}

// A one-room dungeon with an entrance and the queen, its battle started.
class ResultScreenTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        battletest::DrawMap({"....E....", "", "", "   ......", "   ......", "   ......"});
        CreateActor(kKindQueen, kQueenIndex, 0, 1);
        Actor& q = Queen();
        // The position is the centre of cell (8, 5), and it must agree with the cell she is
        // entered into.
        q.x = 8 * 16 + 8;
        q.y = 5 * 16 + 8;
        EnterCell(q, CellAt(8, 5));
        gHumanBlock.rows[0] = WaveEntry{kKindFighter, 1, 0, 0, 0, 1, {}};
        gHumanBlock.count = 1;
        // The script goes into slot 1, matching the 1 that the arrival row above carries.
        std::snprintf(gHumanBlock.scripts[1].text, kScriptSlotBytes, "RS;");
        gHumanBlock.timeLimit = 12000;
        ConstructGameEngine();
        gGameMode = kModeBattle;
        gDungeonIndex = 0;
        gDifficulty = 1;
        gBattleOutcome = {};
        StartBattleWithSeed(3);
        // Set after the start, so that this count holds whatever the start stores there.
        gHumansLeft = 1;
    }
    // Ticks until the battle is decided (at most n ticks).
    static int RunBattle(int n) {
        for (int i = 0; i < n; ++i) {
            const int r = BattleTick();
            if (r != 0) return r;
        }
        return 0;
    }
    // Needs a tick beforehand so that the invader has arrived as actor 2. It is moved from the
    // entrance into the room and left with no HP, and the next tick then decides the battle.
    static void KillTheInvader() {
        Actor& h = ActorAt(2);
        ASSERT_EQ(h.kind, kKindFighter);
        // She or he must leave the old cell before x and y change, since EnterCellAtPosition lists
        // the actor by its new position.
        LeaveCell(h);
        h.flags &= uint16_t(~kActorOnSurface);
        h.x = 5 * 16 + 8;
        h.y = 4 * 16 + 8;
        EnterCellAtPosition(h);
        h.hp = 0;
        h.flash = 1;
    }
};

TEST_F(ResultScreenTest, AWonStoryBattleKeepsItsBestAndGrantsTheReward) {
    ASSERT_EQ(RunBattle(1), 0);  // the row arrives
    KillTheInvader();
    AnswerWith(kVkReturn);
    ASSERT_EQ(RunBattle(1), 1);  // the tick that decides runs the result screens
    StopAnswering();
    ASSERT_EQ(gBattleResult, kResultLastInvaderDied);
    EXPECT_EQ(gBattleOutcome.result, kResultLastInvaderDied);
    // The base alone is 20000, so a higher score shows that other terms were added.
    EXPECT_GT(gProgress[0].bestScore[1], 20000);
    EXPECT_EQ(gProgress[0].bestScore[1], gBattleOutcome.score);
    EXPECT_EQ(gProgress[0].cleared, 0x2);
    EXPECT_TRUE(IsItemUnlocked(1));  // the reward of dungeon 0 on Normal
    EXPECT_FALSE(gEditorFlags & kEditorRetry);  // a first clear asks nothing
    EXPECT_EQ(gGameMode, kModeSelect);
}

TEST_F(ResultScreenTest, ATimedOutBattleScoresWithoutBaseAndOffersARetry) {
    // The limit is lowered after the battle has started and still takes effect. 100 ticks are then
    // more than enough to reach 40.
    gHumanBlock.timeLimit = 40;
    gGhost = 7;
    gPlayHooks.checkModeAdvance = [] { return int32_t(1); };  // the result alone: the build phase is not loaded
    AnswerWith(kVkReturn);  // YES to the retry question
    ASSERT_EQ(RunBattle(100), 1);
    StopAnswering();
    ASSERT_EQ(gBattleResult, kResultTimeUp);
    EXPECT_EQ(gBattleOutcome.score, 700);  // no base, no ticks left: the Ghost alone
    EXPECT_EQ(gProgress[0].bestScore[1], 700);
    // Running out of time counts as a clear: the Normal bit is set and the reward is granted, as
    // after a kill.
    EXPECT_EQ(gProgress[0].cleared, 0x2);
    EXPECT_TRUE(IsItemUnlocked(1));
    EXPECT_TRUE(gEditorFlags & kEditorRetry);  // the retry goes back to the build phase
}

TEST_F(ResultScreenTest, ALostBattleKeepsNoScore) {
    ASSERT_EQ(RunBattle(20), 0);
    gBattleResult = kResultQueenDied;  // as the queen's last death decides it
    AnswerWith(kVkReturn);
    // Called directly because the result is set by hand here, not by a tick. A lost battle leaves
    // the score, the cleared bits and the rewards untouched.
    ASSERT_EQ(ShowBattleOver(), 0);
    StopAnswering();
    EXPECT_EQ(gBattleOutcome.score, 0);
    EXPECT_EQ(gProgress[0].bestScore[1], 0);
    EXPECT_EQ(gProgress[0].cleared, 0);
    EXPECT_FALSE(IsItemUnlocked(1));
}

// The battle is won exactly as in the story test above, so the play kind alone accounts for the
// untouched progress and the missing reward.
TEST_F(ResultScreenTest, DungeonEditAndPlayShowsNoScore) {
    gPlayKind = kPlayEditAndPlay;
    gPlayHooks.checkModeAdvance = [] { return int32_t(1); };  // the result alone: no new dungeon
    ASSERT_EQ(RunBattle(1), 0);
    KillTheInvader();
    AnswerWith(kVkReturn);
    ASSERT_EQ(RunBattle(1), 1);
    StopAnswering();
    EXPECT_EQ(gProgress[0].bestScore[1], 0);
    EXPECT_EQ(gProgress[0].cleared, 0);
    EXPECT_FALSE(IsItemUnlocked(1));
}

// The Hard clear of story dungeon 19 ends the story: it opens the dungeons
// after it and unlocks the "game clear" achievement, before the victory's own.
TEST_F(ResultScreenTest, TheStorysLastClearUnlocksTheGameClearAchievement) {
    // Static, so the lambdas below can use it without a capture. It records the calls in order,
    // with -100 marking the victory check.
    static std::vector<int32_t> unlocked;
    unlocked.clear();
    gPlayHooks.unlockAchievement = [](int32_t n) {
        unlocked.push_back(n);
        return int32_t(1);
    };
    gPlayHooks.checkVictoryAchievements = [] {
        unlocked.push_back(-100);  // the victory check
        return int32_t(0);
    };
    gPlayHooks.checkModeAdvance = [] { return int32_t(1); };
    const uint32_t keptSpecial = gSpecialUnlocks;
    // Dungeon 18 is the counterpart: the same Hard win there runs only the victory check and
    // leaves bit 0 of the special unlocks clear. For 19, achievement 14 must come before the
    // check.
    for (int dungeon : {18, 19}) {
        SCOPED_TRACE(dungeon);
        unlocked.clear();
        // Cleared for each dungeon, so that bit 0 can only come from this win. The earlier value
        // is put back after the loop.
        gSpecialUnlocks = 0;
        gDungeonIndex = uint16_t(dungeon);
        gDifficulty = 2;
        gBattleOutcome = {};
        gBattleResult = kResultLastInvaderDied;
        AnswerWith(kVkReturn);
        ASSERT_EQ(ShowBattleWon(), 0);
        StopAnswering();
        if (dungeon == 19) {
            EXPECT_EQ(unlocked, (std::vector<int32_t>{14, -100}));
            EXPECT_NE(gSpecialUnlocks & 1, 0u);
        } else {
            EXPECT_EQ(unlocked, (std::vector<int32_t>{-100}));
            EXPECT_EQ(gSpecialUnlocks & 1, 0u);
        }
    }
    gSpecialUnlocks = keptSpecial;
}

}  // namespace

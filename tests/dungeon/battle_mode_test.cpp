// The battle mode's frame on the play screens: the set-up, a tick per frame,
// pause with Tab (the clock and the arrivals stand still), Ctrl holding the
// time.
#include "tests/dungeon/play_fixture.h"

namespace {

class BattleMode : public ptest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        dtest::LoadMap({"  E    ", "  E    ", "  E    ", " #.#   ", " #.### ", " #.Q$# ", " ##### "}, {}, 10, 0);
        BuildDungeonFrame();
        gHumanBlock.rows[0].kind = kKindFighter;
        gHumanBlock.rows[0].level = 1;
        gHumanBlock.rows[0].wait = 3;
        gHumanBlock.rows[0].scriptSlot = 1;
        gHumanBlock.count = 1;
        gHumanBlock.timeLimit = 12000;
        gHumanTotal = gHumansLeft = 1;
        gGameMode = kModeBattle;
        AnswerWith(kVkReturn);
        ASSERT_EQ(InitBattleMode(0, 1), 0);
        StopAnswering();
        ASSERT_EQ(gBattleTick, 0);
        ASSERT_EQ(gBattleRunning, 1);
    }
    // One frame of the battle with these keys held.
    static int32_t Frame(uint16_t keys) {
        gHeldKeys = keys;
        gHeldDirs = 0;
        return RunBattleMode();
    }
};

TEST_F(BattleMode, EachFrameRunsOneTickUntilPausedOrHeld) {
    EXPECT_TRUE(gEditorFlags & kEditorBattle);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(0), 0);
    EXPECT_EQ(gBattleTick, 5);
    const int16_t countdown = gArrivalCountdown;

    ASSERT_EQ(Frame(kKeyTab), 0);  // this frame's tick runs, then the pause
    EXPECT_EQ(gBattleRunning, 0);
    EXPECT_EQ(GetButtonSet(0)[0].state, kButtonDisabled);
    const int32_t paused = gBattleTick;
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Frame(0), 0);
    EXPECT_EQ(gBattleTick, paused);
    EXPECT_EQ(gArrivalCountdown, countdown - 1);

    ASSERT_EQ(Frame(kKeyTab), 0);  // paused: no tick; Tab resumes
    EXPECT_EQ(gBattleRunning, 1);
    EXPECT_EQ(gBattleTick, paused);
    ASSERT_EQ(Frame(0), 0);
    EXPECT_EQ(gBattleTick, paused + 1);

    // Ctrl holds the time.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Frame(kKeyCtrl), 0);
    EXPECT_EQ(gBattleTick, paused + 1);
}

TEST_F(BattleMode, TheArrivalComesAfterItsWaitAndTheTimeLimitEndsTheBattle) {
    for (int i = 0; i < 3 * kArrivalWaitUnit + 1; ++i) ASSERT_EQ(Frame(0), 0);
    EXPECT_EQ(gArrivalIndex, 1);
    EXPECT_EQ(gHumansLeft, 0);
    gHumanBlock.timeLimit = gBattleTick + 1;
    AnswerWith(kVkEscape);  // the messages taken away, NO to the retry question
    ASSERT_EQ(Frame(0), 0);
    StopAnswering();
    EXPECT_EQ(gBattleOutcome.result, kResultTimeUp);
    EXPECT_EQ(gBattleOutcome.tick, gHumanBlock.timeLimit);
    EXPECT_NE(gGameMode, kModeBattle);  // the result screen led back to the selection
}

}  // namespace

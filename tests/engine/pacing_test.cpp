// Frame clock, frame step and modal loops on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/startup.h"
#include "platform/headless/headless.h"
#include "tests/support/main_window.h"

namespace {

using testing_support::OpenMainWindow;

class PacingTest : public ::testing::Test {
protected:
    // The frame period is in hundredths of a millisecond, so 5000 is 50 ms or 20 frames a second.
    // Game state 1 is the one in which scenes run. Both are globals that tests or the code under
    // test change, so they are set anew each time.
    void SetUp() override {
        OpenMainWindow();
        gFramePeriod = 5000;
        gGameState = 1;
    }
};

TEST_F(PacingTest, FirstCallStartsTheClockAndOneFramePerPeriodIsDue) {
    EXPECT_EQ(FrameDue(), 0);  // starts the clock at "now"
    // The first frame is due as soon as the clock has moved on from its start, not a full period
    // later. From then on the spacing is 50 ms: 49 is too early, one more is enough.
    headless::AdvanceMs(1);
    EXPECT_EQ(FrameDue(), 1);
    EXPECT_EQ(FrameDue(), 0);
    headless::AdvanceMs(49);
    EXPECT_EQ(FrameDue(), 0);
    headless::AdvanceMs(1);
    EXPECT_EQ(FrameDue(), 1);
}

TEST_F(PacingTest, AStallGivesOneDueFrameButCountsEveryPeriod) {
    // This call and the one after the next millisecond use up the starting frame, so that the
    // stall is measured from a running clock.
    FrameDue();
    headless::AdvanceMs(1);
    FrameDue();
    uint32_t ticks = gTickCounter;
    headless::AdvanceMs(1000);
    EXPECT_EQ(FrameDue(), 1);
    EXPECT_EQ(FrameDue(), 0);
    // 1000 ms hold 20 periods; where the stall begins within a period can add one. The ticks
    // follow real time, while the missed frames are merged into a single due one.
    uint32_t grown = gTickCounter - ticks;
    EXPECT_TRUE(grown == 20 || grown == 21) << grown;
}

TEST_F(PacingTest, FrameClockRunsAcrossTheMillisecondWrap) {
    // The clock starts 30 ms before the largest 32-bit value, so the wrap falls early in the 200
    // steps. The frame clock is then reset because its old reference belongs to another time base.
    headless::Reset(headless::Machine(), 0xFFFFFFFFull - 30);
    ResetFrameClock();
    FrameDue();
    int due = 0;
    for (int i = 0; i < 200; ++i) {
        headless::AdvanceMs(1);
        due += FrameDue();
    }
    // Frames fall due at 1, 51, 101 and 151 ms.
    EXPECT_EQ(due, 4);  // 200 ms at 50 ms, the 32-bit wrap in between
}

// The scene callback is a plain function and has no object to count in, so the count is a global
// that each test sets to 0 itself.
int gSceneCalls = 0;
int32_t CountingScene(int32_t) {
    ++gSceneCalls;
    return 0;
}

TEST_F(PacingTest, SceneRunsAtMostTwentyTimesASecond) {
    SetSceneCallback(CountingScene);
    gSceneCalls = 0;
    // Nothing in the loop below moves the virtual clock but DispatchGameState itself. If it
    // returned without letting time pass, the loop would not end.
    uint64_t start = headless::NowMs();
    while (headless::NowMs() - start < 1000) DispatchGameState();
    EXPECT_GE(gSceneCalls, 19);
    EXPECT_LE(gSceneCalls, 21);
    SetSceneCallback(nullptr);
}

TEST_F(PacingTest, ShiftFastForwardsEveryCallWhileTicksFollowRealPeriods) {
    SetSceneCallback(CountingScene);
    gSceneCalls = 0;
    headless::KeyDown(kVkShift);
    PumpMessages();
    // Fast-forward looks at gHeldKeys, which is filled here and not by pumping messages.
    UpdateInput();
    ASSERT_TRUE(gHeldKeys & kKeyShift);
    uint32_t ticks = gTickCounter;
    for (int i = 0; i < 10; ++i) RunFrame();
    EXPECT_EQ(gSceneCalls, 10);
    // The ten calls take hardly any virtual time, so the tick counter may grow by one at most.
    // Code that counts ticks thus isn't sped up along with the scene.
    EXPECT_LE(gTickCounter - ticks, 1u);
    headless::KeyUp(kVkShift);
    SetSceneCallback(nullptr);
}

std::vector<int32_t> gFrames;
int32_t EndAtFrame0With5(int32_t f) {
    gFrames.push_back(f);
    return 5;
}

TEST_F(PacingTest, LoopEndingAtFrameZeroPresentsNothingAndKeepsThePeriod) {
    gFrames.clear();
    int before = headless::PresentCount();
    // The callback's nonzero result ends the loop and becomes its return value. It is checked
    // before presenting, so ending at frame 0 shows nothing, and the global period must be put
    // back on this path too.
    EXPECT_EQ(RunFrameLoop(33, EndAtFrame0With5, 0), 5);
    EXPECT_EQ(headless::PresentCount(), before);
    EXPECT_EQ(gFramePeriod, 5000);
    EXPECT_EQ(gFrames, std::vector<int32_t>{0});
}

int32_t EndAtFrame3(int32_t f) {
    gFrames.push_back(f);
    return f == 3 ? 7 : 0;
}

TEST_F(PacingTest, LoopCallsBeforeEachPresentAtItsOwnPeriod) {
    gFrames.clear();
    int before = headless::PresentCount();
    uint64_t start = headless::NowMs();
    EXPECT_EQ(RunFrameLoop(33, EndAtFrame3, 0), 7);
    // Frames 0, 1 and 2 are presented; the call for frame 3 ends the loop before its present.
    EXPECT_EQ(headless::PresentCount() - before, 3);
    EXPECT_EQ(gFrames, (std::vector<int32_t>{0, 1, 2, 3}));
    // Two full 33 ms periods make 66, three make 99. The range allows for the first frame being
    // due almost at once.
    EXPECT_GE(headless::NowMs() - start, 66u);
    EXPECT_LE(headless::NowMs() - start, 100u);
    EXPECT_EQ(gFramePeriod, 5000);
}

int32_t NeverEnds(int32_t) { return 0; }

TEST_F(PacingTest, ClosingTheWindowEndsAModalLoopWithMinusOne) {
    // With a callback that returns 0 each time, closing the window is the sole way out. The hook
    // does it during the fifth present, in the middle of the running loop.
    headless::OnPresent([](int n) {
        if (n == 5) headless::CloseWindow();
    });
    EXPECT_EQ(RunFrameLoop(33, NeverEnds, 0), -1);
    EXPECT_EQ(gFramePeriod, 5000);
    EXPECT_FALSE(headless::Window().exists);
    EXPECT_EQ(PumpMessages(), -1);  // the quit message stays queued for the outer loops
    EXPECT_EQ(PumpMessages(), -1);
}

int gCalls = 0;
int32_t CountCalls(int32_t) {
    ++gCalls;
    return 0;
}

TEST_F(PacingTest, RunFramesRunsItsCountAndNothingForZero) {
    gCalls = 0;
    // The count is tested before the first call, so 0 runs nothing and still reports 0.
    EXPECT_EQ(RunFrames(CountCalls, 0), 0);
    EXPECT_EQ(gCalls, 0);
    EXPECT_EQ(RunFrames(CountCalls, 4), 0);
    EXPECT_EQ(gCalls, 4);
    EXPECT_EQ(gFramePeriod, 5000);
}

TEST_F(PacingTest, RunFramesStopsWhenTheRightButtonIsHeld) {
    gCalls = 0;
    // The press is made from within the second present, so the loop must notice it before the
    // third call. The result is 0 as after a full run, and a caller can't tell the two apart.
    headless::OnPresent([](int) {
        if (gCalls == 2) headless::RightDown(10, 10);
    });
    EXPECT_EQ(RunFrames(CountCalls, 10), 0);
    EXPECT_EQ(gCalls, 2);  // the press arrived with the second present
}

TEST_F(PacingTest, WaitMsOfZeroReturnsAtOnce) {
    uint64_t start = headless::NowMs();
    // Zero must not be rounded up to one sleep: the virtual clock stands still.
    EXPECT_EQ(WaitMs(0), 0);
    EXPECT_EQ(headless::NowMs(), start);
}

// The click arrives while the wait sleeps through its tenth millisecond.
TEST_F(PacingTest, WaitMsEndsRightAfterTheMillisecondOfAClick) {
    uint64_t start = headless::NowMs();
    // The hook runs with the clock already advanced by the sleep. Since the wait ends at exactly
    // 10 ms, input has to be looked at after each single millisecond.
    headless::OnSleep([start]() {
        if (headless::NowMs() == start + 10) headless::LeftDown(5, 5);
    });
    EXPECT_EQ(WaitMs(1000), 0);
    EXPECT_EQ(headless::NowMs(), start + 10);
    headless::OnSleep(nullptr);
}

TEST_F(PacingTest, WaitMsRunsItsTimeAndEndsOnEnter) {
    uint64_t start = headless::NowMs();
    EXPECT_EQ(WaitMs(100), 0);
    EXPECT_EQ(headless::NowMs(), start + 100);
    // The start is taken again before the hook captures it by value; the 100 ms of the first wait
    // would otherwise shift the moment of the key press.
    start = headless::NowMs();
    headless::OnSleep([start]() {
        if (headless::NowMs() == start + 3) headless::KeyDown(kVkReturn);
    });
    EXPECT_EQ(WaitMs(1000), 0);
    EXPECT_EQ(headless::NowMs(), start + 3);
    headless::OnSleep(nullptr);
}

TEST_F(PacingTest, DispatchDoesNothingWhileEnding) {
    SetSceneCallback(CountingScene);
    gSceneCalls = 0;
    gGameState = 2;
    // Two 50 ms periods go by, and the scene still isn't called. State 2 returns 0 and state 0
    // returns -1, which tells the outer loop to stop.
    headless::AdvanceMs(100);
    EXPECT_EQ(DispatchGameState(), 0);
    EXPECT_EQ(gSceneCalls, 0);
    gGameState = 0;
    EXPECT_EQ(DispatchGameState(), -1);
    SetSceneCallback(nullptr);
}

TEST_F(PacingTest, FpsMeterMeasuresEveryFifthCall) {
    // A measurement spans five calls. This first round closes the interval whose start lies before
    // the test, so that the next one covers known time.
    for (int i = 0; i < 5; ++i) CountFps();  // first measurement: an arbitrary figure
    for (int i = 0; i < 5; ++i) {
        headless::AdvanceMs(50);
        CountFps();
    }
    // Five calls in 250 ms are 20 a second. The integer division 5 * 1000 / 249 also gives 20, so
    // a millisecond of difference in the measured span doesn't change the figure.
    EXPECT_EQ(gFps, 5000u / 249u);
}

}  // namespace

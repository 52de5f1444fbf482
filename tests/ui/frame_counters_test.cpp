// Blink counters and the auto-repeat gate of held input.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/ui_fixture.h"

namespace {

using uitest::UiTest;

// Checks the counters that UpdateBlinkCounters derives from gFrameCounter and the gate that thins
// out held input. UpdateInput leaves the gate's result in gRepeatDirs and gRepeatKeys;
// UpdateBlinkCounters then winds down gRepeatCountdown, so a frame runs them in that order before
// the frame counter moves on.
struct BlinkCase {
    uint32_t frame;
    int32_t c32, c16, c12;
    float alpha;
};

TEST(BlinkCounters, FollowTheFrameCounter) {
    // c32 runs 0 to 15 and back over 32 frames, but alpha peaks one step higher: at frame 20 c32
    // is 31 - 20 = 11, while alpha takes 32 - 20 = 12 steps of 0.02125 above 0.085, which is 0.34.
    const BlinkCase cases[] = {
        {0, 0, 0, 0, 0.085f},    {16, 15, 0, 4, 0.425f},  {20, 11, 4, 3, 0.34f},   {15, 15, 0, 3, 0.40375f},
        {31, 0, 0, 4, 0.10625f},  {32, 0, 0, 3, 0.085f},   {6, 6, 6, 5, 0.2125f},   {11, 11, 4, 0, 0.31875f},
        {0xFFFFFFFFu, 0, 0, 3, 0.10625f},
    };
    for (const BlinkCase& c : cases) {
        gFrameCounter = c.frame;
        UpdateBlinkCounters();
        EXPECT_EQ(gBlinkCounters.c32, c.c32) << c.frame;
        EXPECT_EQ(gBlinkCounters.c16, c.c16) << c.frame;
        EXPECT_EQ(gBlinkCounters.c12, c.c12) << c.frame;
        EXPECT_NEAR(gBlinkCounters.alpha, c.alpha, 0.0001f) << c.frame;
    }
    // No fixture here, so the global is put back by hand.
    gFrameCounter = 0;
}

class AutoRepeat : public UiTest {
protected:
    // One frame of a modal loop: the input update, then the counters.
    static void Frame() {
        PumpMessages();
        UpdateInput();
        UpdateBlinkCounters();
        ++gFrameCounter;
    }
};

TEST_F(AutoRepeat, AHeldDirectionPassesAtOnceThenEveryFrameFromTheSeventh) {
    headless::KeyDown(kVkDown);
    std::vector<int> passed;
    for (int f = 0; f < 12; ++f) {
        Frame();
        ASSERT_EQ(gHeldDirs, kDir2);
        if (gRepeatDirs) passed.push_back(f);
    }
    EXPECT_EQ(passed, (std::vector<int>{0, 7, 8, 9, 10, 11}));
}

TEST_F(AutoRepeat, ANewCombinationPassesAtOnce) {
    headless::KeyDown(kVkDown);
    Frame();
    Frame();
    EXPECT_EQ(gRepeatDirs, 0);
    headless::KeyDown(kVkLeft);
    Frame();
    EXPECT_EQ(gRepeatDirs, kDir2 | kDir4);
    Frame();
    EXPECT_EQ(gRepeatDirs, 0);
}

TEST_F(AutoRepeat, AMouseButtonChangeDuringTheCountdownStartsItAgain) {
    headless::KeyDown(kVkDown);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(gRepeatDirs, 0);
    headless::RightDown(10, 10);
    Frame();  // the gate still holds back; the counters see the new button
    EXPECT_EQ(gRepeatDirs, 0);
    EXPECT_EQ(gRepeatCombo, 0);
    Frame();  // a new combination for the gate
    // The gate compares directions and buttons together, so the direction held all along passes a
    // second time with the button.
    EXPECT_EQ(gRepeatDirs, kDir2);
    EXPECT_EQ(gRepeatKeys, kKeyRight);
}

TEST_F(AutoRepeat, ReleasingEverythingLetsTheNextPressPassAtOnce) {
    headless::KeyDown(kVkUp);
    Frame();
    headless::KeyUp(kVkUp);
    Frame();
    headless::KeyDown(kVkUp);
    Frame();
    EXPECT_EQ(gRepeatDirs, kDir8);
}

TEST_F(AutoRepeat, TheCountdownRunningOutForgetsTheCombination) {
    EXPECT_EQ(CheckAutoRepeat(kDir6, 0), 0);
    // The calls before and after both return 0, the answer for a new combination; these eight
    // updates use up the countdown of 8 and clear the combination.
    for (int i = 0; i < 8; ++i) UpdateBlinkCounters();
    EXPECT_EQ(gRepeatCountdown, 0);
    EXPECT_EQ(gRepeatCombo, 0);
    EXPECT_EQ(CheckAutoRepeat(kDir6, 0), 0);
    EXPECT_EQ(gRepeatCountdown, 8);  // taken as new again
}

}  // namespace

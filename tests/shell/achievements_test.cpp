// Achievements: the bit order, the notices of a victory in their order, the
// list screen's first message and the items it grants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dungeon/dungeon_table.h"
#include "dungeon/items.h"
#include "dungeon/saved_state.h"
#include "engine/play_state.h"
#include "shell/achievements.h"
#include "shell/save_block.h"
#include "tests/shell/screen_fixture.h"

namespace {

class AchievementsTest : public shelltest::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
        keptPlayKind_ = gPlayKind;
        keptDifficulty_ = gDifficulty;
        keptItems_ = gUnlockedItems;
        gPlayKind = 0;
        gDifficulty = 1;
        gUnlockedItems = 0;
    }
    void TearDown() override {
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
        gPlayKind = keptPlayKind_;
        gDifficulty = keptDifficulty_;
        gUnlockedItems = keptItems_;
        ShellScreenTest::TearDown();
    }
    // Clicks every twelve frames (after any opening transition) and notes, at each click, which achievements
    // were unlocked before the notice now shown.
    void ClickThroughNotices(int count) {
        std::map<int, std::function<void()>> steps;
        for (int i = 0; i < count; ++i) {
            const int f = 20 + 12 * i;
            steps[f] = [this, i] {
                snapshots_.push_back(gAchievementBits);
                shelltest::Shot("achievement_notice_" + std::to_string(i));
                headless::MouseMove(480, 300);
                headless::LeftDown(480, 300);
            };
            steps[f + 2] = [] { headless::LeftUp(480, 300); };
        }
        script.Set(steps);
    }
    // The order in which bits appeared across the snapshots and the final state.
    std::vector<int> UnlockOrder() const {
        std::vector<AchievementBits> states = snapshots_;
        states.push_back(gAchievementBits);
        std::vector<int> order;
        for (size_t i = 1; i < states.size(); ++i)
            for (int n = 0; n < kAchievementCount; ++n) {
                const uint8_t mask = uint8_t(0x80u >> (n % 8));
                if (!(states[i - 1].bytes[n / 8] & mask) && (states[i].bytes[n / 8] & mask)) order.push_back(n);
            }
        return order;
    }

    std::vector<AchievementBits> snapshots_;
    uint32_t keptPlayKind_ = 0;
    uint8_t keptDifficulty_ = 0;
    uint32_t keptItems_ = 0;
};

TEST_F(AchievementsTest, BitsRunFromTheHighBitOfTheFirstByte) {
    struct Case {
        int n;
        int byte;
        uint8_t mask;
    };
    const Case cases[] = {{0, 0, 0x80}, {7, 0, 0x01}, {8, 1, 0x80}, {17, 2, 0x40}, {28, 3, 0x08}};
    for (const Case& c : cases) {
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
        gAchievementBits.bytes[c.byte] = c.mask;
        EXPECT_TRUE(IsAchievementUnlocked(c.n)) << c.n;
        EXPECT_EQ(CountAchievements(), 1) << c.n;
    }
    std::memset(&gAchievementBits, 0xFF, sizeof gAchievementBits);
    EXPECT_EQ(CountAchievements(), 29);  // the three lowest bits of byte 3 are not achievements
}

TEST_F(AchievementsTest, HardVictoryInADownloadedDungeonShowsNoticesZeroOneSixInOrder) {
    gDifficulty = 2;
    gPlayKind = 0x2;
    ClickThroughNotices(3);
    EXPECT_EQ(CheckVictoryAchievements(), 0);
    EXPECT_EQ(UnlockOrder(), std::vector<int>({0, 1, 6}));
    EXPECT_EQ(CountAchievements(), 3);
    // Each notice: the two notice sounds, then sound 43 once it was clicked away.
    int notices = 0;
    for (const auto& r : headless::AudioLog())
        if (r.op == headless::AudioOp::Play && r.slot == 43) ++notices;
    EXPECT_EQ(notices, 3);
}

TEST_F(AchievementsTest, AnUnlockedAchievementShowsNothingAgain) {
    ClickThroughNotices(2);
    EXPECT_EQ(UnlockAchievement(5), 1);
    const int presented = headless::PresentCount();
    EXPECT_EQ(UnlockAchievement(5), 0);
    EXPECT_EQ(headless::PresentCount(), presented);
    EXPECT_EQ(CheckVictoryAchievements(), 0);  // 0 is new, shown; nothing else applies
    EXPECT_TRUE(IsAchievementUnlocked(0));
}

TEST_F(AchievementsTest, DailyVictoryAddsItsOwnAfterTheFirst) {
    gPlayKind = 0x4;
    ClickThroughNotices(2);
    EXPECT_EQ(CheckVictoryAchievements(), 0);
    EXPECT_EQ(UnlockOrder(), std::vector<int>({0, 25}));
}

TEST_F(AchievementsTest, TheListWithNothingUnlockedShowsOnlyTheMessage) {
    ClickThroughNotices(1);
    EXPECT_EQ(RunAchievementsScreen(), 0);
    EXPECT_EQ(shelltest::PlayedSounds().front(), 5);
    EXPECT_EQ(CountAchievements(), 0);
}

TEST_F(AchievementsTest, TheListShowsEveryRowAndClosesWithTheRightButton) {
    gAchievementBits.bytes[0] = 0xC4;  // 0, 1 and 5
    std::map<int, std::function<void()>> steps;
    steps[30] = [] { shelltest::Shot("achievements_list"); };
    steps[32] = [] {
        headless::MouseMove(480, 200);
        headless::RightDown(480, 200);
    };
    steps[36] = [] { headless::RightUp(480, 200); };
    script.Set(steps);
    EXPECT_EQ(RunAchievementsScreen(), 0);
    const std::vector<int> sounds = shelltest::PlayedSounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds.front(), 22);
    EXPECT_EQ(sounds.back(), 17);
}

// 99 top grades, the most the story gives but three, unlock the last
// achievement after the grade series, at a victory.
TEST_F(AchievementsTest, NinetyNineTopGradesUnlockTheLastAfterTheGradeSeries) {
    std::vector<DungeonProgress> saved(gProgress, gProgress + kStoryDungeonRecords);
    for (int grades : {98, 99}) {
        SCOPED_TRACE(grades);
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
        std::memset(gProgress, 0, sizeof gProgress);
        for (int n = 0; n < grades; ++n) {
            DungeonProgress& p = gProgress[n / 3];
            p.cleared |= uint8_t(1u << (n % 3));
            p.bestScore[n % 3] = 99999999;
        }
        ASSERT_EQ(CountTopGrades(), grades);
        gAchievementBits.bytes[0] = 0x80;  // 0 was unlocked before: 18 to 24 and maybe 28 follow
        snapshots_.clear();
        ClickThroughNotices(grades == 99 ? 8 : 7);
        EXPECT_EQ(CheckVictoryAchievements(), 0);
        std::vector<int> expected = {18, 19, 20, 21, 22, 23, 24};
        if (grades == 99) expected.push_back(28);
        EXPECT_EQ(UnlockOrder(), expected);
    }
    std::copy(saved.begin(), saved.end(), gProgress);
}

// All 29 achievements: the list grants the last item once, as it grants the
// item of 23 (both here, the first visit that finds their counts reached).
TEST_F(AchievementsTest, AllAchievementsGrantTheLastItemOnceOnTheList) {
    for (int all : {0, 1}) {
        SCOPED_TRACE(all);
        gUnlockedItems = 0;
        std::memset(&gAchievementBits, 0xFF, sizeof gAchievementBits);
        if (!all) gAchievementBits.bytes[1] = 0x7F;  // achievement 8 still locked: 28 of 29
        for (int visit = 0; visit < 2; ++visit) {
            std::map<int, std::function<void()>> steps;
            for (int f = 20; f < 400; f += 12) {
                steps[f] = [] {
                    headless::MouseMove(480, 200);
                    headless::RightDown(480, 200);  // a click on the reward, then the list closes
                };
                steps[f + 2] = [] { headless::RightUp(480, 200); };
            }
            script.Set(steps);
            EXPECT_EQ(RunAchievementsScreen(), 0);
            EXPECT_TRUE(IsItemUnlocked(15));
            EXPECT_EQ(IsItemUnlocked(27), all == 1);
            EXPECT_EQ(gUnlockedItems, all ? 0x4004000u : 0x4000u);  // nothing else, however often visited
        }
    }
}

}  // namespace

// The 102 story dungeons of the built data set: each passes the game's load
// check and loads through the story loader, every entrance is joined and
// every chest reachable, its invaders are of classes the story has opened
// by then, its best grade can be reached, the tutorial balloons point at
// what they speak of, and the waves grow from Easy to Hard.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dungeon/dg_container.h"
#include "dungeon/dg_file.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/load_check.h"
#include "dungeon/play_globals.h"
#include "dungeon/results.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/archive.h"
#include "engine/base/memory.h"
#include "tests/data/loaded_data_set.h"
#include "tests/support/game_state.h"

#ifndef MORVANE_DATA_BUILT
#define MORVANE_DATA_BUILT 0
#endif

namespace {

constexpr int kDungeons = 34;

struct Summary {
    int32_t humans = 0;
    int32_t weight = 0;   // the invaders' levels and healing items, summed
    int32_t arrival = 0;  // ticks until the last invader arrives
};

class StoryDungeons : public LoadedDataSet {
protected:
    // Loads story dungeon d at difficulty k as the selection screen does.
    void Load(int d, int k) {
        gDungeonIndex = uint16_t(d);
        gDifficulty = uint8_t(k);
        ASSERT_EQ(LoadStoryDungeon(), 0) << Name(d, k);
    }
    static std::string Name(int d, int k) { return "dungeon " + std::to_string(d) + " " + "ENH"[k]; }
    static Summary Summarise() {
        Summary s;
        for (int i = 0; i < gHumanBlock.count; ++i) {
            const WaveEntry& w = gHumanBlock.rows[i];
            ++s.humans;
            s.weight += w.level + w.potions;
            s.arrival += 22 * w.wait;
        }
        return s;
    }
    testing_support::GameStateGuard guard_;
};

// Bits of the classes a player has met at dungeon d, difficulty k: the
// Fighter of a new game, every class handed out before, and the class this
// very dungeon hands out (the invaders of its kind are met here first).
uint32_t OpenClasses(int d, int k) {
    uint32_t bits = 1u << (kKindFighter - kKindFirstHuman);
    for (int dd = 0; dd <= d; ++dd)
        for (int kk = 0; kk < 3; ++kk) {
            if (dd == d && kk > k) break;
            const ClearReward& r = gClearRewards[dd * 4 + kk];
            if (r.type == kRewardClass) bits |= 1u << (r.parameter - kKindFirstHuman);
        }
    return bits;
}

TEST_F(StoryDungeons, EveryFilePassesTheLoadCheck) {
    for (int d = 0; d < kDungeons; ++d)
        for (int k = 0; k < 3; ++k) {
            char path[32];
            StoryDungeonPath(d + 1, k, path);
            CMemBuffer file;
            ASSERT_EQ(LoadDataBytes(path, &file), 0) << path;
            CMemBuffer image;
            ASSERT_EQ(DecodeDgContainer(file.data, file.size, &image), DgStatus::Ok) << path;
            LoadCheck check;
            CheckDungeonImage(*reinterpret_cast<const DungeonImage*>(image.data), &check);
            EXPECT_EQ(check.refusals, 0) << path;
        }
}

TEST_F(StoryDungeons, EveryDungeonLoadsAndItsWaysAreOpen) {
    for (int d = 0; d < kDungeons; ++d)
        for (int k = 0; k < 3; ++k) {
            Load(d, k);
            EXPECT_EQ(gDungeonType, gDungeonTable[d].type) << Name(d, k);
            EXPECT_STREQ(gDungeonName, gDungeonTable[d].name) << Name(d, k);
            int32_t x = 0, y = 0;
            EXPECT_EQ(CheckReachability(&x, &y), 0) << Name(d, k) << " at (" << x << ", " << y << ")";
            EXPECT_GE(CountChests(), 1) << Name(d, k);
            EXPECT_TRUE(IsFloorCell(CellAt(CellIndexOfActor(Queen())))) << Name(d, k);
        }
}

TEST_F(StoryDungeons, InvadersAreOfTheClassesOpenAtThatPointOfTheStory) {
    for (int d = 0; d < kDungeons; ++d)
        for (int k = 0; k < 3; ++k) {
            Load(d, k);
            const uint32_t open = OpenClasses(d, k);
            ASSERT_GE(gHumanBlock.count, 1) << Name(d, k);
            for (int i = 0; i < gHumanBlock.count; ++i) {
                const WaveEntry& w = gHumanBlock.rows[i];
                EXPECT_TRUE(open & (1u << (w.kind - kKindFirstHuman))) << Name(d, k) << " human " << i;
                EXPECT_NE(gHumanBlock.scripts[w.scriptSlot].text[0], 0) << Name(d, k) << " human " << i;
            }
        }
}

// The best grade needs a score above the threshold. Without counting the Ghost
// of kills or the traps a player sets, a defence that beats the last invader
// as it arrives scores the base, the time left, the zombies and the Ghost.
TEST_F(StoryDungeons, TheBestGradeCanBeReached) {
    for (int d = 0; d < kDungeons; ++d)
        for (int k = 0; k < 3; ++k) {
            Load(d, k);
            const Summary s = Summarise();
            ASSERT_LT(s.arrival, gHumanBlock.timeLimit) << Name(d, k) << ": the time runs out before the last arrives";
            const int32_t best =
                (k + 1) * 10000 + (gHumanBlock.timeLimit - s.arrival) + 200 * gZombieStock + 100 * gGhost;
            EXPECT_GT(best, gGradeThresholds[d][k]) << Name(d, k);
        }
}

TEST_F(StoryDungeons, WavesGrowFromEasyToHardAndThroughTheStory) {
    Summary first[3], last[3];
    for (int d = 0; d < kDungeons; ++d) {
        Summary s[3];
        for (int k = 0; k < 3; ++k) {
            Load(d, k);
            s[k] = Summarise();
            if (d == 0) first[k] = s[k];
            last[k] = s[k];
        }
        EXPECT_LE(s[0].weight, s[1].weight) << "dungeon " << d;
        EXPECT_LE(s[1].weight, s[2].weight) << "dungeon " << d;
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(last[k].humans, first[k].humans) << "ENH"[k];
        EXPECT_GT(last[k].weight, first[k].weight) << "ENH"[k];
    }
}

// The balloons of the first dungeons point at places of the map: dungeon 0
// Normal's wall arrow at the wall of cell (4, 7) beside the invaders' way,
// dungeon 1 Normal's recommended trap at the corridor square (1, 15), and
// dungeon 7's hint of item chests, which wants more than one chest to guard.
TEST_F(StoryDungeons, TutorialBalloonsPointAtTheirPlaces) {
    Load(0, 1);
    EXPECT_TRUE(IsWallCell(CellAt(4, 7)));
    EXPECT_TRUE(IsFloorCell(CellAt(5, 7)));
    Load(1, 1);
    EXPECT_TRUE(IsFloorCell(CellAt(1, 15)));
    EXPECT_EQ(CellAt(1, 15).trapKind, 0);
    int32_t x = 0, y = 0;
    ASSERT_EQ(CheckReachability(&x, &y), 0);
    EXPECT_NE(CellAt(1, 15).reach, kReachUnreached);
    for (int k = 0; k < 3; ++k) {
        Load(7, k);
        EXPECT_GE(CountChests(), 2) << Name(7, k);
    }
}

}  // namespace

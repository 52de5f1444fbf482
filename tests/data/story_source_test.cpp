// mkdata's reader of the story dungeon sources (data/dungeons/README.md):
// a small source becomes a DG file that loads back with what it says, and
// each kind of mistake is refused with its reason instead of a dungeon the
// game would refuse or could not play.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/dg_file.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/memory.h"
#include "tests/support/game_state.h"
#include "tools/mkdata/mkdata.h"

namespace {

// Story dungeon 0 is a Stone dungeon: one entrance, a corridor, the queen and
// her chest, a man-trap, a zombie, a wall arrow and two invaders.
const char kHeader[] = "type Stone\nghost 50\nzombies 3\ntime 3000\n";
// A row's index is y and a character's index is x, and rows may differ in length. The way in runs
// down column 6 from the entrance at (6, 0), turns left along row 5 to (2, 5) and goes down column
// 2 past the man-trap x, the zombie z and the queen Q to the chest $ at (2, 10).
const std::vector<std::string> kMap = {
    "######E", "######E", "######E", "######.", "######.", "##.....", "##.#", "##x#", "##z#", "##Q#", "##$#",
};
// The arrow sits in the wall cell (1, 5) and points right, at the corridor's end (2, 5). In a
// human line the class is followed by the level and the wait. The last number, the item, may be
// left out, as it is for the Fighter.
const char kTail[] = "trap 1 5 arrow right\nhuman Fighter 2 3 1\nhuman Knight 1 4 0 5\n";

// Puts the map between its "map" and "end" lines, with the header before and the tail after. The
// defaults make a valid source, so a case can spoil a single part.
std::string Source(const std::vector<std::string>& map, const std::string& header = kHeader,
                   const std::string& tail = kTail) {
    std::string s = header + "map\n";
    for (const std::string& row : map) s += row + "\n";
    return s + "end\n" + tail;
}

class StorySource : public ::testing::Test {
protected:
    // Returns the reason of a refusal, or an empty string when the build succeeds. The output is
    // cleared first, so bytes of an earlier build cannot pass for this one's.
    std::string Build(const std::string& text, int32_t dungeon = 0) {
        file_.clear();
        std::string error;
        return BuildStoryDungeon(text, dungeon, &file_, &error) ? "" : error;
    }
    std::vector<uint8_t> file_;
    testing_support::GameStateGuard guard_;
};

TEST_F(StorySource, ASourceBecomesTheDungeonItDescribes) {
    ASSERT_EQ(Build(Source(kMap)), "");
    CMemBuffer image;
    ASSERT_EQ(ReadDgFile(nullptr, &image, file_.data(), uint32_t(file_.size())), 1);
    const DungeonImage& dungeon = *reinterpret_cast<const DungeonImage*>(image.data);
    // The source gives no name, so this one comes from the story dungeon number passed to the
    // build.
    EXPECT_STREQ(dungeon.header.name, "Tutorial Dungeon");
    EXPECT_EQ(dungeon.header.ghost, 50);
    EXPECT_EQ(dungeon.header.zombieStock, 3);
    EXPECT_EQ(dungeon.header.humanCount, 2);
    // Its grid, actors and invaders in place of the game's, to read them.
    std::memcpy(&gDungeonGrid, &dungeon.grid, sizeof gDungeonGrid);
    std::memcpy(gActorTable, &dungeon.actors, sizeof *gActorTable);
    std::memcpy(&gHumanBlock, &dungeon.humans, sizeof gHumanBlock);
    // Needs the actor table copied above, so that the monster count checked below is that of this
    // map: the one z.
    RecountActors();
    EXPECT_EQ(gHumanBlock.timeLimit, 3000);
    EXPECT_TRUE(IsEntranceCell(CellAt(6, 0)));
    EXPECT_TRUE(IsFloorCell(CellAt(2, 5)));
    EXPECT_EQ(CellAt(2, 7).trapKind, kTrapManTrap);
    EXPECT_EQ(CellAt(2, 10).trapKind, kTrapChest);
    EXPECT_EQ(CellAt(1, 5).trapKind, kTrapWallArrow);
    EXPECT_EQ(CellAt(1, 5).trapDirection, 2);
    EXPECT_EQ(CellIndexOfActor(Queen()), CellIndex(2, 9));
    EXPECT_EQ(gMonsterCount, 1);
    // Stops here on a wrong count, since rows 0 and 1 are read next. The rows follow the order of
    // the human lines, Fighter first and Knight second.
    ASSERT_EQ(gHumanBlock.count, 2);
    const WaveEntry& knight = gHumanBlock.rows[1];
    EXPECT_EQ(knight.kind, kKindKnight);
    EXPECT_EQ(knight.level, 1);
    EXPECT_EQ(knight.wait, 4);
    EXPECT_EQ(knight.item, 5);
    EXPECT_NE(gHumanBlock.scripts[knight.scriptSlot].text[0], 0);
    EXPECT_NE(gHumanBlock.rows[0].scriptSlot, knight.scriptSlot);
}

TEST_F(StorySource, MistakesAreRefusedWithTheirReason) {
    // Changes one row of a copy, so kMap stays valid for the other cases.
    auto with = [](size_t row, const std::string& text) {
        std::vector<std::string> m = kMap;
        m[row] = text;
        return m;
    };
    // Each case is meant to trip one check. For the walled-off chest, row 9 becomes "##Q##.$": the
    // queen stays at (2, 9), but the new chest at (6, 9) touches only the floor at (5, 9), which
    // no corridor meets. The last case is the valid source, refused only because it is built as
    // dungeon 4.
    const struct {
        const char* what;
        std::string source;
        int32_t dungeon;
        const char* reason;  // a part of the error
    } cases[] = {
        {"a row wider than the grid", Source(with(5, std::string(57, '.'))), 0, "wider than the grid"},
        {"no queen", Source(with(9, "##.#")), 0, "exactly one queen"},
        {"two queens", Source(with(8, "##Q#")), 0, "exactly one queen"},
        {"an unknown map character", Source(with(8, "##?#")), 0, "unknown map character"},
        {"floor on the frame", Source(with(6, "..."), kHeader), 0, "frame"},
        {"an entrance short of row 2", Source(with(2, "######.")), 0, "rows 0 to 2"},
        {"a chest walled off", Source(with(9, "##Q##.$")), 0, "chest cannot be reached"},
        {"a wall trap on floor", Source(kMap, kHeader, "trap 2 5 arrow right\nhuman Fighter 1 3 0\n"), 0,
         "needs a wall"},
        {"a wall arrow without a direction", Source(kMap, kHeader, "trap 1 5 arrow\nhuman Fighter 1 3 0\n"), 0,
         "needs up|right|down|left"},
        {"an unknown class", Source(kMap, kHeader, "human Dragon 1 3 0\n"), 0, "unknown class"},
        {"level 31", Source(kMap, kHeader, "human Fighter 31 3 0\n"), 0, "level must be"},
        {"an item held twice", Source(kMap, kHeader, "human Fighter 1 3 0 5\nhuman Knight 1 3 0 5\n"), 0,
         "held only once"},
        {"no humans", Source(kMap, kHeader, ""), 0, "no humans"},
        {"no time limit", Source(kMap, "type Stone\nghost 50\nzombies 3\n"), 0, "are needed"},
        {"a map without its end", std::string(kHeader) + "map\n######E\n", 0, "no end"},
        {"another type than the story's", Source(kMap), 4, "type differs"},
    };
    for (const auto& c : cases) {
        const std::string error = Build(c.source, c.dungeon);
        // A source accepted by mistake fails here too, as its empty error does not contain the
        // reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": \"" << error << "\"";
        // A refusal must leave no partly written file behind.
        EXPECT_TRUE(file_.empty()) << c.what;
    }
}

}  // namespace

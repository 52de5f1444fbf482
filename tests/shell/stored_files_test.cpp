// Files written by this game's writers and kept in the repository still read
// as written: the format constants (scramble table, byte mask, sum multiple,
// check-value constants) and the layouts can never change unnoticed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dungeon/dg_container.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/load_check.h"
#include "engine/base/memory.h"
#include "shell/save_file.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// Points into the source tree rather than the test's own folder, so the stored files are read
// where they lie.
std::string Fixture(const char* name) { return std::string(MORVANE_SOURCE_DIR) + "/tests/fixtures/player_files/" + name; }

using StoredFilesTest = PlayerFileTest;

TEST_F(StoredFilesTest, TheSampleDungeonReads) {
    CMemBuffer out;
    // Stops the test on failure, because the buffer is reinterpreted as a DungeonImage right
    // below. The image is a view into out and must not outlive it.
    ASSERT_EQ(ReadDgFile(Fixture("sample.DG").c_str(), &out), 1);
    const DungeonImage& image = *reinterpret_cast<const DungeonImage*>(out.data);
    EXPECT_STREQ(image.header.name, "迷宮");
    EXPECT_STREQ(image.header.author, "Author");
    EXPECT_EQ(image.header.authorId, 777u);
    EXPECT_EQ(image.header.type, 2);
    EXPECT_EQ(image.header.ghost, 321);
    EXPECT_EQ(image.humans.count, 2);
    EXPECT_EQ(image.humans.rows[1].kind, 25);
    // Scripts are numbered one ahead of the rows: the script of rows[1] is scripts[2].
    EXPECT_STREQ(image.humans.scripts[2].text, "RA 1\r\n");
    EXPECT_EQ(image.grid.cells[CellIndex(8, 5)].trapKind, 14);
    EXPECT_EQ(image.actors.actors[2].kind, 3);
    // 56 is 16 * 3 + 8, the middle of column 3 in cells 16 units wide.
    EXPECT_EQ(image.actors.actors[1].x, 56.0f);
    LoadCheck check;
    CheckDungeonImage(image, &check);
    EXPECT_EQ(check.refusals, 0);
}

TEST_F(StoredFilesTest, TheSampleSaveReads) {
    auto block = std::make_unique<SaveBlock>();
    ASSERT_EQ(ReadSaveFile(Fixture("sample.dat").c_str(), block.get()), SaveStatus::Ok);
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(block->playSeconds, 3723u);
    EXPECT_STREQ(block->dungeonName, "迷宮");
    EXPECT_STREQ(block->playerName, "Author");
    EXPECT_EQ(block->ghost, 321);
    EXPECT_EQ(block->humanBlock.count, 2);
    EXPECT_EQ(block->savedQueen.index, 1);
}

TEST_F(StoredFilesTest, TheDefaultOptionsRead) {
    // ReadOptions takes no path, so the stored file is first copied into the folder that SetUp
    // made the program folder.
    WriteAll(Path("opt.sys"), ReadAll(Fixture("opt.sys")));
    ReadOptions();
    // Among these bits are music (1), sound (2), Auto Save (0x2000), language 1 (0x4000) and
    // window scale 1 (0x20000).
    EXPECT_EQ(gOptions.flags, 0x26403u);
    EXPECT_EQ(gOptions.musicVolume, 84);
    EXPECT_EQ(gOptions.soundVolume, 100);
}

TEST_F(StoredFilesTest, TheFilesWithBadFieldsAreRefusedForThem) {
    CMemBuffer out;
    ASSERT_EQ(ReadDgFile(Fixture("bad_fields.DG").c_str(), &out), 1);  // a sound container
    LoadCheck check;
    CheckDungeonImage(*reinterpret_cast<const DungeonImage*>(out.data), &check);
    // Reading the container succeeds and the field check refuses afterwards; a count of 2 shows
    // that checking goes on past the first bad field.
    EXPECT_EQ(check.refusals, 2);
    auto block = std::make_unique<SaveBlock>();
    LoadCheck saveCheck;
    // For a save the reader runs the field check itself, reporting through the optional last
    // argument and its status.
    EXPECT_EQ(ReadSaveFile(Fixture("bad_fields.dat").c_str(), block.get(), &saveCheck), SaveStatus::Invalid);
    EXPECT_EQ(saveCheck.refusals, 2);
}

}  // namespace
}  // namespace shell_test

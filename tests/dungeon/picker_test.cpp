// The trap direction picker and the directional traps it places, and the
// Dungeon Edit & Play file that does not load: kept aside, never replaced.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dungeon/combat.h"
#include "engine/base/files.h"
#include "engine/base/le7_writer.h"
#include "engine/base/text.h"
#include "tests/dungeon/play_fixture.h"
#include "tests/support/program_folder.h"

namespace {

using ptest::PlayTest;
using uitest::PlayedSounds;

// One row of the picker's table. Each step runs under its number once script.Set has taken the
// map, so a key or button goes down in one step and up in a later one. The direction is 0 for up,
// 2 for right, 4 for down and 6 for left, and -1 when the pick is cancelled.
struct PickCase {
    const char* name;
    std::map<int, std::function<void()>> steps;
    int direction;
    std::vector<int> sounds;  // after the picker's opening sound 21
};

// The picker over cell (10, 10): its corner at (192, 220).
constexpr int kSx = 192, kSy = 220;

TEST_F(PlayTest, TheDirectionPicker) {
    // The map's corner is cell (9, 9), so its one floor cell is (10, 10), the cell picked over.
    dtest::LoadMap({"###", "#.#", "###"}, {}, 9, 9);
    gGameMode = kModeBuild;
    const PickCase cases[] = {
        {"Up chooses at once",
         {{3, [] { headless::KeyDown(kVkUp); }}, {5, [] { headless::KeyUp(kVkUp); }}},
         0,
         {}},
        {"Left chooses at once", {{3, [] { headless::KeyDown(kVkLeft); }}, {5, [] { headless::KeyUp(kVkLeft); }}}, 6, {}},
        {"a click on the right arrow",
         {{2, [] { headless::MouseMove(kSx + 40, kSy + 5); }},
          {3, [] { headless::LeftDown(kSx + 40, kSy + 5); }},
          {4, [] { headless::LeftUp(kSx + 40, kSy + 5); }}},
         2,
         {}},
        {"a click on the lower arrow", {{2, [] { headless::MouseMove(kSx, kSy + 40); }},
                                        {3, [] { headless::LeftDown(kSx, kSy + 40); }},
                                        {4, [] { headless::LeftUp(kSx, kSy + 40); }}},
         4,
         {}},
        {"Esc released on an arrow cancels",
         {{2, [] { headless::MouseMove(kSx + 40, kSy + 5); }},
          {3, [] { headless::KeyDown(kVkEscape); }},
          {4, [] { headless::KeyUp(kVkEscape); }}},
         -1,
         {}},
        {"a click inside the cell's square keeps the picker open",
         {{2, [] { headless::MouseMove(kSx + 4, kSy + 4); }},
          {3, [] { headless::LeftDown(kSx + 4, kSy + 4); }},
          {4, [] { headless::LeftUp(kSx + 4, kSy + 4); }},
          {8, [] { headless::KeyDown(kVkRight); }},
          {9, [] { headless::KeyUp(kVkRight); }}},
         2,
         {}},
        {"a click elsewhere cancels with sound 5",
         {{2, [] { headless::MouseMove(600, 400); }},
          {3, [] { headless::LeftDown(600, 400); }},
          {4, [] { headless::LeftUp(600, 400); }}},
         -1,
         {5}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        headless::MouseMove(0, 0);
        // Takes in the queued mouse move before the script starts, so the pointer no longer rests
        // where the last case left it.
        Frame();
        script.Set(c.steps);
        // 9 is no expected answer, so a picker that leaves the direction unwritten fails the
        // check.
        int32_t direction = 9;
        headless::ClearAudioLog();
        // The return value is 0 for a cancelled pick too; the direction alone tells the two apart.
        EXPECT_EQ(PickTrapDirection(kTrapWallArrow, 10, 10, &direction), 0);
        EXPECT_EQ(direction, c.direction);
        // Braces make one element of value 21; parentheses would make 21 zeroes. The cancelling
        // click then expects 21, 5.
        std::vector<int> expected{21};
        expected.insert(expected.end(), c.sounds.begin(), c.sounds.end());
        EXPECT_EQ(PlayedSounds(), expected);
        // Drops the frame callback so that nothing left of this case's steps runs into the next.
        headless::OnPresent(nullptr);
    }
}

TEST_F(PlayTest, AWallTrapGetsTheDirectionChosenAndItsCost) {
    dtest::LoadMap({"#####", "#...#", "#####"}, {}, 9, 9);
    MarkBuildBaseline();
    // ResetPlayState leaves just tools 1, 2 and 9 unlocked, so the test unlocks the one it
    // applies.
    gUnlockedTools[kTrapWallArrow] = 1;
    gGameMode = kModeBuild;
    gGhost = 10;
    // The wall above the floor at (11, 10): Down points into the room.
    script.Set({{3, [] { headless::KeyDown(kVkDown); }}, {5, [] { headless::KeyUp(kVkDown); }}});
    // Placing, cancelling and refusing all return 0, so the cell, the Ghost and the sounds show
    // what happened.
    EXPECT_EQ(ApplyBuildTool(kTrapWallArrow, 11, 9), 0);
    headless::OnPresent(nullptr);
    EXPECT_EQ(CellAt(11, 9).trapKind, kTrapWallArrow);
    EXPECT_EQ(CellAt(11, 9).trapDirection, 4);
    // The trap costs 4: 10 - 4 = 6.
    EXPECT_EQ(gGhost, 6);
    // Cancelled: no trap, no cost.
    script.Set({{3, [] { headless::KeyDown(kVkEscape); }}, {5, [] { headless::KeyUp(kVkEscape); }}});
    EXPECT_EQ(ApplyBuildTool(kTrapWallArrow, 12, 9), 0);
    headless::OnPresent(nullptr);
    EXPECT_EQ(CellAt(12, 9).trapKind, 0);
    EXPECT_EQ(gGhost, 6);
    // A wall trap on floor is refused before any picker.
    headless::ClearAudioLog();
    EXPECT_EQ(ApplyBuildTool(kTrapWallArrow, 11, 10), 0);
    // Sound 18 alone, without the opening sound 21, shows that the picker never came up.
    EXPECT_EQ(PlayedSounds(), std::vector<int>{18});
}

// A program folder holding a data archive with the dungeon tile sheet of type 1.
class EditSlot : public PlayTest {
protected:
    void SetUp() override {
        // Must come first: its reset sets gPlayKind to 0 and gEditSlot to 1, which would undo the
        // values set below.
        PlayTest::SetUp();
        Le7WriterDir root;
        root.name = "DATAF";
        Le7WriterFile sheet;
        sheet.name = "DG01.V12";
        sheet.data.assign(8, 0);
        root.files.push_back(sheet);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_EQ(BuildLe7Archive(root, &bytes, &error), 0) << error;
        // Built from a range, the string keeps the archive's zero bytes; a C string would end at
        // the first one.
        folder_.Write("dt/dataf.le7", std::string(bytes.begin(), bytes.end()));
        // The old folder has to be saved before the next line overwrites it; TearDown puts it
        // back.
        CopyString(keptDir_, gExeDir);
        CopyString(gExeDir, (folder_.Dir() + "/").c_str());
        gPlayKind = kPlayEditAndPlay;
        // Slot 3 gives the file name dg1_03.DG and the dungeon name "Dungeon 03".
        gEditSlot = 3;
        dtest::PlaceQueen(5, 5);
    }
    void TearDown() override {
        CopyString(gExeDir, keptDir_);
        // The sheet is global, so it is released here rather than left loaded for the next test.
        gDungeonSheet.Release();
        PlayTest::TearDown();
    }
    std::string FilePath(const std::string& name) const { return folder_.Dir() + "/DG/" + name; }
    // Reads in binary, so the bytes compare unchanged. A missing file gives an empty string, which
    // fails a comparison with real content.
    static std::string Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    testing_support::ProgramFolder folder_;
    char keptDir_[1024] = {};
};

TEST_F(EditSlot, AFileThatDoesNotLoadIsKeptAsideWithAWarning) {
    folder_.Write("DG/dg1_03.DG", "not a dungeon");
    // Installed before the load because the warning is answered from inside it: the callback
    // presses and releases Enter on alternate frames and records the text shown.
    AnswerWith(kVkReturn);
    EXPECT_EQ(LoadEditDungeon(), 0);
    StopAnswering();
    EXPECT_FALSE(std::filesystem::exists(FilePath("dg1_03.DG")));
    EXPECT_EQ(Read(FilePath("dg1_03.DG.bad")), "not a dungeon");
    EXPECT_FALSE(text.seen.empty());  // the warning was shown
    EXPECT_EQ(PlayedSounds().front(), 18);
    // The new dungeon stands in its place.
    EXPECT_STREQ(gDungeonName, "Dungeon 03");
    EXPECT_EQ(gGhost, 50);
    // The fixture's reset left this at 0, so the 5 comes from making the new dungeon.
    EXPECT_EQ(gZombieStock, 5);
    EXPECT_EQ(gHumanBlock.timeLimit, 3000);
    EXPECT_GE(CountChests(), 1);
    // A second bad file keeps the first one kept.
    folder_.Write("DG/dg1_03.DG", "another");
    AnswerWith(kVkReturn);
    EXPECT_EQ(LoadEditDungeon(), 0);
    StopAnswering();
    EXPECT_EQ(Read(FilePath("dg1_03.DG.bad")), "not a dungeon");
    // The first kept file has no number; the next one's suffix starts at 2.
    EXPECT_EQ(Read(FilePath("dg1_03.DG.bad2")), "another");
}

TEST_F(EditSlot, NoFileMakesANewDungeonWithoutAWord) {
    // No answers are installed in this test, because no panel is expected to wait for one.
    headless::ClearAudioLog();
    EXPECT_EQ(LoadEditDungeon(), 0);
    EXPECT_TRUE(PlayedSounds().empty());
    EXPECT_STREQ(gDungeonName, "Dungeon 03");
    EXPECT_FALSE(std::filesystem::exists(FilePath("dg1_03.DG.bad")));
}

}  // namespace

// The build phase: each tool's cost, refund and refusal, undo, the area tool
// and its preview, the pixel-to-cell mapping, entrances, the equipment rules
// and the checks before a battle.
#include <algorithm>
#include <vector>

#include "dungeon/combat.h"
#include "dungeon/items.h"
#include "graphics/color.h"
#include "tests/dungeon/play_fixture.h"

namespace {

using ptest::PlayTest;
using uitest::PlayedSounds;

// A small dungeon below the entrance rows: rock around a walled room with
// the queen, one entrance at column 10.
//   row 3: rock, the entrance's dug cell at (10, 3)
//   rows 4..8: the room of columns 4..8
const std::vector<std::string> kRoom = {
    "      E ",  // row 0 (entrance column 10)
    "      E ",
    "      E ",
    "      . ",
    "######.#",
    "#......#",
    "#..Q...#",
    "#......#",
    "########",
};

class BuildTools : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        dtest::LoadMap(kRoom, {}, 4, 0);
        BuildDungeonFrame();
        MarkBuildBaseline();
        gGameMode = kModeBuild;
        headless::ClearAudioLog();
    }
    // Applies the tool; in-game panels and boxes are answered with Enter.
    int32_t Apply(int tool, int x, int y) {
        AnswerWith(kVkReturn);
        const int32_t r = ApplyBuildTool(tool, x, y);
        StopAnswering();
        return r;
    }
    // The first sound played since the log was cleared, -1 for none.
    static int FirstSound() {
        const std::vector<int> s = PlayedSounds();
        return s.empty() ? -1 : s.front();
    }
};

TEST_F(BuildTools, DigAndWallCostsAndTheRefundOfARestore) {
    gGhost = 25;
    // Rock at (5, 3), a baseline non-floor cell: digging costs 20.
    ASSERT_TRUE(IsRockCell(CellAt(5, 3)));
    EXPECT_EQ(Apply(kToolDig, 5, 3), 0);
    EXPECT_TRUE(IsFloorCell(CellAt(5, 3)));
    EXPECT_EQ(gGhost, 5);
    EXPECT_EQ(FirstSound(), 4);
    headless::ClearAudioLog();
    // Walling it again restores the baseline: the dig's 20 come back, not 30.
    EXPECT_EQ(Apply(kToolWall, 5, 3), 0);
    EXPECT_FALSE(IsFloorCell(CellAt(5, 3)));  // walled (and tidied to rock: no floor touches it)
    EXPECT_EQ(gGhost, 25);
    EXPECT_EQ(gMoneyFlash, 20);
    EXPECT_EQ(PlayedSounds(), (std::vector<int>{27, 20}));
    // A cell that was floor at the baseline needs the full 30: refused with the message.
    headless::ClearAudioLog();
    EXPECT_EQ(Apply(kToolWall, 6, 5), 0);
    EXPECT_TRUE(IsFloorCell(CellAt(6, 5)));
    EXPECT_EQ(gGhost, 25);
    EXPECT_EQ(FirstSound(), 18);
    EXPECT_TRUE(text.Saw(ptest::MessageRow(-150), 5));  // "GGGGG"
}

TEST_F(BuildTools, ARestoreIsNeverRefusedForGhost) {
    gGhost = 20;
    EXPECT_EQ(Apply(kToolDig, 5, 3), 0);
    ASSERT_EQ(gGhost, 0);
    EXPECT_EQ(Apply(kToolWall, 5, 3), 0);
    EXPECT_FALSE(IsFloorCell(CellAt(5, 3)));
    EXPECT_EQ(gGhost, 20);
    // A trap with Ghost below its cost is refused.
    gGhost = 3;
    headless::ClearAudioLog();
    EXPECT_EQ(Apply(kTrapManTrap, 6, 5), 0);
    EXPECT_EQ(CellAt(6, 5).trapKind, 0);
    EXPECT_EQ(FirstSound(), 18);
    EXPECT_EQ(gGhost, 3);
}

TEST_F(BuildTools, TrapsCostTheirGhostAndAClickTakesThemBackWithTheRefund) {
    gGhost = 10;
    EXPECT_EQ(Apply(kTrapManTrap, 6, 5), 0);
    EXPECT_EQ(CellAt(6, 5).trapKind, kTrapManTrap);
    EXPECT_EQ(CellAt(6, 5).trapCharge, 0);
    EXPECT_EQ(gGhost, 6);
    EXPECT_EQ(FirstSound(), 27);
    EXPECT_NE(gProgressFlags & kProgressTrapPlaced, 0u);  // the first trap of the story
    // Any tool below the monsters removes it: here the wall tool.
    headless::ClearAudioLog();
    EXPECT_EQ(Apply(kToolWall, 6, 5), 0);
    EXPECT_EQ(CellAt(6, 5).trapKind, 0);
    EXPECT_TRUE(IsFloorCell(CellAt(6, 5)));
    EXPECT_EQ(gGhost, 10);
    EXPECT_EQ(PlayedSounds(), (std::vector<int>{2, 4}));
    // A trap tool on a cell of the wrong kind is refused: the man-trap on a wall.
    headless::ClearAudioLog();
    EXPECT_EQ(Apply(kTrapManTrap, 4, 6), 0);
    EXPECT_EQ(CellAt(4, 6).trapKind, 0);
    EXPECT_EQ(PlayedSounds(), std::vector<int>{18});
}

TEST_F(BuildTools, ChestRefunds) {
    // A chest with an item never cost anything; a potion chest gives its 3 back.
    gGhost = 0;
    SetCellTrap(CellAt(5, 5), kTrapChest, 0);
    CellAt(5, 5).trapParam = 3;
    RemoveCellTrap(CellAt(5, 5), 1);
    EXPECT_EQ(gGhost, 0);
    SetCellTrap(CellAt(5, 5), kTrapChest, 0);
    RemoveCellTrap(CellAt(5, 5), 1);
    EXPECT_EQ(gGhost, 3);
    EXPECT_EQ(CellAt(5, 5).trapKind, 0);
    // In Dungeon Edit & Play the callers pass no refund.
    SetCellTrap(CellAt(5, 5), kTrapLandMine, 0);
    RemoveCellTrap(CellAt(5, 5), 0);
    EXPECT_EQ(gGhost, 3);
}

TEST_F(BuildTools, TheFireNinjasBlastKeepsChests) {
    SetCellTrap(CellAt(5, 5), kTrapChest, 0);
    SetCellTrap(CellAt(6, 5), kTrapManTrap, 0);
    SetCellTrap(CellAt(5, 6), kTrapLandMine, 0);
    SetCellTrap(CellAt(8, 5), kTrapLandMine, 0);  // outside the 3 x 3 block
    gGhost = 0;
    ClearTrapsAround(6, 6);
    EXPECT_EQ(CellAt(5, 5).trapKind, kTrapChest);
    EXPECT_EQ(CellAt(6, 5).trapKind, 0);
    EXPECT_EQ(CellAt(5, 6).trapKind, 0);
    EXPECT_EQ(CellAt(8, 5).trapKind, kTrapLandMine);
    EXPECT_EQ(gGhost, 0);
}

struct RefusalCase {
    const char* name;
    int tool, x, y;
};

TEST_F(BuildTools, RefusedCellsChangeNothing) {
    gGhost = 100;
    gPlayKind = kPlayEditAndPlay;
    const RefusalCase cases[] = {
        {"the frame column", kToolDig, 0, 5},
        {"column 55", kToolDig, 55, 5},
        {"row 63", kToolDig, 6, 63},
        {"the queen's cell is preset", kToolMonsterFirst, 7, 6},
        {"dig on row 2", kToolDig, 5, 2},
        {"a wall right under the entrance", kToolWall, 10, 3},
        {"a monster on a wall", kToolMonsterFirst, 4, 6},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DungeonGrid before = gDungeonGrid;
        headless::ClearAudioLog();
        EXPECT_EQ(Apply(c.tool, c.x, c.y), 0);
        EXPECT_EQ(PlayedSounds(), std::vector<int>{18});
        EXPECT_EQ(std::memcmp(&before, &gDungeonGrid, sizeof before), 0);
        EXPECT_EQ(gGhost, 100);
    }
    // Row 3 can be dug.
    EXPECT_EQ(Apply(kToolDig, 5, 3), 0);
    EXPECT_TRUE(IsFloorCell(CellAt(5, 3)));
}

TEST_F(BuildTools, MonstersAndTheQueenInDungeonEditAndPlay) {
    gPlayKind = kPlayEditAndPlay;
    gUnlockedMonsters = 0x7F;
    // A monster on a floor trap stands on it; the trap stays.
    SetCellTrap(CellAt(5, 7), kTrapManTrap, 0);
    EXPECT_EQ(Apply(kToolMonsterFirst + 1, 5, 7), 0);  // a slime child
    ASSERT_EQ(CellAt(5, 7).occupantCount, 1);
    EXPECT_EQ(ActorAt(CellAt(5, 7).occupants[0]).kind, kKindSlimeChild);
    EXPECT_EQ(CellAt(5, 7).trapKind, kTrapManTrap);
    EXPECT_EQ(gMonsterCount, 1);
    // A monster tool on a monster deletes it.
    headless::ClearAudioLog();
    EXPECT_EQ(Apply(kToolMonsterFirst, 5, 7), 0);
    EXPECT_EQ(CellAt(5, 7).occupantCount, 0);
    EXPECT_EQ(gMonsterCount, 0);
    EXPECT_EQ(PlayedSounds(), std::vector<int>{4});
    // The queen moves to an empty floor cell.
    EXPECT_EQ(Apply(kToolQueenMove, 5, 5), 0);
    EXPECT_EQ(CellAt(5, 5).occupants[0], kQueenIndex);
    EXPECT_EQ(CellAt(7, 6).occupantCount, 0);
    EXPECT_EQ(Queen().x, 16.0f * 5 + 8);
    EXPECT_EQ(Queen().y, 16.0f * 5 + 8);
}

TEST_F(BuildTools, UndoTakesBackOneEdit) {
    gGhost = 25;
    ASSERT_EQ(InitBuildMode(0, 0), 0);
    gGhost = 25;
    EXPECT_EQ(Apply(kToolDig, 5, 3), 0);
    ASSERT_EQ(gGhost, 5);
    // Ctrl+Z in a frame of the build phase.
    headless::ClearAudioLog();
    headless::KeyDown(kVkControl);
    headless::SetAsyncKey('Z', true);
    Frame();
    EXPECT_EQ(RunBuildMode(), 0);
    EXPECT_EQ(gGhost, 25);
    EXPECT_TRUE(IsRockCell(CellAt(5, 3)));
    EXPECT_EQ(PlayedSounds(), std::vector<int>{44});
    // The second has no snapshot: sound 18.
    headless::ClearAudioLog();
    headless::KeyDown(kVkControl);
    Frame();
    EXPECT_EQ(RunBuildMode(), 0);
    headless::SetAsyncKey('Z', false);
    headless::KeyUp(kVkControl);
    EXPECT_EQ(PlayedSounds(), std::vector<int>{18});
    EXPECT_EQ(gGhost, 25);
}

TEST_F(BuildTools, TheBuildStartKeepsItsSnapshotAndTheMenuRestoresIt) {
    gPlayKind = kPlayDaily;
    gGhost = 40;
    ASSERT_EQ(InitBuildMode(0, 0), 0);
    EXPECT_EQ(gUndoSlots[kUndoBuildStart].valid, 1);
    EXPECT_EQ(gUndoSlots[kUndoLastEdit].valid, 0);
    EXPECT_EQ(Apply(kToolDig, 5, 3), 0);
    EXPECT_EQ(Apply(kToolDig, 6, 3), 0);
    ASSERT_EQ(gGhost, 0);
    RestoreUndoSlot(kUndoBuildStart);
    EXPECT_EQ(gGhost, 40);
    EXPECT_TRUE(IsRockCell(CellAt(5, 3)));
    EXPECT_TRUE(IsRockCell(CellAt(6, 3)));
}

struct RectCase {
    const char* name;
    int ax, ay, ex, ey;
    std::vector<std::pair<int, int>> cells;  // in walk order
};

// The cells the area tool's preview tints, found in a drawn frame.
std::vector<std::pair<int, int>> TintedCells() {
    FillRect(gScreenView, 0, 0, 960, 540, 0x7FFF);
    DrawToolRect(gScreenView);
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < kGridHeight; ++y)
        for (int x = 0; x < kGridWidth; ++x) {
            const int px = (x + 2) * 16 - gScrollX, py = y * 16 - gScrollY + 60;
            if (px < 32 || py < 60 || py >= 540) continue;
            const uint16_t* f = gScreenView.Pixels16();
            if (f[size_t(py) * 960 + size_t(px)] != 0x7FFF) out.push_back({x, y});
        }
    return out;
}

TEST_F(BuildTools, TheAreaToolCoversThePreviewsCellsAndStopsBeforeTheEndRowAndColumn) {
    BuildBlendTable(&gTintRed, 246, 32, 18, 0.4f);
    BuildBlendTable(&gTintBlue, 32, 48, 255, 0.4f);
    const RectCase cases[] = {
        {"(5, 5) to (8, 7): columns 5 to 7 of rows 5 and 6", 5, 5, 8, 7,
         {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}, {7, 6}}},
        {"one column covers nothing", 5, 5, 5, 9, {}},
        {"one row covers nothing", 5, 5, 9, 5, {}},
        {"dragged up and left", 8, 7, 6, 5, {{8, 7}, {7, 7}, {8, 6}, {7, 6}}},
        {"an anchor in column 0 starts at column 1", 0, 10, 3, 11, {{1, 10}, {2, 10}}},
        {"an end in column 55 covers up to column 54", 52, 10, 55, 11, {{52, 10}, {53, 10}, {54, 10}}},
        {"rows above 2 are clamped", 20, 0, 21, 4, {{20, 2}, {20, 3}}},
    };
    gPlayKind = kPlayEditAndPlay;
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        dtest::LoadMap({}, {}, 0, 0);  // all rock, nothing preset
        gPlayKind = kPlayEditAndPlay;
        gSelectedTool = kToolDig;
        gRangeStartCell = CellIndex(c.ax, c.ay);
        gCursorX = c.ex;
        gCursorY = c.ey;
        std::vector<std::pair<int, int>> walked;
        ForEachToolRectCell(ClampToolRect(c.ax, c.ay, c.ex, c.ey), [&](int32_t x, int32_t y) {
            walked.push_back({x, y});
            return true;
        });
        EXPECT_EQ(walked, c.cells);
        std::vector<std::pair<int, int>> sorted = c.cells;
        std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(TintedCells(), sorted);
        gRangeStartCell = -1;
        EXPECT_EQ(ApplyToolToRect(c.ax, c.ay, c.ex, c.ey, kToolDig), 0);
        std::vector<std::pair<int, int>> dug;
        for (int y = 0; y < kGridHeight; ++y)
            for (int x = 0; x < kGridWidth; ++x)
                if (IsFloorCell(CellAt(x, y))) dug.push_back({x, y});
        // Row 2 is never dug by the area tool.
        std::vector<std::pair<int, int>> expected;
        for (const auto& cell : sorted)
            if (cell.second > 2) expected.push_back(cell);
        EXPECT_EQ(dug, expected);
    }
    std::memset(&gTintRed, 0, sizeof gTintRed);
    std::memset(&gTintBlue, 0, sizeof gTintBlue);
}

TEST_F(BuildTools, TheAreaToolStopsWhereGhostRunsOut) {
    dtest::LoadMap({}, {}, 0, 0);
    for (int x = 5; x < 10; ++x) DigCell(CellAt(x, 10));
    gGhost = 9;  // two man-traps of 4
    EXPECT_EQ(ApplyToolToRect(5, 10, 10, 11, kTrapManTrap), 0);
    EXPECT_EQ(CellAt(5, 10).trapKind, kTrapManTrap);
    EXPECT_EQ(CellAt(6, 10).trapKind, kTrapManTrap);
    EXPECT_EQ(CellAt(7, 10).trapKind, 0);
    EXPECT_EQ(gGhost, 1);
}

struct PixelCase {
    int px, py, scrollY;
    int result, x, y;
};

TEST_F(PlayTest, ScreenPixelsToCells) {
    const PixelCase cases[] = {
        {20, 60, 0, 0, 0, 0},     // 12 pixels left of the field: column 0 (toward zero)
        {31, 60, 0, 0, 0, 0},   {32, 75, 0, 0, 0, 0},   {48, 76, 0, 0, 1, 1},  {927, 539, 0, 0, 55, 29},
        {928, 100, 0, -1, 56, 2}, {100, 59, 0, 0, 4, 0},  // one pixel above the field: row 0 (toward zero)
        {100, 43, 0, -1, 4, -1},  {100, 300, 688, 0, 4, 58}, {100, 539, 688, -1, 4, 72}, {15, 100, 0, -1, -1, 2},
    };
    for (const PixelCase& c : cases) {
        gScrollY = c.scrollY;
        int32_t x = -9, y = -9;
        EXPECT_EQ(ScreenToCell(c.px, c.py, &x, &y), c.result) << c.px << "," << c.py;
        EXPECT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    }
    gScrollY = 0;
}

struct EntranceCase {
    std::vector<int> entrances;
    int column, result;
};

TEST_F(PlayTest, EntrancesKeepFourColumnsApart) {
    const EntranceCase cases[] = {
        {{}, 3, kEntranceFree},
        {{10}, 13, kEntranceTooClose},
        {{10}, 14, kEntranceFree},
        {{10}, 7, kEntranceTooClose},
        {{10}, 6, kEntranceFree},
        {{10}, 10, kEntranceRemove},
        {{4}, 3, kEntranceTooClose},
        {{26}, 23, kEntranceTooClose},
        {{26}, 22, kEntranceFree},
        // Columns past the range are read as its ends: 27 counts as 26.
        {{2}, 4, kEntranceFree},
    };
    for (const EntranceCase& c : cases) {
        dtest::LoadMap({}, {}, 0, 0);
        for (int e : c.entrances) PlaceEntrance(e);
        EXPECT_EQ(CheckEntrancePlacement(c.column), c.result) << c.column;
    }
}

TEST_F(PlayTest, TheEntranceScreenPlacesAndRemovesEntrances) {
    dtest::LoadMap({}, {}, 0, 0);
    BuildDungeonFrame();
    PlaceEntrance(10);
    gPlayKind = kPlayEditAndPlay;
    gGameMode = kModeBuild;
    ASSERT_EQ(SetupToolbarButtons(kModeBuild), 0);
    // The screen presents its first picture before its loop. Then Right moves
    // the cursor from 3 to 4 and Enter places an entrance there; Right to 5
    // and Enter are refused (one column from 4); Esc ends the screen.
    script.Set({{2, [] { headless::KeyDown(kVkRight); }},
                {3, [] { headless::KeyUp(kVkRight); }},
                {4, [] { headless::KeyDown(kVkReturn); }},
                {5, [] { headless::KeyUp(kVkReturn); }},
                {6, [] { headless::KeyDown(kVkRight); }},
                {7, [] { headless::KeyUp(kVkRight); }},
                {8, [] { headless::KeyDown(kVkReturn); }},
                {9, [] { headless::KeyUp(kVkReturn); }},
                {10, [] { headless::KeyDown(kVkEscape); }},
                {12, [] { headless::KeyUp(kVkEscape); }}});
    headless::ClearAudioLog();
    EXPECT_EQ(RunEntrancePlacement(), 0);
    EXPECT_TRUE(IsEntranceCell(CellAt(4, 0)));
    EXPECT_TRUE(IsEntranceCell(CellAt(4, 2)));
    EXPECT_TRUE(IsFloorCell(CellAt(4, 3)));
    EXPECT_FALSE(IsEntranceCell(CellAt(3, 0)));
    EXPECT_FALSE(IsEntranceCell(CellAt(5, 0)));  // too close to 4: refused with 18
    const std::vector<int> s = PlayedSounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), 2), 2);  // the two moves
    EXPECT_EQ(std::count(s.begin(), s.end(), 18), 1);
    EXPECT_EQ(gEditorFlags & kEditorEntrancePlacement, 0u);
    EXPECT_EQ(s.back(), 17);
}

struct EquipmentCase {
    const char* name;
    uint32_t kind;
    int dungeon;
    uint32_t day;
    int item, allowed;
};

TEST_F(PlayTest, EquipmentAllowedByPlayKindDungeonAndDay) {
    const EquipmentCase cases[] = {
        {"item 21 in the daily dungeon on the 15th", kPlayDaily, 0, 20261215, 21, 0},
        {"every item on the 20th", kPlayDaily, 0, 20261220, 21, 1},
        {"item 24 on the 10th", kPlayDaily, 0, 20261210, 24, 1},
        {"item 27 in the daily dungeon", kPlayDaily, 0, 20261201, 27, 0},
        {"story dungeon 18 with item 27", 0, 18, 0, 27, 0},
        {"story dungeon 19 with item 27", 0, 19, 0, 27, 1},
        {"story dungeon 28 with item 24", 0, 28, 0, 24, 0},
        {"story dungeon 29 with item 24", 0, 29, 0, 24, 1},
        {"item 24 in Dungeon Edit & Play", kPlayEditAndPlay, 0, 0, 24, 1},
        {"item 21 in a downloaded dungeon", kPlayDownloaded, 0, 0, 21, 1},
        {"item 5 anywhere", kPlayDaily, 0, 20261201, 5, 1},
    };
    for (const EquipmentCase& c : cases) {
        gPlayKind = c.kind;
        gDungeonIndex = uint16_t(c.dungeon);
        gServerDay = c.day;
        EXPECT_EQ(IsEquipmentAllowed(c.item), c.allowed) << c.name;
    }
}

// A dungeon ready for battle but for what each case takes away.
class BattleStart : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        dtest::LoadMap({"  E    ", "  E    ", "  E    ", " #.#   ", " #.### ", " #.Q$# ", " ##### "}, {}, 10, 0);
        BuildDungeonFrame();
        gHumanTotal = 3;
        gGameMode = kModeBuild;
        ASSERT_EQ(SetupToolbarButtons(kModeBuild), 0);
    }
    int32_t Try(int vk) {
        AnswerWith(vk);
        const int32_t r = TryStartBattle();
        StopAnswering();
        return r;
    }
};

TEST_F(BattleStart, ChecksInOrder) {
    int32_t reach, x, y;
    EXPECT_EQ(CheckBattleStart(&reach, &x, &y), 0);
    gHumanTotal = 0;
    RemoveCellTrap(CellAt(14, 5), 0);
    EXPECT_EQ(CheckBattleStart(&reach, &x, &y), 1);  // no humans comes first
    gHumanTotal = 1;
    EXPECT_EQ(CheckBattleStart(&reach, &x, &y), 2);
    // A chest no entrance reaches: reported with its cell.
    MakeRock(CellAt(30, 30));
    DigCell(CellAt(30, 30));
    SetCellTrap(CellAt(30, 30), kTrapChest, 0);
    EXPECT_EQ(CheckBattleStart(&reach, &x, &y), 3);
    EXPECT_EQ(reach, 2);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 30);
    RemoveCellTrap(CellAt(30, 30), 0);
    SetCellTrap(CellAt(14, 5), kTrapChest, 0);
    // A second entrance not joined to the first.
    PlaceEntrance(20);
    EXPECT_EQ(CheckBattleStart(&reach, &x, &y), 3);
    EXPECT_EQ(reach, 1);
    ClearEntrance(20);
    // The queen's item in the daily dungeon.
    gPlayKind = kPlayDaily;
    gServerDay = 20261215;
    Queen().item = 21;
    EXPECT_EQ(CheckBattleStart(&reach, &x, &y), 4);
}

TEST_F(BattleStart, EachRefusalShowsItsMessage) {
    gHumanTotal = 0;
    headless::ClearAudioLog();
    EXPECT_EQ(Try(kVkReturn), 0);
    EXPECT_TRUE(text.Saw(ptest::MessageRow(56), 1));  // "H" below the centre
    EXPECT_EQ(PlayedSounds().front(), 18);
    gHumanTotal = 2;
    RemoveCellTrap(CellAt(14, 5), 0);
    text.seen.clear();
    EXPECT_EQ(Try(kVkReturn), 0);
    EXPECT_TRUE(text.Saw(ptest::MessageRow(-100), 2));  // "TT"
    MakeRock(CellAt(30, 30));
    DigCell(CellAt(30, 30));
    SetCellTrap(CellAt(30, 30), kTrapChest, 0);
    text.seen.clear();
    EXPECT_EQ(Try(kVkReturn), 0);
    EXPECT_TRUE(text.Saw(ptest::MessageRow(-100), 6));  // "C30,30"
    EXPECT_EQ(gGameMode, kModeBuild);
}

TEST_F(BattleStart, TheConfirmationStartsTheBattle) {
    // Esc answers the question with Cancel: nothing changes.
    EXPECT_EQ(Try(kVkEscape), 0);
    EXPECT_TRUE(text.SawGlyphs(5));  // "START" and the item's name
    EXPECT_EQ(gGameMode, kModeBuild);
    EXPECT_EQ(gEditorFlags & kEditorRetry, 0u);
    EXPECT_EQ(gUndoSlots[kUndoLastBattle].valid, 0);
    // OK: the retry flag, the snapshot of the last battle, the battle mode.
    EXPECT_EQ(Try(kVkReturn), 0);
    EXPECT_NE(gEditorFlags & kEditorRetry, 0u);
    EXPECT_EQ(gUndoSlots[kUndoLastBattle].valid, 1);
    EXPECT_EQ(gGameMode, kModeBattle);
}

}  // namespace

namespace {

struct ScrollCase {
    const char* name;
    uint32_t editorFlags;
    int scroll;
    int mouseX, mouseY;
    uint8_t moved;
    int32_t wheel;
    uint16_t dirs;
    int keyboard;
    int result, after;
};

TEST_F(PlayTest, TheFieldScrollsByKeysWheelAndEdges) {
    const ScrollCase cases[] = {
        {"the wheel toward the user scrolls down", kEditorNoEdgeScroll, 0, 500, 300, 0, -1, 0, 0, 1, 32},
        {"the wheel away scrolls up", kEditorNoEdgeScroll, 100, 500, 300, 0, 1, 0, 0, 1, 68},
        {"no edge scrolling outside Dungeon Edit & Play", kEditorNoEdgeScroll, 100, 500, 70, 1, 0, 0, 0, 0, 100},
        {"the top edge in Dungeon Edit & Play", 0, 100, 500, 70, 1, 0, 0, 0, 1, 68},
        {"the title bar's left half scrolls up too", 0, 20, 100, 10, 1, 0, 0, 0, 1, 0},
        {"the bottom edge", 0, 680, 500, 535, 1, 0, 0, 0, 1, 688},
        {"a pointer that did not move", 0, 100, 500, 70, 0, 0, 0, 0, 0, 100},
        {"the keyboard's Down", kEditorNoEdgeScroll, 0, 500, 300, 0, 0, kDir2, 1, 1, 32},
        {"Down at the end", kEditorNoEdgeScroll, 688, 500, 300, 0, 0, kDir2, 1, 0, 688},
        {"Up without the keyboard flag", kEditorNoEdgeScroll, 64, 500, 300, 0, 0, kDir8, 0, 0, 64},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        gEditorFlags = c.editorFlags;
        gScrollY = c.scroll;
        gMouseX = c.mouseX;
        gMouseY = c.mouseY;
        gMouseMoved = c.moved;
        gMainWindow.wheel = c.wheel;
        gHeldDirs = c.dirs;
        headless::ClearAudioLog();
        EXPECT_EQ(ScrollFieldView(c.keyboard), c.result);
        EXPECT_EQ(gScrollY, c.after);
        EXPECT_EQ(PlayedSounds(), c.result ? std::vector<int>{2} : std::vector<int>{});
        if (c.result) {
            EXPECT_EQ(gMainWindow.wheel, 0);
        }
    }
    gHeldDirs = 0;
    gMouseMoved = 0;
    gScrollY = 0;
    gMainWindow.wheel = 0;
}

}  // namespace

namespace {

TEST_F(PlayTest, TheQueenIsMadeAnewInTheCentreOfHerCell) {
    dtest::PlaceQueen(6, 5);
    Actor& q = Queen();
    q.kind = kKindQueenSecond;
    q.level = 5;
    q.hp = 3;
    q.mp = 1;
    q.x = 100.7f;
    q.y = 83.2f;
    q.direction = 2;
    q.heading = 1.5f;
    EquipItem(q, 3);
    gQueenForm = 1;
    gQueenMpCap = 12;
    PlaceQueenInCell();
    EXPECT_EQ(q.kind, kKindQueen);
    EXPECT_EQ(q.level, 1);
    EXPECT_EQ(q.hp, gActorKinds[kKindQueen].hp);
    EXPECT_EQ(q.item, 3);
    EXPECT_EQ(q.mp, 12);
    EXPECT_EQ(q.direction, 4);
    EXPECT_EQ(q.heading, 0.0f);
    EXPECT_EQ(q.x, 104.0f);
    EXPECT_EQ(q.y, 88.0f);
    EXPECT_EQ(q.index, kQueenIndex);
    EXPECT_EQ(gQueenForm, 0);
}

TEST_F(PlayTest, PlacingTheLargerMonstersUnlocksTheirAchievements) {
    static std::vector<int> unlocked;
    unlocked.clear();
    gPlayHooks.unlockAchievement = [](int32_t n) {
        unlocked.push_back(n);
        return 0;
    };
    for (int kind = kKindZombie; kind <= kKindDragon; ++kind) EXPECT_EQ(UnlockPlacementAchievement(kind), 0);
    EXPECT_EQ(unlocked, (std::vector<int>{7, 8, 9, 10}));
    gPlayHooks.unlockAchievement = [](int32_t) { return -1; };
    EXPECT_EQ(UnlockPlacementAchievement(kKindDragon), -1);
    EXPECT_EQ(UnlockPlacementAchievement(kKindZombie), 0);
}

// A button's tip stands at its left edge, and within the screen: the tips of
// the toolbar's right end (Back at the far right) show whole, outline and all.
TEST_F(PlayTest, ToolbarTipsStayOnTheScreen) {
    ASSERT_EQ(SetupToolbarButtons(kModeBuild), 0);
    static const char* tips[35] = {};
    tips[1] = tips[18] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    gMsgBuildTooltips = tips;  // the fixture puts its own texts back
    for (int32_t button : {1, 18}) {
        SCOPED_TRACE(button);
        FillRect(gScreenView, 0, 0, 960, 540, 0);
        DrawPaletteTooltip(gScreenView, button);
        // The outline's columns: the rightmost must be a whole edge, as the leftmost is.
        int32_t left = 960, right = -1;
        std::vector<int32_t> perColumn(960, 0);
        for (int32_t y = 0; y < 540; ++y)
            for (int32_t x = 0; x < 960; ++x)
                if (gScreenView.Pixels16()[y * gScreenView.pitch + x] == 0x0646) {
                    ++perColumn[size_t(x)];
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right);
        EXPECT_GT(perColumn[size_t(left)], 10);
        EXPECT_EQ(perColumn[size_t(right)], perColumn[size_t(left)]);
        EXPECT_LT(right, 960);
    }
}

}  // namespace

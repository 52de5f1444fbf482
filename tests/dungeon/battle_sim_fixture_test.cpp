// The dungeon file battle-sim's contract runs (tests/fixtures/battle) is the
// one this source builds: ten invaders of ten classes on their default
// programs, fifteen monsters, two entrances, four rooms and a treasure room,
// three traps. With MORVANE_WRITE_FIXTURES=1 in the environment the test
// writes the file anew instead (after a change of the rules it is built by).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dungeon/dg_file.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/memory.h"
#include "tests/dungeon/battle_fixture.h"

namespace battletest {
namespace {

const std::string kFixture = std::string(MORVANE_SOURCE_DIR) + "/tests/fixtures/battle/ten_invaders_rooms.DG";

void BuildTenInvadersRooms() {
    for (int32_t i = 0; i < kGridCells; ++i) MakeRock(CellAt(i));
    auto dig = [](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) DigCell(CellAt(x, y));
    };
    PlaceEntrance(5);
    PlaceEntrance(20);
    dig(5, 3, 5, 8);  // the shafts below the entrances
    dig(20, 3, 20, 8);
    dig(2, 8, 9, 12);  // the upper rooms, joined
    dig(17, 8, 24, 12);
    dig(9, 10, 17, 10);
    dig(5, 12, 5, 20);  // corridors down
    dig(24, 12, 24, 20);
    dig(12, 10, 12, 16);
    dig(10, 16, 16, 19);  // the middle room
    dig(5, 20, 24, 20);   // the lower corridor
    dig(11, 20, 17, 26);  // the treasure room
    BuildDungeonFrame();
    TidyWalls();
    UpdateOpenSides();
    SetCellTrap(CellAt(13, 25), kTrapChest, 0);
    SetCellTrap(CellAt(15, 25), kTrapChest, 0);
    CellAt(15, 25).trapParam = 3;
    SetCellTrap(CellAt(5, 15), kTrapFloorSpear, 0);
    SetCellTrap(CellAt(18, 20), kTrapSpringFloor, 2);
    SetCellTrap(CellAt(12, 13), kTrapLandMine, 0);
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
    Queen().x = 14 * 16 + 8;
    Queen().y = 24 * 16 + 8;
    Queen().direction = 0;
    EnterCellAtPosition(Queen());
    const int monsters[][3] = {{2, 4, 10},  {2, 20, 11}, {2, 13, 17}, {2, 15, 18}, {3, 8, 9},
                               {3, 22, 9},  {6, 14, 21}, {7, 12, 22}, {4, 16, 22}, {8, 13, 23},
                               {5, 11, 18}, {5, 23, 10}, {7, 16, 24}, {2, 5, 20},  {2, 24, 20}};
    for (const auto& m : monsters) SpawnActor(m[1], m[2], m[0], 0);
    const int classes[10] = {kKindFighter, kKindKnight, kKindMonk,  kKindRogue,    kKindNinja,
                             kKindPriest,  kKindWizard, kKindWitch, kKindValkyrie, kKindFireNinja};
    for (int i = 0; i < 10; ++i) {
        WaveEntry& r = gHumanBlock.rows[i];
        r.kind = uint8_t(classes[i]);
        r.level = 1;
        r.wait = uint8_t(1 + i % 3);
        r.potions = 1;
        r.scriptSlot = uint8_t(i + 1);
        CopyDefaultScript(classes[i], gHumanBlock.scripts[i + 1].text);
    }
    gHumanBlock.count = 10;
    gHumanBlock.timeLimit = 3000;
    gHumanTotal = 10;
    gGhost = 40;
    gZombieStock = 3;
    gDungeonType = 0;
    std::snprintf(gDungeonName, sizeof gDungeonName, "Ten invaders, four rooms");
}

TEST_F(BattleTest, BattleSimFixtureIsTheDungeonThisSourceBuilds) {
    BuildTenInvadersRooms();
    auto built = std::make_unique<DungeonImage>();
    BuildDungeonImage(built.get());
    if (const char* w = std::getenv("MORVANE_WRITE_FIXTURES"); w && std::strcmp(w, "1") == 0) {
        ASSERT_EQ(WriteDgFile(kFixture.c_str(), reinterpret_cast<const uint8_t*>(built.get()), gDungeonName), 1);
        return;
    }
    CMemBuffer file;
    ASSERT_EQ(ReadDgFile(kFixture.c_str(), &file), 1) << kFixture;
    const DungeonImage& stored = *reinterpret_cast<const DungeonImage*>(file.data);
    const char* rewrite = "the rules it is built by changed: write it anew with MORVANE_WRITE_FIXTURES=1";
    EXPECT_EQ(std::memcmp(&stored.grid, &built->grid, sizeof stored.grid), 0) << rewrite;
    EXPECT_EQ(std::memcmp(&stored.actors, &built->actors, sizeof stored.actors), 0) << rewrite;
    EXPECT_EQ(std::memcmp(&stored.humans, &built->humans, sizeof stored.humans), 0) << rewrite;
    EXPECT_STREQ(stored.header.name, "Ten invaders, four rooms");
    EXPECT_EQ(stored.header.ghost, 40);
    EXPECT_EQ(stored.header.zombieStock, 3);
}

}  // namespace
}  // namespace battletest

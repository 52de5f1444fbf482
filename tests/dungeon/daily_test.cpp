// The daily dungeon: one day gives one dungeon whatever came before, days
// differ, and every day's dungeon is complete and can be played.
#include <string>
#include <vector>

#include "dungeon/battle.h"
#include "dungeon/build_mode.h"
#include "dungeon/daily_dungeon.h"
#include "dungeon/load_check.h"
#include "dungeon/queen.h"
#include "engine/base/random.h"
#include "tests/dungeon/image_fixture.h"
#include "tests/dungeon/play_fixture.h"

namespace {

using ptest::PlayTest;

class Daily : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        dtest::PlaceQueen(5, 5);  // the player's queen, whom every dungeon keeps
        LeaveCell(Queen());
    }
    // Everything the day decides, as bytes: the grid, the invaders, the
    // actors after the queen, her place and the dungeon's values.
    static std::string Bytes() {
        std::string s(reinterpret_cast<const char*>(&gDungeonGrid), sizeof gDungeonGrid);
        s.append(reinterpret_cast<const char*>(&gHumanBlock), sizeof gHumanBlock);
        s.append(reinterpret_cast<const char*>(&gActorTable->actors[2]), sizeof(Actor) * (kActorCapacity - 2));
        const Actor& q = Queen();
        s.append(reinterpret_cast<const char*>(&q.x), sizeof q.x);
        s.append(reinterpret_cast<const char*>(&q.y), sizeof q.y);
        s.append(gDungeonName, sizeof gDungeonName);
        s += char(gDungeonType);
        s.append(reinterpret_cast<const char*>(&gGhost), sizeof gGhost);
        s.append(reinterpret_cast<const char*>(&gZombieStock), sizeof gZombieStock);
        s.append(reinterpret_cast<const char*>(&gHumanTotal), sizeof gHumanTotal);
        return s;
    }
};

TEST_F(Daily, OneDayGivesTheSameDungeonWhateverCameBefore) {
    SeedRandom(1);
    MakeDailyDungeon(20261219);
    const std::string first = Bytes();
    const uint32_t after = RandomState();
    EXPECT_EQ(after, 1u);  // the game's sequence goes on where it was
    SeedRandom(987654321);
    RandomNext();
    dtest::LoadMap({"....", ".zz."}, {}, 30, 30);  // another dungeon in place
    dtest::PlaceQueen(31, 31);
    MakeDailyDungeon(20261219);
    EXPECT_TRUE(Bytes() == first);
    EXPECT_STREQ(gDungeonName, "Daily 2026-12-19");
}

TEST_F(Daily, DaysDiffer) {
    MakeDailyDungeon(20261219);
    const std::string a = Bytes();
    MakeDailyDungeon(20261220);
    const std::string b = Bytes();
    EXPECT_FALSE(a == b);
    const std::string gridA = a.substr(0, sizeof(DungeonGrid)), gridB = b.substr(0, sizeof(DungeonGrid));
    EXPECT_FALSE(gridA == gridB);
}

// What every day's dungeon must be: framed, entered through entrances kept
// apart, every entrance and chest reachable, the queen on her floor cell,
// invaders with programs, and nothing the build phase could take for free.
void CheckPlayable(uint32_t day) {
    SCOPED_TRACE(std::to_string(day));
    MakeDailyDungeon(day);
    int entrances = 0, last = -10;
    for (int x = 0; x < kGridWidth; ++x) {
        if (!IsEntranceCell(CellAt(x, 0))) continue;
        ++entrances;
        EXPECT_GE(x, kEntranceFirstColumn);
        EXPECT_LE(x, kEntranceLastColumn);
        EXPECT_GE(x - last, 4);
        last = x;
        EXPECT_TRUE(IsFloorCell(CellAt(x, 3)));
    }
    EXPECT_GE(entrances, 1);
    EXPECT_LE(entrances, 3);
    for (int y = 0; y < kGridHeight; ++y) {
        EXPECT_NE(CellAt(0, y).flags & kCellLocked, 0);
        EXPECT_NE(CellAt(55, y).flags & kCellLocked, 0);
    }
    for (int x = 0; x < kGridWidth; ++x) EXPECT_TRUE(IsWallCell(CellAt(x, 63)));
    int32_t cx, cy;
    EXPECT_EQ(CheckReachability(&cx, &cy), 0);
    EXPECT_GE(CountChests(), 1);
    const Actor& q = Queen();
    const DungeonCell& qc = CellAt(int(q.x) / 16, int(q.y) / 16);
    EXPECT_TRUE(IsFloorCell(qc));
    EXPECT_EQ(qc.occupants[0], kQueenIndex);
    EXPECT_EQ(q.kind, kKindQueen);
    for (int i = 0; i < kGridCells; ++i) {
        const DungeonCell& c = CellAt(i);
        if (c.trapKind == 0 && c.occupantCount == 0) continue;
        EXPECT_TRUE(IsFloorCell(c)) << i;
        // Everything the day placed is preset: no edit takes it back for Ghost.
        EXPECT_NE(c.flags & kCellPreset, 0) << i;
    }
    EXPECT_GE(gHumanBlock.count, 10);
    EXPECT_EQ(gHumanTotal, uint16_t(gHumanBlock.count));
    EXPECT_GT(gHumanBlock.timeLimit, 0);
    for (int r = 0; r < gHumanBlock.count; ++r) {
        const WaveEntry& w = gHumanBlock.rows[r];
        EXPECT_GE(w.kind, kKindFirstHuman);
        EXPECT_LE(w.kind, kKindLastClass);
        EXPECT_GE(w.level, 1);
        EXPECT_LE(w.level, kMaxLevel);
        EXPECT_GE(w.scriptSlot, 1);
        EXPECT_LE(w.scriptSlot, 127);
        EXPECT_NE(gHumanBlock.scripts[w.scriptSlot].text[0], 0);
    }
    EXPECT_EQ(gHumanBlock.rows[gHumanBlock.count].kind, 0);
    EXPECT_LE(gDungeonType, 2);
    EXPECT_GT(gGhost, 0);
    EXPECT_GT(gZombieStock, 0);
}

TEST_F(Daily, EveryDayOfAYearIsPlayable) {
    for (uint32_t month = 1; month <= 12; ++month)
        for (uint32_t day = 1; day <= 31; ++day) CheckPlayable(20270000 + month * 100 + day);
    CheckPlayable(0);  // a server day never fetched
}

TEST_F(Daily, TheDailyDungeonStartsItsBattle) {
    MakeDailyDungeon(20261219);
    gPlayKind = kPlayDaily;
    gDifficulty = 1;
    AnswerWith(kVkReturn);
    StartBattleWithSeed(5);
    int ended = 0;
    for (int t = 0; t < 400 && !ended; ++t) ended = BattleTick();
    StopAnswering();
    EXPECT_NE(ended, -1);
    EXPECT_GT(gArrivalIndex, 0);  // invaders came in
}

// The day's dungeon as the game keeps and loads every dungeon: its image
// passes the loader's checks, written as a DG file it loads again, and the
// loaded dungeon passes the checks before a battle (invaders, a chest,
// entrances joined, every chest reachable). One day gives the same image
// twice, another day another one.
class DailyFile : public dungeon_test::DungeonImageTest {
protected:
    // The image of day's dungeon, checked; the random word drawn at writing is
    // not the day's.
    std::unique_ptr<DungeonImage> Image(uint32_t day) {
        MakeDailyDungeon(day);
        auto image = std::make_unique<DungeonImage>();
        BuildDungeonImage(image.get());
        image->header.randomNumber = 0;
        LoadCheck check;
        check.note = [](const char* text, void*) { ADD_FAILURE() << text; };
        CheckDungeonImage(*image, &check);
        EXPECT_EQ(check.refusals, 0);
        return image;
    }
    static bool Same(const DungeonImage& a, const DungeonImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(DailyFile, EachDayIsOneDungeonThatLoadsAndCanStartItsBattle) {
    const uint32_t days[] = {20261219, 20261220};
    const auto first = Image(days[0]);
    const auto second = Image(days[1]);
    const auto again = Image(days[0]);
    EXPECT_TRUE(Same(*first, *again));
    EXPECT_FALSE(Same(*first, *second));
    for (const DungeonImage* image : {first.get(), second.get()}) {
        SCOPED_TRACE(image->header.name);
        const std::string path = Path("daily.DG");
        ASSERT_EQ(WriteDgFile(path.c_str(), reinterpret_cast<const uint8_t*>(image), image->header.name), 1);
        ResetSaveData();
        ASSERT_EQ(LoadDungeonImage(path.c_str(), 0, 0, 0), 1);
        EXPECT_STREQ(gDungeonName, image->header.name);
        EXPECT_EQ(gHumanTotal, image->humans.count);
        int32_t reach = -1, x = -1, y = -1;
        EXPECT_EQ(CheckBattleStart(&reach, &x, &y), 0) << "reach " << reach << " at " << x << ", " << y;
    }
}

}  // namespace

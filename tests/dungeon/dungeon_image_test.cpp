// The dungeon image and DG files: saving and loading the player's dungeons,
// the queen kept, the size fields, the story dungeons from the archive, the
// title read and the failed writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "dungeon/play_globals.h"
#include "engine/base/text.h"
#include "graphics/sheet.h"
#include "tests/dungeon/image_fixture.h"

namespace dungeon_test {
namespace {

// Compares raw memory, so padding bytes count as well as fields. Both objects must hold at least n
// bytes.
bool Same(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// The dungeon data as a failed load leaves them: grid and human block zero,
// the table empty but for the queen.
void ExpectReset(const Actor& queen, const char* what) {
    // The comparison is byte for byte, so the blank copies are cleared with memset, padding
    // included.
    auto zeroGrid = std::make_unique<DungeonGrid>();
    auto zeroHumans = std::make_unique<HumanBlock>();
    std::memset(zeroGrid.get(), 0, sizeof *zeroGrid);
    std::memset(zeroHumans.get(), 0, sizeof *zeroHumans);
    EXPECT_TRUE(Same(&gDungeonGrid, zeroGrid.get(), sizeof gDungeonGrid)) << what;
    EXPECT_TRUE(Same(&gHumanBlock, zeroHumans.get(), sizeof gHumanBlock)) << what;
    EXPECT_TRUE(Same(&Queen(), &queen, sizeof queen)) << what;
    // An index of 0 marks a free record. The scan starts at 2 because the queen is compared
    // separately above, and it stops at the first leftover so that a full table gives one failure
    // and not thousands.
    for (int i = 2; i < kActorCapacity; ++i) {
        if (ActorAt(i).index != 0) {
            ADD_FAILURE() << what << ": actor " << i << " left in the table";
            break;
        }
    }
}

// Round trip through a numbered user file: save, wipe and alter the game, load, then compare with
// copies taken before the save.
TEST_F(DungeonImageTest, ASavedDungeonLoadsBackWithThePlayersOwnQueen) {
    auto grid = std::make_unique<DungeonGrid>(gDungeonGrid);
    auto humans = std::make_unique<HumanBlock>(gHumanBlock);
    const Actor monster = ActorAt(2);
    const Actor fileQueen = Queen();
    ASSERT_EQ(SaveUserDungeon(3, 0), 0);
    ASSERT_TRUE(folder_.Exists("DG/dg1_03.DG"));
    EXPECT_TRUE(headless::Boxes().empty());

    // Another game in progress: another dungeon, a stronger queen elsewhere, posing.
    ResetSaveData();
    // This is a reference into the live actor table, so the values set below are the ones the load
    // finds there.
    Actor& q = Queen();
    q.level = 9;
    q.item = 5;
    q.x = 300.0f;
    q.y = 400.0f;
    q.direction = 7;
    // Two flags with different fates: the pose counter must be gone after the load, the human flag
    // must survive it.
    q.flags |= kActorPoseCounter | kActorHuman;
    q.flash = 3;
    q.pathSteps = 4;
    q.busy = 2;
    q.shotPose = 8;
    q.cooldown = 6;
    // A copy is needed here, since the load writes to the record q refers to.
    const Actor players = q;
    // With a null path the file is found by its number, 3, the one saved above. Success is 1 here,
    // while the save reports success as 0.
    ASSERT_EQ(LoadDungeonImage(nullptr, 0, 3, 1), 1);

    EXPECT_TRUE(Same(&gDungeonGrid, grid.get(), sizeof gDungeonGrid));
    EXPECT_TRUE(Same(&gHumanBlock, humans.get(), sizeof gHumanBlock));
    EXPECT_TRUE(Same(&ActorAt(2), &monster, sizeof monster));
    EXPECT_STREQ(gDungeonName, "My Lair");
    EXPECT_EQ(gDungeonType, 1);
    EXPECT_EQ(gGhost, 321);
    EXPECT_EQ(gZombieStock, 4);
    EXPECT_EQ(gHumanTotal, 2);  // the human block's count, not the header's 7
    EXPECT_EQ(gHumansLeft, 2);
    // Her own record, where the file's queen stood, at rest.
    EXPECT_EQ(Queen().level, players.level);
    EXPECT_EQ(Queen().item, players.item);
    EXPECT_EQ(Queen().x, fileQueen.x);
    EXPECT_EQ(Queen().y, fileQueen.y);
    EXPECT_EQ(Queen().direction, fileQueen.direction);
    EXPECT_EQ(Queen().flags, players.flags & ~kActorPoseCounter);
    // The five were set to 3, 4, 2, 8 and 6, a sum of 23, so a sum of 0 shows that the load
    // cleared them.
    EXPECT_EQ(Queen().flash + Queen().pathSteps + Queen().busy + Queen().shotPose + Queen().cooldown, 0);
}

TEST_F(DungeonImageTest, TheImageCarriesTheHeaderFields) {
    auto image = std::make_unique<DungeonImage>();
    BuildDungeonImage(image.get());
    const DungeonImageHeader& h = image->header;
    EXPECT_STREQ(h.author, "Author");
    EXPECT_EQ(h.authorId, 777u);
    EXPECT_STREQ(h.name, "My Lair");
    EXPECT_EQ(h.type, 1);
    EXPECT_EQ(h.ghost, 321);
    EXPECT_EQ(h.zombieStock, 4);
    // The sample's human block holds two humans, yet the header says 7: the header's count is not
    // taken from the block, which is why a load has to use the block's own.
    EXPECT_EQ(h.humanCount, 7);
    // The number differs from run to run, so only its range of 0 to 32767 can be checked.
    EXPECT_LE(h.randomNumber, 32767u);
    // These three sizes are part of the file format, and a load refuses other values. Changing the
    // layout of the grid or the actor records would therefore shut out dungeons already saved.
    // Grid and actors make up 534,848 of the 942,692 bytes.
    EXPECT_EQ(h.gridSize, 78848u);
    EXPECT_EQ(h.actorSize, 456000u);
    EXPECT_EQ(h.imageSize, 942692u);
    // A name filling its whole field keeps its terminator in the image.
    std::memset(gPlayerName, 'a', sizeof gPlayerName);
    // Both globals are now full to the last byte with no terminator, so the builder has to cut
    // each at 63 characters and end it itself.
    std::memset(gDungeonName, 'b', sizeof gDungeonName);
    BuildDungeonImage(image.get());
    EXPECT_EQ(std::strlen(image->header.author), 63u);
    EXPECT_EQ(std::strlen(image->header.name), 63u);
}

TEST_F(DungeonImageTest, WrongSizeFieldsAreRefusedAndLeaveTheDataReset) {
    // Offsets count from the start of the image: 208 grid, 212 actors, 216 whole image. Two values
    // are one too high, and the actor size is 76 bytes below the right 456,000.
    const struct {
        const char* what;
        size_t offset;
        uint32_t value;
    } kCases[] = {
        {"image size 942,693", 216, 942693},
        {"grid size 78,849", 208, 78849},
        {"actor size 455,924", 212, 455924},
    };
    for (const auto& c : kCases) {
        // The failed load of the pass before has wiped the dungeon, so the sample is set up again
        // each time.
        SetSampleDungeon();
        auto image = std::make_unique<DungeonImage>();
        BuildDungeonImage(image.get());
        // The field is changed before the image is packed into a file, so the refusal comes from
        // the size and not from damage to the packed bytes.
        std::memcpy(reinterpret_cast<uint8_t*>(image.get()) + c.offset, &c.value, 4);
        const Bytes file = DgFileOf(*image);
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete on disk before the load opens it.
        std::ofstream(Path("DG/dg1_02.DG"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        const Actor queen = Queen();
        EXPECT_EQ(LoadDungeonImage(Path("DG/dg1_02.DG").c_str(), 0, 0, 0), 0) << c.what;
        ExpectReset(queen, c.what);
        EXPECT_STREQ(gDungeonName, "My Lair") << c.what;  // nothing of the file
    }
}

TEST_F(DungeonImageTest, MissingAndDamagedFilesAreNotADungeon) {
    ASSERT_EQ(SaveUserDungeon(1, 1), 0);
    Bytes file = ReadAll(Path("DG/dg1_01.DG"));
    // Flips one bit near the end and keeps the length, so the damage can't be noticed from the
    // file's size.
    file[file.size() - 3] ^= 0x20;
    std::ofstream(Path("DG/dg1_01.DG"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    const Actor queen = Queen();
    EXPECT_EQ(LoadDungeonImage(nullptr, 0, 1, 1), 0);
    ExpectReset(queen, "damaged");
    // Number 8 was never saved. A missing user file gives 0, the same as a damaged one.
    EXPECT_EQ(LoadDungeonImage(nullptr, 0, 8, 1), 0);
    ExpectReset(queen, "missing");
}

TEST_F(DungeonImageTest, StoryDungeonNames) {
    // In the cases from 1 to 34 the number is padded to three digits inside the full path, and
    // difficulties 0 to 3 add E, N, H or S. The numbers outside that range, 35, 0 and -1, give
    // just number and letter, with no folder or extension. Difficulty 9 adds no letter.
    const struct {
        int32_t number, difficulty;
        const char* name;
    } kCases[] = {
        {1, 0, "dataf\\dg001E.DG"}, {7, 1, "dataf\\dg007N.DG"}, {34, 2, "dataf\\dg034H.DG"},
        {34, 3, "dataf\\dg034S.DG"}, {35, 2, "35H"},          {0, 1, "0N"},
        {-1, 0, "-1E"},             {12, 9, "dataf\\dg012.DG"},
    };
    for (const auto& c : kCases) {
        char name[32];
        StoryDungeonPath(c.number, c.difficulty, name);
        EXPECT_STREQ(name, c.name) << c.number << " " << c.difficulty;
    }
}

TEST_F(DungeonImageTest, StoryDungeonsComeFromTheArchive) {
    AddStoryDungeon("dg034H.DG", DgFileOfCurrent());
    auto grid = std::make_unique<DungeonGrid>(gDungeonGrid);
    ResetSaveData();
    // The index counts from 0 and the file names from 1: index 33 with difficulty 2 reads
    // dg034H.DG, the entry added above.
    gDungeonIndex = 33;
    gDifficulty = 2;
    // Here 0 is success and -1 failure, unlike the 1 and 0 of a user dungeon's load.
    ASSERT_EQ(LoadStoryDungeon(), 0);
    EXPECT_TRUE(Same(&gDungeonGrid, grid.get(), sizeof gDungeonGrid));
    EXPECT_STREQ(gDungeonName, "My Lair");
    EXPECT_TRUE(headless::Boxes().empty());
    // Number 35 fails before anything is read; a missing entry ends the game too.
    EXPECT_EQ(LoadDungeonImage(nullptr, 1, 35, 2), -1);
    EXPECT_EQ(LoadDungeonImage(nullptr, 1, 0, 2), -1);
    EXPECT_TRUE(headless::Boxes().empty());
    // Index 10 asks for dg011H.DG, which was not added to the archive.
    gDungeonIndex = 10;
    EXPECT_EQ(LoadStoryDungeon(), -1);
}

TEST_F(DungeonImageTest, ADamagedStoryDungeonIsReported) {
    Bytes file = DgFileOfCurrent();
    file[200] ^= 1;
    AddStoryDungeon("dg001E.DG", file);
    gDungeonIndex = 0;
    gDifficulty = 0;
    EXPECT_EQ(LoadStoryDungeon(), -1);
    // Damage shows exactly one box, whereas the missing entry in the test before fails without
    // any.
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, "DG-File ERR");
}

TEST_F(DungeonImageTest, TitlesAreReadFromTheHeaderAlone) {
    std::memset(gDungeonName, 0, sizeof gDungeonName);
    std::memset(gDungeonName, 'n', 63);
    ASSERT_EQ(SaveUserDungeon(2, 1), 0);
    ASSERT_EQ(ReadDungeonTitle(Path("DG/dg1_02.DG").c_str()), 0);
    EXPECT_EQ(std::string(gTextBuffer), std::string(63, 'n'));

    // A title of 64 characters (a hand-made file) still ends in the buffer,
    // and a damaged body does not matter.
    Bytes file = ReadAll(Path("DG/dg1_02.DG"));
    // Bytes 32 to 95 of the file are the title. Filling all 64 leaves no terminator, so the reader
    // must add its own.
    std::memset(file.data() + 32, 't', 64);
    file[file.size() - 1] ^= 0xFF;
    std::ofstream(Path("DG/dg1_04.DG"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Fills the buffer with x first, so that a title not terminated after 64 characters would show
    // up in the comparison.
    std::memset(gTextBuffer, 'x', sizeof gTextBuffer);
    ASSERT_EQ(ReadDungeonTitle(Path("DG/dg1_04.DG").c_str()), 0);
    EXPECT_EQ(std::string(gTextBuffer), std::string(64, 't'));

    // Changes the second byte of the file, and the title reader then refuses it, although it
    // passed over the damaged last byte.
    file[1] = 0x0B;
    std::ofstream(Path("DG/dg1_05.DG"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    EXPECT_EQ(ReadDungeonTitle(Path("DG/dg1_05.DG").c_str()), -1);
    EXPECT_EQ(ReadDungeonTitle(Path("DG/dg1_06.DG").c_str()), -1);
}

TEST_F(DungeonImageTest, AFailedWriteIsReportedUnlessQuiet) {
    // A directory standing where the save puts its temporary file makes the write fail. The second
    // argument of the save decides whether a box tells the player: 1 is quiet.
    std::filesystem::create_directories(Path("DG/dg1_05.DG.tmp"));
    EXPECT_EQ(SaveUserDungeon(5, 1), 1);
    EXPECT_TRUE(headless::Boxes().empty());
    EXPECT_EQ(SaveUserDungeon(5, 0), 1);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].caption, "Morvane2");
    EXPECT_EQ(headless::Boxes()[0].text, headless::ToUtf8("Save failed.\nSAVEに失敗しました。"));
    // The save goes through the .tmp name, so a failure leaves nothing under the final one.
    EXPECT_FALSE(folder_.Exists("DG/dg1_05.DG"));
}

TEST_F(DungeonImageTest, SavingLeavesTheGameAsItWas) {
    // Gathering brings the save block up to date with the game's variables. It is done before each
    // of the two looks, so that the comparison sees the current state and not an old block.
    GatherSaveFields();
    auto block = std::make_unique<SaveBlock>(gSaveBlock);
    auto actors = std::make_unique<ActorTable>(*gActorTable);
    ASSERT_EQ(SaveUserDungeon(4, 1), 0);
    GatherSaveFields();
    EXPECT_TRUE(Same(&gSaveBlock, block.get(), sizeof gSaveBlock));
    EXPECT_TRUE(Same(gActorTable, actors.get(), sizeof *actors));
}

TEST_F(DungeonImageTest, ResetClearsGridAndHumansAndMovesTheCursor) {
    const Actor queen = Queen();
    ResetDungeonData();
    auto zeroGrid = std::make_unique<DungeonGrid>();
    std::memset(zeroGrid.get(), 0, sizeof *zeroGrid);
    EXPECT_TRUE(Same(&gDungeonGrid, zeroGrid.get(), sizeof gDungeonGrid));
    EXPECT_EQ(gHumanBlock.count, 0);
    // An empty first byte marks a script slot as free. Slot 1 is looked at because it is the first
    // one handed out.
    EXPECT_EQ(gHumanBlock.scripts[1].text[0], 0);
    EXPECT_EQ(gCursorX, 1);
    EXPECT_EQ(gCursorY, 2);
    EXPECT_TRUE(Same(&Queen(), &queen, sizeof queen));
}

}  // namespace
}  // namespace dungeon_test

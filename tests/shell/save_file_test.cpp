// Save files: new-game values, round trips, the size limits, every header
// field and the stored data guarded, the block's own checks and the load
// check, a failed load that leaves the game alone, failed writes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dungeon/actors.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/load_check.h"
#include "engine/base/lzss.h"
#include "engine/base/memory.h"
#include "engine/base/packing.h"
#include "graphics/cursor.h"
#include "shell/play_time.h"
#include "shell/save_file.h"
#include "shell/save_scramble.h"
#include "sound/sound.h"
#include "tests/shell/alloc_failure.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// The game's save block as a save would write it (the lower folders' fields gathered in).
std::unique_ptr<SaveBlock> CopyOfBlock() {
    // Some saved fields live in globals outside gSaveBlock, and without this step the copy would
    // hold their old values. The copy goes on the heap because the block is close to half a
    // megabyte.
    GatherSaveFields();
    return std::make_unique<SaveBlock>(gSaveBlock);
}

// Raw bytes are compared, so reserved fields and padding count as well.
bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// A game with something in most parts of the block.
void SetSampleState() {
    ResetSaveData();
    std::strcpy(gPlayerName, "Queen");
    std::strcpy(gDungeonName, "迷宮");
    gGhost = 1234;
    gPlaySeconds = 5000;
    gBgmIndex = 4;
    gDungeonType = 2;
    gEditSlot = 3;
    gProgress[3].bestScore[1] = 777;
    gProgress[3].cleared = 2;
    gAchievementBits.bytes[1] = 0x40;
    gPlayerId = 4321;
    DungeonCell& c = gDungeonGrid.cells[CellIndex(5, 7)];
    c.ground = 2;
    c.trapKind = 14;
    c.trapParam = 5;
    c.trapDirection = 2;
    gHumanBlock.count = 2;
    gHumanBlock.rows[0] = {12, 3, 1, 0, 2, 1, {}};
    gHumanBlock.rows[1] = {20, 30, 5, 27, 0, 2, {}};
    std::strcpy(gHumanBlock.scripts[1].text, "CM\r\n");
    // The queen lives in the actor table. These values reach the block's savedQueen through
    // StoreQueen or a real save, not through the gathering below.
    Queen().level = 7;
    Queen().item = 3;
    Queen().x = 100.0f;
    Queen().y = 200.0f;
    // Gathered here as well, since some tests pass gSaveBlock on directly without CopyOfBlock.
    GatherSaveFields();
}

// A save file of any plain bytes, packed, chained and checked as the writer
// does, with the block check given.
Bytes Assemble(const uint8_t* plain, uint32_t n, uint32_t blockCheck, uint8_t key = 0x3C) {
    // The buffer is made for the worst case and then cut to the length the encoder returns. The
    // order matters from here on: pack, chain with the key, then compute the check over the
    // chained bytes, because the reader tests the stored data before it unpacks them.
    Bytes packed(LzssWorstCase(n));
    packed.resize(LzssEncode(n, plain, packed.data()));
    EncodeXorChain(key, packed.data(), uint32_t(packed.size()));
    Bytes file(kSaveHeaderSize, 0);
    PutAt<uint16_t>(&file, 0, kSaveMagic);
    PutAt<uint16_t>(&file, 2, kSaveVersion);
    // The header names the full block size even when n differs. A test can thus pass the header
    // checks and fail at the unpacked length instead.
    PutAt<uint32_t>(&file, 4, kSaveBlockSize);
    PutAt<uint32_t>(&file, 8, blockCheck);
    // The key is the seed of this check, so a changed key byte in the header shows up as a bad
    // stored check.
    PutAt<uint32_t>(&file, 12, ComputeSaveChecksum(packed.data(), uint32_t(packed.size()), key));
    PutAt<uint32_t>(&file, 16, uint32_t(packed.size()));
    file[20] = key;
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

// The block's own check value, as the writer computes it.
uint32_t BlockCheck(SaveBlock b) {
    // The check cannot cover its own value, so the field counts as 0. b is a copy, which leaves
    // the caller's field as it was. The play time is the seed, in addition to being part of the
    // bytes.
    b.saveCheck = 0;
    return ComputeSaveChecksum(reinterpret_cast<const uint8_t*>(&b), kSaveBlockSize, b.playSeconds);
}

// A file of block exactly as given (no fields set by a save).
Bytes AssembleBlock(SaveBlock b) {
    // The same value goes into the block and into the header; the reader wants both to match.
    b.saveCheck = BlockCheck(b);
    return Assemble(reinterpret_cast<const uint8_t*>(&b), kSaveBlockSize, b.saveCheck);
}

Bytes EncodeBlock(const SaveBlock& block) {
    // EncodeSaveFile takes a block it may write to, so it gets a copy and the caller's block stays
    // as it was.
    auto copy = std::make_unique<SaveBlock>(block);
    CMemBuffer out;
    // An ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(EncodeSaveFile(copy.get(), &out), 0);
    return Bytes(out.data, out.data + out.size);
}

SaveStatus Decode(const Bytes& file) {
    auto out = std::make_unique<SaveBlock>();
    return DecodeSaveFile(file.data(), uint32_t(file.size()), out.get());
}

class SaveFileTest : public PlayerFileTest {
protected:
    void SetUp() override {
        PlayerFileTest::SetUp();
        gOptions.flags = kDefaultOptionFlags;  // save slot 0
        // With a stamp of 0 the first update just starts the count, so a save adds no seconds to
        // what a test has set.
        gPlayTimeStamp = 0;
        headless::AdvanceMs(5000);
    }
    std::string SavePath() const { return Path("save_mq2_1.dat"); }
};

TEST_F(SaveFileTest, ANewGameHasTheNewGameValuesAndNothingElse) {
    // The pattern is scattered from the block into the separate globals too. Any field that
    // ResetSaveData forgets then keeps 0xAB bytes and fails the comparison with the expected
    // block.
    std::memset(&gSaveBlock, 0xAB, sizeof gSaveBlock);
    ScatterSaveFields();
    // These two are not compared as part of the block, so they get values of their own here and
    // checks of their own below.
    gCursorMode = 2;
    gScreenFlags = 0x39;
    ResetSaveData();
    auto expected = std::make_unique<SaveBlock>();
    // Whatever is not listed after this must be 0 in a new game, savedQueen included.
    std::memset(expected.get(), 0, sizeof *expected);
    for (int tool : {1, 2, 9}) expected->unlockedTools[tool] = 1;
    expected->reserved052 = 1;
    expected->reserved0C8 = 100;
    expected->reserved0CC = 1;
    expected->reserved0D0 = 1;
    expected->queenMpCap = 7;
    expected->unlockedMonsters = 1;
    expected->unlockedClasses = 1;
    EXPECT_TRUE(SameBytes(CopyOfBlock().get(), expected.get(), sizeof gSaveBlock));
    EXPECT_EQ(gCursorMode, 0);
    EXPECT_EQ(gScreenFlags, 0u);
    // The live queen is ready at once, although the block's savedQueen is still all zero.
    EXPECT_EQ(Queen().index, 1);
    EXPECT_EQ(Queen().kind, 1);
    EXPECT_EQ(Queen().level, 1);
}

TEST_F(SaveFileTest, TheGamesFieldsGoToTheirOffsetsAndBack) {
    ResetSaveData();
    gBgmIndex = -1;
    gPlayKind = 5;
    gSpecialUnlocks = 3;
    gQueenMpCap = 0x1234;
    gHumanBlock.timeLimit = 3000;
    gDungeonGrid.cells[3583].corpseTimer = 9;
    gPlayerId = 65535;
    auto b = CopyOfBlock();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(b.get());
    EXPECT_EQ(GetAt<int32_t>(Bytes(bytes, bytes + kSaveBlockSize), 0x4C), -1);
    EXPECT_EQ(GetAt<uint32_t>(Bytes(bytes, bytes + kSaveBlockSize), 0x7C), 5u);
    EXPECT_EQ(GetAt<uint32_t>(Bytes(bytes, bytes + kSaveBlockSize), 0x79718), 3u);
    EXPECT_EQ(GetAt<uint16_t>(Bytes(bytes, bytes + kSaveBlockSize), 0xD4), 0x1234);
    // The human block starts at 0x15EA0, which is 89760, and its time limit lies 407044 bytes
    // further on.
    EXPECT_EQ(GetAt<int32_t>(Bytes(bytes, bytes + kSaveBlockSize), 0x15EA0 + 407044), 3000);
    // The last of 3584 cells of 22 bytes. It starts at 10912 + 78826 = 89738 and ends at 89760,
    // exactly where the human block begins.
    EXPECT_EQ(bytes[0x2AA0 + 3583 * 22 + 17], 9);
    EXPECT_EQ(GetAt<uint32_t>(Bytes(bytes, bytes + kSaveBlockSize), 0x7979C), 65535u);
    // The block still holds the gathered values, so scattering must bring them back over these
    // changes.
    gBgmIndex = 7;
    gPlayKind = 0;
    gHumanBlock.timeLimit = 0;
    ScatterSaveFields();
    EXPECT_EQ(gBgmIndex, -1);
    EXPECT_EQ(gPlayKind, 5u);
    EXPECT_EQ(gHumanBlock.timeLimit, 3000);
}

TEST_F(SaveFileTest, TwoSavesOfOneGameDifferAndBothLoad) {
    SetSampleState();
    ASSERT_EQ(WriteSaveGame(), 0);
    const Bytes first = ReadAll(SavePath());
    auto firstBlock = CopyOfBlock();
    ASSERT_EQ(WriteSaveGame(), 0);
    const Bytes second = ReadAll(SavePath());
    auto secondBlock = CopyOfBlock();
    ASSERT_NE(first, second);
    // The salt changes with each save, which makes two files of an unchanged game differ.
    EXPECT_NE(firstBlock->saveSalt, secondBlock->saveSalt);
    EXPECT_EQ(GetAt<uint32_t>(second, 8), secondBlock->saveCheck);
    EXPECT_EQ(GetAt<uint32_t>(second, 16), second.size() - kSaveHeaderSize);
    EXPECT_FALSE(Exists("save_mq2_1.dat.tmp"));

    for (const auto& [file, block] : {std::pair{&first, firstBlock.get()}, std::pair{&second, secondBlock.get()}}) {
        WriteAll(SavePath(), *file);
        // Clears the game so that a match can come just from the file. It also sets the play time
        // back, which matters because a load keeps the larger count.
        ResetSaveData();
        Queen().level = 1;
        ASSERT_EQ(ReadSaveGame(), 0);
        EXPECT_TRUE(SameBytes(CopyOfBlock().get(), block, sizeof gSaveBlock));
        // Loading copies the saved queen back into the actor table.
        EXPECT_TRUE(SameBytes(&Queen(), &block->savedQueen, sizeof(Actor)));
        EXPECT_EQ(Queen().level, 7);
        EXPECT_STREQ(gDungeonName, "迷宮");
        EXPECT_EQ(gHumanBlock.rows[1].item, 27);
    }
}

// The limits count the 32 header bytes: 33 is a header with one stored byte, and 996432 a header
// with 996400.
TEST_F(SaveFileTest, ReadsAreLimitedToFilesOf33To996432Bytes) {
    const struct {
        uint32_t size;
        SaveStatus expected;
    } kCases[] = {
        {0, SaveStatus::TooShort},
        {32, SaveStatus::TooShort},
        {33, SaveStatus::BadBody},  // passes the size test
        {996432, SaveStatus::BadBody},
        {996433, SaveStatus::TooLong},
    };
    for (const auto& c : kCases) {
        Bytes file(c.size, 0xFF);
        // A file shorter than the header has no room for these fields. For the others the magic,
        // version, sizes and stored check are all made right, so that a file of allowed size gets
        // as far as unpacking and fails there. The block check at 8 keeps its 0xFF bytes, as the
        // body is refused before it matters.
        if (c.size >= kSaveHeaderSize) {
            const uint32_t n = c.size - kSaveHeaderSize;
            PutAt<uint16_t>(&file, 0, kSaveMagic);
            PutAt<uint16_t>(&file, 2, kSaveVersion);
            PutAt<uint32_t>(&file, 4, kSaveBlockSize);
            PutAt<uint32_t>(&file, 12, ComputeSaveChecksum(file.data() + kSaveHeaderSize, n, 7));
            PutAt<uint32_t>(&file, 16, n);
            file[20] = 7;
            std::fill(file.begin() + 21, file.begin() + 32, 0);
        }
        // Each case goes through memory and through the disk, and both ways must give the same
        // status.
        EXPECT_EQ(Decode(file), c.expected) << c.size << " bytes";
        WriteAll(SavePath(), file);
        auto out = std::make_unique<SaveBlock>();
        EXPECT_EQ(ReadSaveFile(SavePath().c_str(), out.get()), c.expected) << c.size << " bytes";
    }
    auto out = std::make_unique<SaveBlock>();
    EXPECT_EQ(ReadSaveFile(Path("save_mq2_2.dat").c_str(), out.get()), SaveStatus::Missing);
}

TEST_F(SaveFileTest, EveryHeaderFieldIsGuarded) {
    SetSampleState();
    const Bytes good = EncodeBlock(gSaveBlock);
    ASSERT_EQ(Decode(good), SaveStatus::Ok);
    const uint32_t n = uint32_t(good.size() - kSaveHeaderSize);
    // Each row changes one field of a good file, and the status must name that field. The
    // exceptions are the key, which shows as a bad stored check because it seeds that check, and
    // the bytes from 21 on, which may hold anything. A stored length that is off by one either way
    // is refused, so it must match the file's size exactly.
    const struct {
        const char* field;
        size_t offset;
        int width;
        uint32_t value;
        bool set;  // else XORed in
        SaveStatus expected;
    } kCases[] = {
        {"magic", 0, 2, 0x0100, false, SaveStatus::BadMagic},
        {"version 210", 2, 2, 210, true, SaveStatus::BadVersion},
        {"version 212", 2, 2, 212, true, SaveStatus::BadVersion},
        {"plain size + 1", 4, 4, kSaveBlockSize + 1, true, SaveStatus::BadPlainSize},
        {"plain size - 1", 4, 4, kSaveBlockSize - 1, true, SaveStatus::BadPlainSize},
        {"block check", 8, 4, 1, false, SaveStatus::BadBlockCheck},
        {"stored check", 12, 4, 0x10000, false, SaveStatus::BadStoredCheck},
        {"stored length - 1", 16, 4, n - 1, true, SaveStatus::BadStoredLength},
        {"stored length + 1", 16, 4, n + 1, true, SaveStatus::BadStoredLength},
        {"key", 20, 1, 0x01, false, SaveStatus::BadStoredCheck},
        {"zero bytes (not read)", 21, 4, 0xFFFFFFFF, true, SaveStatus::Ok},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Decode(Tampered(good, c.offset, c.width, c.value, c.set)), c.expected) << c.field;
}

TEST_F(SaveFileTest, ChangedDataFailTheirChecks) {
    SetSampleState();
    const Bytes good = EncodeBlock(gSaveBlock);
    const size_t n = good.size() - kSaveHeaderSize;
    // The first byte, one inside and the last, to show that the check covers the stored data from
    // end to end.
    for (size_t at : {size_t(0), n / 3, n - 1}) {
        Bytes file = good;
        file[kSaveHeaderSize + at] ^= 0x04;
        EXPECT_EQ(Decode(file), SaveStatus::BadStoredCheck) << "stored byte " << at;
    }
    // Stored data that pass their check but hold an edited block.
    auto edited = CopyOfBlock();
    // Assemble sets no fields, so the marker must be put in by hand; with another value the block
    // would be refused as implausible even when its checks match.
    edited->formatMarker = kSaveFormatMarker;
    edited->saveCheck = BlockCheck(*edited);
    // Taken before the edit, so it no longer fits the block once ghost has changed.
    const uint32_t check = edited->saveCheck;
    edited->ghost += 1;
    EXPECT_EQ(Decode(Assemble(reinterpret_cast<uint8_t*>(edited.get()), kSaveBlockSize, check)),
              SaveStatus::BadBlockCheck);
    // The check in the block and the one in the header must both match.
    edited->ghost -= 1;
    EXPECT_EQ(Decode(Assemble(reinterpret_cast<uint8_t*>(edited.get()), kSaveBlockSize, check)), SaveStatus::Ok);
    // Here the block's own check is right and just the header's is off by one.
    EXPECT_EQ(Decode(Assemble(reinterpret_cast<uint8_t*>(edited.get()), kSaveBlockSize, check + 1)),
              SaveStatus::BadBlockCheck);
    // Data that unpack to one byte less or more than the block.
    Bytes plain(reinterpret_cast<uint8_t*>(edited.get()), reinterpret_cast<uint8_t*>(edited.get()) + kSaveBlockSize);
    // The shorter case packs all but the last byte of the same buffer; the longer one needs the
    // extra byte appended below. The header still gives the normal size in both.
    EXPECT_EQ(Decode(Assemble(plain.data(), kSaveBlockSize - 1, check)), SaveStatus::BadBody);
    plain.push_back(0);
    EXPECT_EQ(Decode(Assemble(plain.data(), kSaveBlockSize + 1, check)), SaveStatus::BadBody);
}

TEST_F(SaveFileTest, ImplausibleBlocksAreRefused) {
    SetSampleState();
    // Set in the game's own block so that the copies made below carry it, and each case fails for
    // its own edit alone.
    gSaveBlock.formatMarker = kSaveFormatMarker;
    EXPECT_EQ(Decode(AssembleBlock(gSaveBlock)), SaveStatus::Ok);
    const struct {
        const char* what;
        void (*edit)(SaveBlock*);
    } kCases[] = {
        {"format marker 210", [](SaveBlock* b) { b->formatMarker = 210; }},
        {"play time 0", [](SaveBlock* b) { b->playSeconds = 0; }},
        {"byte 0x050 set", [](SaveBlock* b) { b->reserved050 = 1; }},
    };
    for (const auto& c : kCases) {
        auto b = CopyOfBlock();
        c.edit(b.get());
        EXPECT_NE(CheckSaveBlock(*b), 0) << c.what;
        // AssembleBlock computes the check after the edit, so the integrity checks pass and the
        // plausibility test is what refuses the block.
        EXPECT_EQ(Decode(AssembleBlock(*b)), SaveStatus::Implausible) << c.what;
    }
    EXPECT_EQ(CheckSaveBlock(gSaveBlock), 0);
}

TEST_F(SaveFileTest, TheLoadCheckRefusesEveryFieldTheGameCannotUse) {
    SetSampleState();
    // Each edit spoils a single field and leaves the rest usable, which is why exactly one refusal
    // is expected below.
    const struct {
        const char* what;
        void (*edit)(SaveBlock*);
    } kCases[] = {
        {"player name without an end", [](SaveBlock* b) { std::memset(b->playerName, 'a', kNameBytes); }},
        {"dungeon name without an end", [](SaveBlock* b) { std::memset(b->dungeonName, 'a', kNameBytes); }},
        {"game mode 4", [](SaveBlock* b) { b->gameMode = 4; }},
        {"dungeon type 3", [](SaveBlock* b) { b->dungeonType = 3; }},
        {"difficulty 4", [](SaveBlock* b) { b->difficulty = 4; }},
        {"edit slot 9", [](SaveBlock* b) { b->editSlot = 9; }},
        {"queen form 3", [](SaveBlock* b) { b->queenForm = 3; }},
        {"dungeon index 512", [](SaveBlock* b) { b->dungeonIndex = 512; }},
        {"last story dungeon 600", [](SaveBlock* b) { b->lastStoryDungeon = 600; }},
        {"arrival row 129", [](SaveBlock* b) { b->arrivalIndex = 129; }},
        {"no queen", [](SaveBlock* b) { b->savedQueen.index = 0; }},
        {"queen kind 30", [](SaveBlock* b) { b->savedQueen.kind = 30; }},
        {"queen item 28", [](SaveBlock* b) { b->savedQueen.item = 28; }},
        {"queen level 31", [](SaveBlock* b) { b->savedQueen.level = 31; }},
        {"occupant 6000", [](SaveBlock* b) { b->dungeonGrid.cells[9].occupants[1] = 6000; }},
        {"trap kind 2", [](SaveBlock* b) { b->dungeonGrid.cells[9].trapKind = 2; }},
        {"human count 129", [](SaveBlock* b) { b->humanBlock.count = 129; }},
        {"human class 26", [](SaveBlock* b) { b->humanBlock.rows[0].kind = 26; }},
        {"program without an end", [](SaveBlock* b) { std::memset(b->humanBlock.scripts[5].text, 'x', 3136); }},
    };
    // Puts the live queen into the block. Without it savedQueen.index would be 0, which is the "no
    // queen" case, and the good file would be refused.
    StoreQueen();
    auto out = std::make_unique<SaveBlock>();
    WriteAll(SavePath(), EncodeBlock(*CopyOfBlock()));
    LoadCheck good;
    EXPECT_EQ(ReadSaveFile(SavePath().c_str(), out.get(), &good), SaveStatus::Ok);
    EXPECT_EQ(good.refusals, 0);
    for (const auto& c : kCases) {
        auto b = CopyOfBlock();
        c.edit(b.get());
        // The writer does not look at the fields: it packs the bad value with matching checks, and
        // the load check on reading has to find it.
        WriteAll(SavePath(), EncodeBlock(*b));
        std::string notes;
        LoadCheck check;
        check.user = &notes;
        // A function pointer cannot carry captures, so the string is reached through user. It
        // collects the refusal texts for the failure message.
        check.note = [](const char* text, void* user) { *static_cast<std::string*>(user) += std::string(text) + "\n"; };
        EXPECT_EQ(ReadSaveFile(SavePath().c_str(), out.get(), &check), SaveStatus::Invalid) << c.what;
        EXPECT_EQ(check.refusals, 1) << c.what << ": " << notes;
    }
}

TEST_F(SaveFileTest, LoadingKeepsTheLargerPlayTime) {
    SetSampleState();
    gPlaySeconds = 900;
    ASSERT_EQ(WriteSaveGame(), 0);
    // The file holds 900 in both rounds, as loading does not write it: a running count of 500
    // gives 900, and 2000 stays 2000.
    for (uint32_t running : {500u, 2000u}) {
        gPlaySeconds = running;
        ASSERT_EQ(ReadSaveGame(), 0);
        EXPECT_EQ(gPlaySeconds, std::max(running, 900u));
    }
}

TEST_F(SaveFileTest, AFailedLoadLeavesTheGameInProgressAlone) {
    SetSampleState();
    ASSERT_EQ(WriteSaveGame(), 0);
    const Bytes good = ReadAll(SavePath());
    auto block = CopyOfBlock();
    block->dungeonType = 9;
    const Bytes invalid = EncodeBlock(*block);
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 1;
    // The four files fail at different stages: the stored check, the stored length, the size limit
    // and the load check.
    const struct {
        const char* what;
        Bytes file;
    } kCases[] = {
        {"a changed byte", flipped},
        {"a cut file", Bytes(good.begin(), good.end() - 10)},
        {"a header only", Bytes(good.begin(), good.begin() + 32)},
        {"a field the game cannot use", invalid},
    };
    for (const auto& c : kCases) {
        WriteAll(SavePath(), c.file);
        // Removes the file kept in the round before, so that the one found below must come from
        // this round.
        std::remove(Path("save_mq2_1.dat.bad").c_str());
        // The game in progress: another dungeon, and per-run play values.
        SetSampleState();
        gGhost = 55;
        // This byte and actor 40 are not part of the block comparison, so they are checked
        // separately; a load that cleared them before it refused the file would be caught.
        gPlayStateBlock.bytes[10] = 0x77;
        ActorAt(40).index = 40;
        auto live = CopyOfBlock();
        const ActorTable liveActors = *gActorTable;
        EXPECT_EQ(ReadSaveGame(), 1) << c.what;
        EXPECT_TRUE(SameBytes(CopyOfBlock().get(), live.get(), sizeof gSaveBlock)) << c.what;
        EXPECT_EQ(gPlayStateBlock.bytes[10], 0x77) << c.what;
        EXPECT_TRUE(SameBytes(gActorTable, &liveActors, sizeof liveActors)) << c.what;
        // The refused file is kept aside, so the next save cannot overwrite it.
        EXPECT_FALSE(Exists("save_mq2_1.dat")) << c.what;
        EXPECT_EQ(ReadAll(Path("save_mq2_1.dat.bad")), c.file) << c.what;
        ASSERT_EQ(WriteSaveGame(), 0);
        EXPECT_EQ(ReadAll(Path("save_mq2_1.dat.bad")), c.file) << c.what;
        // After the last round this also leaves no save file, which the part below needs.
        std::remove(SavePath().c_str());
    }
    // No file at all: a new game, and nothing renamed.
    SetSampleState();
    auto live = CopyOfBlock();
    std::remove(Path("save_mq2_1.dat.bad").c_str());
    EXPECT_EQ(ReadSaveGame(), 1);
    EXPECT_TRUE(SameBytes(CopyOfBlock().get(), live.get(), sizeof gSaveBlock));
    EXPECT_FALSE(Exists("save_mq2_1.dat.bad"));
}

TEST_F(SaveFileTest, TheSaveSlotNamesTheFile) {
    SetSampleState();
    // The old slot bits are cleared before the new ones go in. Slots count from 0 and file names
    // from 1, so slot 2 is the file ending in 3.
    gOptions.flags = (kDefaultOptionFlags & ~kOptionSaveSlotMask) | (2u << kOptionSaveSlotShift);
    ASSERT_EQ(WriteSaveGame(), 0);
    EXPECT_TRUE(Exists("save_mq2_3.dat"));
    EXPECT_FALSE(Exists("save_mq2_1.dat"));
    ResetSaveData();
    EXPECT_EQ(ReadSaveGame(), 0);
    EXPECT_EQ(gGhost, 1234);
}

TEST_F(SaveFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    SetSampleState();
    ASSERT_EQ(WriteSaveGame(), 0);
    const Bytes before = ReadAll(SavePath());
    // The new file is first written under this name, and a folder standing there makes that step
    // fail while the old save is still whole.
    std::filesystem::create_directory(Path("save_mq2_1.dat.tmp"));
    gGhost = 9;
    // A failed write returns 1 and shows a box; a failure to pack returns -1 and shows none.
    EXPECT_EQ(WriteSaveGame(), 1);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, headless::ToUtf8("Save failed.\nSAVEに失敗しました。"));
    EXPECT_EQ(ReadAll(SavePath()), before);
}

TEST_F(SaveFileTest, APackingFailureWritesNoFile) {
    SetSampleState();
    ASSERT_EQ(WriteSaveGame(), 0);
    const Bytes before = ReadAll(SavePath());
    std::filesystem::create_directory(Path("DG"));
    const Bytes image(kDungeonImageSize, 0);
    const std::string title(kDgTitleSize, 0);
    ASSERT_EQ(WriteDgFile(Path("DG/a.DG").c_str(), image.data(), title.data()), 1);
    const Bytes dgBefore = ReadAll(Path("DG/a.DG"));
    {
        // Packing fails while this object lives. The files to compare were made before it, and its
        // scope closes before they are read again.
        NothrowArrayFailure fail;
        EXPECT_EQ(WriteSaveGame(), -1);
        EXPECT_EQ(WriteDgFile(Path("DG/a.DG").c_str(), image.data(), title.data()), -1);
        EXPECT_EQ(SaveUserDungeon(1, 0), -1);
        CMemBuffer out;
        EXPECT_EQ(PackBuffer(1000, before.data(), &out), -1);
    }
    EXPECT_EQ(ReadAll(SavePath()), before);
    EXPECT_EQ(ReadAll(Path("DG/a.DG")), dgBefore);
    EXPECT_FALSE(Exists("DG/dg1_01.DG"));
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(SaveFileTest, ASaveInTheFirstSecondStillLoads) {
    SetSampleState();
    // A file with a play time of 0 is refused as implausible, so the save has to store another
    // count for this game to load.
    gPlaySeconds = 0;
    ASSERT_EQ(WriteSaveGame(), 0);
    ResetSaveData();
    EXPECT_EQ(ReadSaveGame(), 0);
    EXPECT_EQ(gGhost, 1234);
}

TEST(PlayTime, WholeSecondsMoveIntoTheCounter) {
    // This test has no fixture, so the guard looks after the globals it changes.
    testing_support::GameStateGuard guard;
    headless::Reset();
    gPlayTimeStamp = 0;
    gPlaySeconds = 10;
    UpdatePlayTime();  // starts the stamp only
    EXPECT_EQ(gPlaySeconds, 10u);
    // 2500 ms give two seconds, and the 500 ms left over stay in the stamp.
    headless::AdvanceMs(2500);
    UpdatePlayTime();
    EXPECT_EQ(gPlaySeconds, 12u);
    gPlaySeconds = 0xFFFFFFFEu;
    // With the 500 ms kept from before, five whole seconds are due. Added to 0xFFFFFFFE they would
    // wrap to 3, so the count stops at its largest value.
    headless::AdvanceMs(5000);
    UpdatePlayTime();
    EXPECT_EQ(gPlaySeconds, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace shell_test

// The dungeon list's text, the file-name check, "sc.dat", the sort orders of
// both tables, the play list screen and the best score the results keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dungeon/results.h"
#include "engine/base/text.h"
#include "online/downloads.h"
#include "online/play_list.h"
#include "online/score_file.h"
#include "tests/online/download_fixture.h"

namespace {

using dltest::Bytes;
using dltest::DownloadTest;
using dltest::ReadFileBytes;
using dltest::ScoreFile;
using dltest::SoundCount;
using dltest::WriteFileBytes;

std::string Entries(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "2026/01/" + std::to_string(10 + i % 20) + "," + std::to_string(i) + ",f" + std::to_string(i) + ".dg,100,";
    return text;
}

TEST(DownloadList, EntriesAreCountedFromTheCommasAndBounded) {
    static DownloadRow rows[kDownloadRowCapacity];
    struct Case {
        std::string text;
        int32_t expected;
    };
    const Case cases[] = {
        {"2026/01/02,5,a.dg,10,2026/01/01,7,b.dg,20,", 2},
        {"2026/01/02,5,a.dg,10,2026/01/01,7,b.dg,20,x,", 2},  // 9 commas
        {"2026/01/02,5,a.dg,10", 0},                          // 3 commas
        {"", 0},
        {Entries(1300), 320},
        {Entries(320), 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        std::memset(rows, 0x55, sizeof rows);
        EXPECT_EQ(ParseDownloadList(c.text.c_str(), rows, kDownloadRowCapacity), c.expected);
        // Rows past the entries are zeroed.
        for (int32_t i = c.expected; i < kDownloadRowCapacity; ++i) {
            ASSERT_EQ(rows[i].file[0], 0) << i;
            ASSERT_EQ(rows[i].downloads, 0) << i;
        }
    }
}

TEST(DownloadList, FieldsAreTheDateTheCountAndTheFileName) {
    static DownloadRow rows[kDownloadRowCapacity];
    // A two-byte name ("迷宮" in the game's text bytes), a negative count, an over-long date.
    const std::string text = "2026/01/02,5,\x96\xc0\x8b\x7b.dg,10,2026/01/01-and-more-text,-3," + std::string(100, 'n') + ".dg,0,";
    ASSERT_EQ(ParseDownloadList(text.c_str(), rows, kDownloadRowCapacity), 2);
    EXPECT_STREQ(rows[0].date, "2026/01/02");
    EXPECT_EQ(rows[0].downloads, 5);
    EXPECT_STREQ(rows[0].file, "\x96\xc0\x8b\x7b.dg");
    EXPECT_STREQ(rows[1].date, "2026/01/01-and-");  // 15 bytes kept
    EXPECT_EQ(std::strlen(rows[1].date), 15u);
    EXPECT_EQ(rows[1].downloads, -3);
    EXPECT_EQ(std::strlen(rows[1].file), 87u);
}

TEST(DownloadList, OnlyPlainDgNamesMayBecomePaths) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"a.dg", true},
        {"MyLair.DG", true},
        {"x.Dg", true},
        {"x.dG", true},
        {"\x96\xc0\x8b\x7b.dg", true},
        {"\x83\x5c.dg", true},  // a second byte 0x5C is part of its character, not a separator
        {"x.dgx", false},
        {"ab", false},
        {".dg", false},
        {".hidden.dg", false},
        {"../x.dg", false},
        {"..\\x.dg", false},
        {"dir/x.dg", false},
        {"a b.dg", false},
        {"a\tb.dg", false},
        {"a\x7f.dg", false},
        {"", false},
        {"\x83", false},  // a first byte without its second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeDungeonFileName(c.name), c.safe);
    }
    EXPECT_TRUE(IsSafeDungeonFileName((std::string(84, 'a') + ".dg").c_str()));
    EXPECT_FALSE(IsSafeDungeonFileName((std::string(85, 'a') + ".dg").c_str()));
    EXPECT_FALSE(IsSafeDungeonFileName(nullptr));
}

TEST(ScoreRecords, TheCountIsTheSizeOver260AndAtMost300) {
    static ScoreRow rows[kScoreRowCapacity];
    struct Case {
        uint32_t size;
        int32_t expected;
    };
    const Case cases[] = {{0, 0}, {259, 0}, {260, 1}, {1000, 3}, {260 * 300, 300}, {260 * 301 + 7, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes data(c.size, 0x41);
        EXPECT_EQ(ReadScoreRecords(data.data(), c.size, rows), c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(std::strlen(rows[0].name), 255u);  // an unterminated name is cut
        }
    }
    const Bytes two = ScoreFile({{"a.dg", 300}, {"b.dg", -5}});
    ASSERT_EQ(ReadScoreRecords(two.data(), uint32_t(two.size()), rows), 2);
    EXPECT_STREQ(rows[0].name, "a.dg");
    EXPECT_EQ(rows[0].bestScore, 300);
    EXPECT_EQ(rows[1].bestScore, -5);
}

class ScoreFileTest : public DownloadTest {};

TEST_F(ScoreFileTest, AMissingFileIsCreatedEmpty) {
    static ScoreRow rows[kScoreRowCapacity];
    std::filesystem::create_directories(UserDg());
    rows[0].bestScore = 77;
    EXPECT_EQ(LoadScoreFile(rows), 0);
    EXPECT_EQ(rows[0].bestScore, 0);
    ASSERT_TRUE(Exists("UserDG/sc.dat"));
    EXPECT_EQ(std::filesystem::file_size(UserDg("sc.dat")), 0u);
}

TEST_F(ScoreFileTest, AThousandByteFileGivesThreeRecords) {
    static ScoreRow rows[kScoreRowCapacity];
    Bytes data = ScoreFile({{"a.dg", 1}, {"b.dg", 2}, {"c.dg", 3}});
    data.resize(1000, 0x7A);
    WriteFileBytes(UserDg("sc.dat"), data);
    ASSERT_EQ(LoadScoreFile(rows), 3);
    EXPECT_STREQ(rows[2].name, "c.dg");
    EXPECT_EQ(rows[2].bestScore, 3);
}

TEST_F(ScoreFileTest, MoreThan300RecordsFillTheRowsAndNoMore) {
    // Rows 0..299 in a larger buffer: the 301st record must not be stored.
    static ScoreRow rows[kScoreRowCapacity + 1];
    std::vector<std::pair<std::string, int32_t>> records;
    for (int i = 0; i < 310; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%d.dg", i);
        records.push_back({name, i});
    }
    WriteFileBytes(UserDg("sc.dat"), ScoreFile(records));
    std::memset(rows, 0, sizeof rows);
    ASSERT_EQ(LoadScoreFile(rows), 300);
    EXPECT_STREQ(rows[299].name, "f299.dg");
    EXPECT_EQ(rows[300].name[0], 0);
}

TEST_F(ScoreFileTest, ACreateThatFailsGivesMinusOne) {
    static ScoreRow rows[kScoreRowCapacity];
    WriteFileBytes(Path("UserDG"), Bytes{1});  // a file where the folder should be
    EXPECT_EQ(LoadScoreFile(rows), -1);
}

TEST_F(ScoreFileTest, SavingReplacesTheFileWithExactlyTheRows) {
    static ScoreRow rows[kScoreRowCapacity];
    WriteFileBytes(UserDg("sc.dat"), ScoreFile({{"old.dg", 9}, {"older.dg", 8}, {"oldest.dg", 7}}));
    std::memset(rows, 0, sizeof rows);
    std::strcpy(rows[0].name, "a.dg");
    rows[0].bestScore = 1234;
    EXPECT_EQ(SaveScoreFile(rows, 1), 0);
    EXPECT_EQ(ReadFileBytes(UserDg("sc.dat")), ScoreFile({{"a.dg", 1234}}));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(UserDg())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"sc.dat"});  // no temporary left behind
}

TEST_F(ScoreFileTest, AFailedSaveLeavesTheOldFileWhole) {
    static ScoreRow rows[kScoreRowCapacity];
    const Bytes old = ScoreFile({{"a.dg", 5}});
    WriteFileBytes(UserDg("sc.dat"), old);
    std::filesystem::create_directories(UserDg("sc.dat.tmp"));  // the temporary cannot be created
    std::memset(rows, 0, sizeof rows);
    std::strcpy(rows[0].name, "a.dg");
    rows[0].bestScore = 900;
    EXPECT_EQ(SaveScoreFile(rows, 1), 0);
    EXPECT_EQ(ReadFileBytes(UserDg("sc.dat")), old);
}

// The sort callbacks on a table whose sort list holds the rows, as the table
// view gives it to them.
class SortTest : public DownloadTest {
protected:
    static std::vector<uintptr_t> Order(const CTableView& t) {
        std::vector<uintptr_t> out;
        for (int32_t i = 0; i < t.sortList.count; ++i) out.push_back(t.sortList.records[i].payload);
        return out;
    }
    // A header click as the table view makes it: the flag bit flips on the
    // current column, is cleared on another.
    static void ChooseColumn(CTableView& t, TableCallback sort, int32_t column) {
        if (t.SortColumn() == column)
            t.sortFlags ^= kSortDescending;
        else
            t.sortFlags &= uint16_t(~kSortDescending);
        t.sortFlags = uint16_t((t.sortFlags & ~kSortColumnMask) | (column << 1));
        sort(&t, column, kTableActivate);
    }
};

TEST_F(SortTest, HighScoresTieByTheirFirstTwoNameBytes) {
    std::memset(gScoreRows, 0, sizeof(ScoreRow) * kScoreRowCapacity);
    const std::pair<const char*, int32_t> rows[] = {
        {"zb.dg", 100}, {"ab.dg", 100}, {"\x96\xc0.dg", 100}, {"ac.dg", 100}, {"m.dg", 50}, {"q.dg", 700}};
    for (int i = 0; i < 6; ++i) {
        std::strcpy(gScoreRows[i].name, rows[i].first);
        gScoreRows[i].bestScore = rows[i].second;
    }
    CTableView t;
    ASSERT_EQ(t.sortList.Alloc(6), 0);
    t.sortFlags = uint16_t((t.sortFlags & ~kSortColumnMask) | kSortDescending);  // as the screen opens
    SortPlayList(&t, 0, kTableDraw);
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{1, 3, 4, 5, 0, 2}));  // names ascending, two-byte last
    ChooseColumn(t, SortPlayList, 1);  // a new column: descending
    // Equal scores by first byte x 256 + second byte, signed: the two-byte
    // name's first byte 0x96 counts as negative, below every letter.
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{5, 0, 3, 1, 2, 4}));
    ChooseColumn(t, SortPlayList, 1);  // again: ascending
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{4, 2, 1, 3, 0, 5}));
    EXPECT_EQ(SoundCount(3), 2);
}

TEST_F(SortTest, TheDownloadListOpensNewestFirstAndSortsEachColumn) {
    const std::string text =
        "2026/01/02,5,b.dg,0,2026/03/01,1,c.dg,0,2026/02/01,9,a.dg,0,2026/02/01,3,d.dg,0,";
    ASSERT_EQ(ParseDownloadList(text.c_str(), gDownloadRows, kDownloadRowCapacity), 4);
    CTableView t;
    ASSERT_EQ(t.sortList.Alloc(4), 0);
    t.sortFlags = uint16_t(t.sortFlags & ~(kSortColumnMask | kSortDescending));
    SortDownloadList(&t, 0, kTableDraw);
    // Dates descending; the equal dates by downloads, reversed with them.
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{1, 2, 3, 0}));
    ChooseColumn(t, SortDownloadList, 1);
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{3, 1, 0, 2}));  // names descending
    ChooseColumn(t, SortDownloadList, 1);
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{2, 0, 1, 3}));
    ChooseColumn(t, SortDownloadList, 2);
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{2, 0, 3, 1}));  // counts descending
    ChooseColumn(t, SortDownloadList, 0);
    EXPECT_EQ(Order(t), (std::vector<uintptr_t>{1, 2, 3, 0}));
}

// The play list screen over a "UserDG" folder.
class PlayListTest : public DownloadTest {
protected:
    const std::vector<int> kWidths = {400, 150};
};

TEST_F(PlayListTest, TheListFollowsTheFolderAndRewritesScDat) {
    WriteFileBytes(UserDg("a.dg"), Bytes{1});
    WriteFileBytes(UserDg("b.dg"), Bytes{2});
    WriteFileBytes(UserDg("sc.dat"), ScoreFile({{"c.dg", 500}, {"a.dg", 300}}));
    std::vector<std::pair<std::string, int32_t>> shown;
    Play({AfterSound(22), Shot("play_list"), Do([&] {
              for (int i = 0; i < 3; ++i) shown.push_back({gScoreRows[i].name, gScoreRows[i].bestScore});
          }),
          Key(kVkEscape)});
    EXPECT_EQ(RunPlayListScreen(), 1);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int32_t>>{{"a.dg", 300}, {"b.dg", 0}, {"", 0}}));
    EXPECT_EQ(ReadFileBytes(UserDg("sc.dat")), ScoreFile({{"a.dg", 300}, {"b.dg", 0}}));
    EXPECT_EQ(SoundCount(17), 1);  // closed without a choice
}

TEST_F(PlayListTest, AnEmptyFolderShowsTheNoDataMessage) {
    std::filesystem::create_directories(UserDg());
    WriteFileBytes(UserDg(".hidden.dg"), Bytes{1});
    Play({AfterSound(18), Dismiss()});
    EXPECT_EQ(RunPlayListScreen(), 1);
    EXPECT_EQ(SoundCount(22), 0);  // no table
}

TEST_F(PlayListTest, TheSecondButtonDeletesAFileAfterTheQuestion) {
    WriteFileBytes(UserDg("a.dg"), Bytes{1});
    WriteFileBytes(UserDg("b.dg"), Bytes{2});
    const auto [x, y] = RowCentre(kWidths, 0, 0);
    std::string afterDelete;
    int choices = -1;
    Play({AfterSound(22), Click(x, y, true), AfterSound(6), ClickBox(1),  // cancelled: kept
          Click(x, y, true), AfterSound(6, 2), ClickBox(0), AfterSound(17), Shot("play_list_deleted"),
          Do([&] {
              afterDelete = gScoreRows[0].name;
              choices = SoundCount(3);
          }),
          Click(x, y),  // a "--" row is not chosen
          Frames(10), Do([&] { choices = SoundCount(3) - choices; }), Key(kVkEscape)});
    EXPECT_EQ(RunPlayListScreen(), 1);
    EXPECT_EQ(afterDelete, "--");
    EXPECT_FALSE(Exists("UserDG/a.dg"));
    EXPECT_TRUE(Exists("UserDG/b.dg"));
    EXPECT_EQ(choices, 0);
    // The next visit drops the deleted file from "sc.dat".
    Play({AfterSound(22, 2), Key(kVkEscape)});
    EXPECT_EQ(RunPlayListScreen(), 1);
    EXPECT_EQ(ReadFileBytes(UserDg("sc.dat")), ScoreFile({{"b.dg", 0}}));
}

TEST_F(PlayListTest, AChosenFileIsLoadedAsTheDungeonToPlay) {
    WriteDungeonFile(UserDg("lair.dg"), "Lair");
    WriteFileBytes(UserDg("broken.dg"), Bytes(300, 7));
    const std::string expectedName = gDungeonName;
    std::memset(gDungeonName, 0, sizeof gDungeonName);
    gEditorFlags = kEditorRetry;
    // Names ascending: broken.dg, then lair.dg.
    const auto [x, y] = RowCentre(kWidths, 0, 1);
    Play({AfterSound(22), Click(x, y)});
    EXPECT_EQ(RunPlayListScreen(), 0);
    EXPECT_STREQ(gUserDungeonName, "lair.dg");
    EXPECT_EQ(std::string(gDungeonName), expectedName);
    EXPECT_EQ(gEditorFlags & kEditorRetry, 0u);

    // Coming back from a battle reloads the same file by name.
    std::memset(gDungeonName, 0, sizeof gDungeonName);
    EXPECT_EQ(LoadChosenUserDungeon(), 0);
    EXPECT_EQ(std::string(gDungeonName), expectedName);

    // An unreadable file: the message, back to the title.
    headless::ClearAudioLog();
    const auto [bx, by] = RowCentre(kWidths, 0, 0);
    Play({AfterSound(22), Click(bx, by), AfterSound(18), Dismiss()});
    EXPECT_EQ(RunPlayListScreen(), 1);
    EXPECT_STREQ(gUserDungeonName, "broken.dg");
}

// The results keep the best score of the dungeon played in "sc.dat".
TEST_F(PlayListTest, TheResultsKeepTheBestScoreThroughScDat) {
    WriteFileBytes(UserDg("sc.dat"), ScoreFile({{"a.dg", 300}, {"b.dg", 800}}));
    gPlayKind = kPlayDownloaded;
    std::strcpy(gUserDungeonName, "a.dg");
    struct Case {
        int32_t score;
        int32_t previous, shown, record;
        int32_t stored;
    };
    const Case cases[] = {{500, 300, 500, 1, 500}, {400, 500, 500, 0, 500}, {501, 500, 501, 1, 501}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        int32_t previous = -1, shown = -1, record = -1;
        ASSERT_EQ(KeepBestScore(c.score, &previous, &shown, &record), 0);
        EXPECT_EQ(previous, c.previous);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(ReadFileBytes(UserDg("sc.dat")), ScoreFile({{"a.dg", c.stored}, {"b.dg", 800}}));
    }
    // A dungeon without a row shows its own score and writes nothing.
    std::strcpy(gUserDungeonName, "new.dg");
    int32_t previous = -1, shown = -1, record = -1;
    ASSERT_EQ(KeepBestScore(900, &previous, &shown, &record), 0);
    EXPECT_EQ(shown, 900);
    EXPECT_EQ(record, 0);
    EXPECT_EQ(ReadFileBytes(UserDg("sc.dat")), ScoreFile({{"a.dg", 501}, {"b.dg", 800}}));
}

TEST_F(PlayListTest, AScoreFileThatCannotBeCreatedDoesNotEndTheGame) {
    WriteFileBytes(Path("UserDG"), Bytes{1});
    gPlayKind = kPlayDownloaded;
    std::strcpy(gUserDungeonName, "a.dg");
    int32_t previous = -1, shown = -1, record = -1;
    EXPECT_EQ(KeepBestScore(700, &previous, &shown, &record), 0);
    EXPECT_EQ(shown, 700);
    EXPECT_EQ(record, 0);
}

}  // namespace

// The loaders of "dataf.le7" entries, the data archive's open/close rules, the
// version stamp check and the archive side of the start-up loads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/le7_writer.h"
#include "engine/base/memory.h"
#include "engine/resources.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/v12_writer.h"
#include "graphics/vh_writer.h"
#include "platform/boxes.h"
#include "platform/headless/headless.h"
#include "tests/archive/archive_support.h"

using namespace archive_test;

namespace {

// The tests write small archives into a temporary program folder, point gExeDir at it and call the
// real loaders on the headless platform. Each result is judged by three things: the return value,
// the message boxes that headless recorded, and whether gArchiveName and gArchive show an archive
// still open. The Loaders fixture starts every test with no boxes and no open archive, and a test
// that writes no archive exercises the missing-file path. Boxes accumulate within a test, so
// counts cover everything since the last headless::Reset.
const char* const kLoadFailed = "Load failed.  Or the version is different.\nLOADに失敗しました。 又はバージョンが違います。";

// A program folder with a "dt" folder; the archives are written with our writer.
class Loaders : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        CloseDataArchive();
        std::filesystem::create_directories(folder.File("dt"));
        std::string dir = folder.Path() + "/";
        // strcpy does not check lengths, so an overlong temporary path has to end the test before
        // the copy.
        ASSERT_LT(dir.size(), 4000u);
        std::strcpy(gExeDir, dir.c_str());
    }
    // Some tests end with an archive still open. It is closed here, before the folder member is
    // destroyed and deletes the files.
    void TearDown() override { CloseDataArchive(); }

    // The root name becomes the first part of each entry's path: "a.txt" under root "DATAF" is
    // later loaded as "DATAF\a.txt". Writing the same file name again replaces the earlier
    // archive, which the table-driven tests rely on.
    void WriteArchive(const char* file, const char* root, const std::map<std::string, Bytes>& entries) {
        Le7WriterDir tree;
        tree.name = root;
        for (const auto& [name, data] : entries) {
            Le7WriterFile f;
            f.name = name;
            f.data = data;
            tree.files.push_back(f);
        }
        Bytes out;
        std::string error;
        ASSERT_EQ(BuildLe7Archive(tree, &out, &error), 0) << error;
        WriteBytes(folder.File(std::string("dt/") + file), out);
    }

    void WriteDataf(const std::map<std::string, Bytes>& entries) { WriteArchive("dataf.le7", "DATAF", entries); }

    // The archive's path as the boxes show it, with this system's separators.
    std::string DatafPath() const { return folder.Path() + "/dt/dataf.le7"; }

    // The text of the not-found box for a path, as the player sees it.
    static std::string NotFoundText(const std::string& path) {
        // The path appears twice, once in the English half and once in the Japanese half. The text
        // passes through headless::ToUtf8 because the recorded box texts are compared in that
        // form.
        std::string sjis = path + " cannot be found \n or the version is different. \n The program is forced to terminate.\n" +
                           path + " が見つかりません\n又はバージョンが違います\n強制的に終了します。";
        return headless::ToUtf8(sjis.c_str());
    }

    TempFolder folder;
};

// A receiver for LoadDataEntry that accepts the block: it copies the bytes into the std::string
// passed as target. The block belongs to the receiver, so it is freed here.
int CountingTaker(void* target, uint8_t* block, uint32_t size) {
    auto* got = static_cast<std::string*>(target);
    got->assign(reinterpret_cast<char*>(block), size);
    MemFree(block);
    return 0;
}

// Refusing does not hand the block back; it is freed here just as when it is accepted.
int RefusingTaker(void*, uint8_t* block, uint32_t) {
    MemFree(block);
    return -1;
}

}  // namespace

// A readable stamp gives 0 only when its first two numbers are 170 and then 2. Line breaks between
// them and text after them do not matter, and any other content gives 1. The value -1 is kept for
// a stamp that cannot be read at all, which the next test covers.
TEST_F(Loaders, VersionStamp) {
    struct Case {
        const char* name;
        Bytes stamp;
        int result;
    } cases[] = {
        {"170 2", Str("170 2"), 0},
        {"followed by more text", Str("170 2 Morvane2 data set\r\n"), 0},
        {"on two lines", Str("170\r\n2\r\n"), 0},
        {"170 3", Str("170 3"), 1},
        {"171 2", Str("171 2"), 1},
        {"swapped", Str("2 170"), 1},
        {"one number", Str("170"), 1},
        {"not numbers", Str("version"), 1},
        // Empty: no terminator is added, and there is nothing to read.
        {"empty", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDataf({{"ver.txt", c.stamp}});
        EXPECT_EQ(CheckDataVersion(), c.result);
        EXPECT_EQ(gArchiveName, nullptr);  // opened for the check and closed again
    }
    // A wrong stamp is reported only through the result; the box for it comes from
    // LoadBaseResources.
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(Loaders, VersionStampUnreadable) {
    // No archive: the silent open fails, no box.
    EXPECT_EQ(CheckDataVersion(), -1);
    // This also makes the count of one below belong to the second call alone.
    EXPECT_TRUE(headless::Boxes().empty());
    // No stamp in the archive: the load-failed box.
    WriteDataf({{"other.txt", Str("x")}});
    EXPECT_EQ(CheckDataVersion(), -1);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, headless::ToUtf8(kLoadFailed));
}

TEST_F(Loaders, BaseResourcesCheckTheStampAndCloseTheArchive) {
    // Eight zero bytes are enough for a sheet entry to load. The test looks only at the result,
    // the boxes and the archive state, not at any cells.
    const Bytes emptySheet(8, 0);
    WriteDataf({{"ver.txt", Str("170 2")},
                {"font_alf00.v12", emptySheet},
                {"font_alf01.v12", emptySheet},
                {"font_alf02.v12", emptySheet},
                {"font_alf03.v12", emptySheet},
                {"font_alf04.v12", emptySheet},
                {"font_alf05.v12", emptySheet},
                {"font_num.v12", emptySheet},
                {"font_kana.v12", emptySheet},
                {"FONT_PLUM3.V12", emptySheet},
                {"pf_PLUM3.pff", Bytes(65536, 0)},
                {"curs.v12", emptySheet},
                {"mes_box.v12", emptySheet},
                {"trap.v12", emptySheet},
                {"effect.v12", emptySheet}});
    EXPECT_EQ(LoadBaseResources(), 0);
    EXPECT_TRUE(headless::Boxes().empty());
    EXPECT_EQ(gArchiveName, nullptr);
    EXPECT_FALSE(gArchive.IsOpen());
}

// Both causes must lead to the same single box. For the missing archive this also shows that the
// not-found box is not added to it.
TEST_F(Loaders, BaseResourcesRefuseAWrongOrMissingStamp) {
    const std::string expected = headless::ToUtf8(
        "Failed to load dataf.le7. \nOr the version is different.\ndataf.le7 のLOADに失敗しました。\n又はバージョンが違います。");
    struct Case {
        const char* name;
        bool archive;
        Bytes stamp;
    } cases[] = {{"wrong stamp", true, Str("171 2")}, {"no archive", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the box left by the previous case, so that the count of one holds for each.
        headless::Reset();
        // The first case leaves its archive in the folder; without this the second case would find
        // it and not test a missing file.
        std::filesystem::remove(folder.File("dt/dataf.le7"));
        if (c.archive) WriteDataf({{"ver.txt", c.stamp}});
        EXPECT_EQ(LoadBaseResources(), -1);
        ASSERT_EQ(headless::Boxes().size(), 1u);
        EXPECT_EQ(headless::Boxes()[0].text, expected);
        EXPECT_EQ(headless::Boxes()[0].caption, "Morvane2");
        // This box has no error icon, unlike the not-found box of OpenDataArchive.
        EXPECT_EQ(headless::Boxes()[0].type, uint32_t(kPlatBoxOk));
        EXPECT_FALSE(gArchive.IsOpen());
    }
}

TEST_F(Loaders, OpenDataArchiveShowsTheNotFoundBoxUnlessSilent) {
    // The second argument asks for silence: the failure is the same -1, but no box appears.
    EXPECT_EQ(OpenDataArchive(kDataArchive, true), -1);
    EXPECT_TRUE(headless::Boxes().empty());
    EXPECT_EQ(OpenDataArchive(kDataArchive, false), -1);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, NotFoundText(DatafPath()));
    EXPECT_EQ(headless::Boxes()[0].caption, "Morvane2");
    EXPECT_EQ(headless::Boxes()[0].type, uint32_t(kPlatBoxOk | kPlatBoxIconError));
    EXPECT_EQ(gArchiveName, nullptr);

    // A file that is not an archive: its format box, then the not-found box.
    WriteBytes(folder.File("dt/dataf.le7"), Str("not an archive, just text\n"));
    // Drops the box from the missing-file part, so the two expected below both come from the next
    // call.
    headless::Reset();
    EXPECT_EQ(OpenDataArchive(kDataArchive, false), -1);
    ASSERT_EQ(headless::Boxes().size(), 2u);
    EXPECT_EQ(headless::Boxes()[0].text, headless::ToUtf8("ファイル形式が違います！"));
    EXPECT_EQ(headless::Boxes()[1].text, NotFoundText(DatafPath()));
}

TEST_F(Loaders, OnlyOneArchiveIsOpen) {
    WriteDataf({{"a.txt", Str("from dataf")}});
    WriteArchive("data2.le7", "Data2", {{"bgm01.ogg", Str("music")}});

    ASSERT_EQ(OpenDataArchive(kDataArchive, false), 0);
    // Both sides are char pointers, so this compares addresses, not text: gArchiveName must be the
    // very pointer that was passed in.
    EXPECT_EQ(gArchiveName, kDataArchive);
    ASSERT_EQ(OpenDataArchive(kMusicArchive, false), 0);
    EXPECT_EQ(gArchiveName, kMusicArchive);
    // ArchiveHasFile searches whichever archive is open, so -1 for an entry known to be in
    // dataf.le7 shows that the second open replaced the first.
    EXPECT_EQ(ArchiveHasFile("DATAF\\a.txt"), -1);  // dataf.le7 was closed
    EXPECT_NE(ArchiveHasFile("Data2\\bgm01.ogg"), -1);

    // The loader opens dataf.le7 for itself (closing data2.le7) and closes it again.
    CMemBuffer b;
    ASSERT_EQ(LoadDataBytes("DATAF\\a.txt", &b), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data), b.size), "from dataf");
    EXPECT_EQ(gArchiveName, nullptr);
    EXPECT_FALSE(gArchive.IsOpen());
    EXPECT_TRUE(headless::Boxes().empty());
}

// Two loads in a row use the archive opened by the test, and neither closes it. The second load
// also replaces what the buffer held: its size is 1 and its byte 'B', with nothing kept from the
// first entry.
TEST_F(Loaders, AnArchiveTheCallerOpenedStaysOpen) {
    WriteDataf({{"a.txt", Str("A")}, {"b.txt", Str("B")}});
    ASSERT_EQ(OpenDataArchive(kDataArchive, false), 0);
    CMemBuffer b;
    ASSERT_EQ(LoadDataBytes("DATAF\\a.txt", &b), 0);
    ASSERT_EQ(LoadDataBytes("DATAF\\b.txt", &b), 0);
    EXPECT_EQ(b.size, 1u);
    EXPECT_EQ(b.data[0], 'B');
    EXPECT_EQ(gArchiveName, kDataArchive);
    EXPECT_TRUE(gArchive.IsOpen());
    CloseDataArchive();
    EXPECT_EQ(gArchiveName, nullptr);
    EXPECT_FALSE(gArchive.IsOpen());
}

TEST_F(Loaders, TheMainArchiveIsKnownByItsNameStringNotItsText) {
    WriteDataf({{"a.txt", Str("A")}});
    // Same text as the main archive's name but at another address, which is enough for the loader
    // to treat it as a different archive.
    static const char copy[] = "dataf.le7";
    ASSERT_EQ(OpenDataArchive(copy, false), 0);
    CMemBuffer b;
    ASSERT_EQ(LoadDataBytes("DATAF\\a.txt", &b), 0);
    // Not taken for the main archive: reopened for the call, then closed.
    EXPECT_EQ(gArchiveName, nullptr);
}

// The loader opened the archive itself, yet a missing entry leaves it open. This differs from a
// block refused by its receiver, where the archive is closed again.
TEST_F(Loaders, AbsentEntryShowsTheLoadFailedBoxAndLeavesTheArchiveOpen) {
    WriteDataf({{"a.txt", Str("A")}});
    CMemBuffer b;
    EXPECT_EQ(LoadDataBytes("DATAF\\missing.txt", &b), -1);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, headless::ToUtf8(kLoadFailed));
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(gArchiveName, kDataArchive);
    // The next load uses it and leaves it open.
    ASSERT_EQ(LoadDataBytes("DATAF\\a.txt", &b), 0);
    EXPECT_EQ(gArchiveName, kDataArchive);
}

TEST_F(Loaders, TextFlagTerminatesNonEmptyData) {
    WriteDataf({{"t.txt", Str("abc")}, {"empty.txt", {}}});
    CMemBuffer b;
    ASSERT_EQ(LoadDataBytes("DATAF\\t.txt", &b, true), 0);
    ASSERT_EQ(b.size, 3u);
    // Four bytes are compared although size is 3: the fourth is the terminator, which the size
    // does not count.
    EXPECT_EQ(std::memcmp(b.data, "abc", 4), 0);  // with the zero byte after the data
    ASSERT_EQ(LoadDataBytes("DATAF\\empty.txt", &b, true), 0);
    EXPECT_EQ(b.size, 0u);
    EXPECT_NE(b.data, nullptr);  // the 4-byte block of an empty entry
}

TEST_F(Loaders, BlocksAreHandedOverWhole) {
    Bytes big(100000);
    // The values climb slowly and wrap at 256: index 2 gives 14 / 13 = 1, and index 480 gives 258,
    // stored as 2. A block cut short would fail the comparison below.
    for (size_t i = 0; i < big.size(); i++) big[i] = uint8_t(i * 7 / 13);
    WriteDataf({{"big.bin", big}});
    std::string got;
    ASSERT_EQ(LoadDataEntry("DATAF\\big.bin", false, CountingTaker, &got), 0);
    EXPECT_EQ(got, std::string(big.begin(), big.end()));
    EXPECT_EQ(gArchiveName, nullptr);
    // A receiver that refuses the block makes the load fail; the archive opened for it is closed.
    EXPECT_EQ(LoadDataEntry("DATAF\\big.bin", false, RefusingTaker, nullptr), -1);
    EXPECT_EQ(gArchiveName, nullptr);
    EXPECT_TRUE(headless::Boxes().empty());
}

// No archive is written, so each load already fails when it opens dataf.le7, and the entry names
// play no part.
TEST_F(Loaders, SheetAndPictureLoadsShowTheNotFoundBox) {
    // LoadDataBytes opens silently; the sheet, picture and picture-set loads do not.
    CMemBuffer b;
    EXPECT_EQ(LoadDataBytes("DATAF\\a.txt", &b), -1);
    EXPECT_TRUE(headless::Boxes().empty());
    CV12HF sheet;
    EXPECT_EQ(LoadDataSheet("DATAF\\curs.v12", &sheet), -1);
    EXPECT_EQ(LoadMainVha(), -1);
    ASSERT_EQ(headless::Boxes().size(), 2u);
    EXPECT_EQ(headless::Boxes()[0].text, NotFoundText(DatafPath()));
    EXPECT_EQ(headless::Boxes()[1].text, NotFoundText(DatafPath()));
}

TEST_F(Loaders, SheetsAndPicturesTakeTheirEntries) {
    V12Palette palette{};
    palette[3] = 255;
    IndexedCell cell;
    cell.width = 2;
    cell.height = 2;
    cell.index = {1, -1, 1, 1};
    std::vector<uint8_t> v12, vh, vha;
    ASSERT_TRUE(WriteV12({palette}, {cell, cell, cell}, &v12));
    // Twelve pixels fill the 4 x 3 picture, the size checked after the load.
    ASSERT_TRUE(WriteVh(std::vector<uint16_t>(12, 0x7FFF), 4, 3, &vh));
    VhaFrame frame;
    frame.width = 2;
    frame.height = 1;
    frame.pixels = {1, 2};
    ASSERT_TRUE(WriteVha({frame, frame}, &vha));
    WriteDataf({{"curs.v12", v12}, {"title01.vh", vh}, {"main.vha", vha}, {"bad.v12", Str("not a sheet")},
                {"bad.vh", Str("no")}});

    CV12HF sheet;
    ASSERT_EQ(LoadDataSheet("DATAF\\curs.v12", &sheet), 0);
    EXPECT_EQ(sheet.CellCount(), 3);
    EXPECT_EQ(gArchiveName, nullptr);
    // A refused image is a failed load; the sheet keeps what it held.
    EXPECT_EQ(LoadDataSheet("DATAF\\bad.v12", &sheet), -1);
    EXPECT_EQ(sheet.CellCount(), 3);
    EXPECT_EQ(gArchiveName, nullptr);

    CVH picture;
    ASSERT_EQ(LoadDataPicture("DATAF\\title01.vh", &picture), 0);
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(LoadDataPicture("DATAF\\bad.vh", &picture), -1);
    EXPECT_EQ(picture.width, 4);

    ASSERT_EQ(LoadMainVha(), 0);
    EXPECT_EQ(gMainVha.FrameCount(), 2);
    // gMainVha is global and outlives the fixture, so its frames are released here rather than
    // left for later tests.
    gMainVha.Release();
    // The two refused images above showed no box either; their callers learn of the failure only
    // from -1.
    EXPECT_TRUE(headless::Boxes().empty());
}

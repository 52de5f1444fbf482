// The download screen and the upload against the local web service: a
// download with its counter, achievement and question, an existing file
// overwritten without the counter, the list bounded at 320 entries, and the
// player's dungeon uploaded, listed and downloaded back unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/build_mode.h"
#include "online/downloads.h"
#include "online/upload.h"
#include "shell/achievements.h"
#include "tests/online/download_fixture.h"

namespace {

using dltest::Bytes;
using dltest::DownloadTest;
using dltest::ReadFileBytes;
using dltest::Step;
using dltest::SoundCount;
using dltest::WriteFileBytes;

// The download test's machine with a service of its own, seeded with the
// files the test puts into seed/ before StartService.
class ServiceDownloadTest : public DownloadTest {
protected:
    void TearDown() override {
        HttpClose();
        service_.reset();
        DownloadTest::TearDown();
    }
    std::string Seed(const std::string& name = "") const { return Path("seed/" + name); }
    void StartService() {
        std::filesystem::create_directories(Seed());
        service_ = std::make_unique<testing_support::LocalService>(std::vector<std::string>{"--seed", Seed()});
        ASSERT_TRUE(service_->Running()) << "the local web service did not start";
        service_->UseFromClient();
    }
    // The service's list (its names are ASCII).
    std::vector<DownloadRow> ServiceList() {
        std::string raw;
        EXPECT_TRUE(testing_support::GetRaw("/mq2/dl.txt", &raw, 200000));
        static DownloadRow rows[kDownloadRowCapacity];
        const int32_t n = ParseDownloadList(testing_support::BodyOf(raw).c_str(), rows, kDownloadRowCapacity);
        return std::vector<DownloadRow>(rows, rows + n);
    }
    // The player downloads the first row and answers the question to go on
    // (yes) or to stop; with the achievement's notice when it is new.
    std::vector<Step> DownloadFirstRow(bool notice, bool more) {
        const auto [x, y] = RowCentre({150, 400, 150}, 1, 0);
        std::vector<Step> steps = {AfterSound(22), Shot("download_list"), Click(x, y), AfterSound(44)};
        if (notice) steps.push_back(Dismiss());
        steps.push_back(AfterSound(6, 2));
        steps.push_back(Shot("download_question"));
        steps.push_back(ClickBox(more ? 0 : 1));
        return steps;
    }

    std::unique_ptr<testing_support::LocalService> service_;
};

TEST_F(ServiceDownloadTest, ARowIsDownloadedCountedAndThenShowsDashes) {
    dltest::WriteFileBytes(Seed("Alpha.Dg"), Bytes(5000, 0x3C));
    StartService();
    std::vector<Step> steps = {AfterSound(6), ClickBox(0)};
    for (Step& s : DownloadFirstRow(true, true)) steps.push_back(std::move(s));
    std::string shown;
    const auto [x, y] = RowCentre({150, 400, 150}, 1, 0);
    steps.push_back(Frames(5));
    steps.push_back(Shot("download_done_row"));
    steps.push_back(Do([&] { shown = gDownloadRows[0].file; }));
    steps.push_back(Click(x, y));  // the "--" row closes the table
    Play(std::move(steps));
    EXPECT_EQ(RunDownloadScreen(), 0);
    EXPECT_EQ(gPlayKind & kPlayDownloaded, kPlayDownloaded);
    EXPECT_EQ(shown, "--");
    EXPECT_EQ(ReadFileBytes(UserDg("Alpha.Dg")), Bytes(5000, 0x3C));
    EXPECT_TRUE(IsAchievementUnlocked(5));
    EXPECT_EQ(SoundCount(5), 1);
    const std::vector<DownloadRow> list = ServiceList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].file, "Alpha.Dg");
    EXPECT_EQ(list[0].downloads, 1);
}

TEST_F(ServiceDownloadTest, AnExistingFileIsOverwrittenWithoutTheCounter) {
    dltest::WriteFileBytes(Seed("beta.dg"), Bytes(3000, 0x11));
    WriteFileBytes(UserDg("beta.dg"), Bytes(9000, 0x22));
    StartService();
    std::vector<Step> steps = {AfterSound(6), ClickBox(0)};
    for (Step& s : DownloadFirstRow(true, false)) steps.push_back(std::move(s));
    Play(std::move(steps));
    EXPECT_EQ(RunDownloadScreen(), 0);  // NO to "go on" closes the table
    EXPECT_EQ(ReadFileBytes(UserDg("beta.dg")), Bytes(3000, 0x11));
    EXPECT_TRUE(IsAchievementUnlocked(5));
    const std::vector<DownloadRow> list = ServiceList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].downloads, 0);
}

// A file that cannot be written is a failed download: no counter, no
// achievement, the connection message, the row marked.
TEST_F(ServiceDownloadTest, AFileThatCannotBeWrittenFailsTheDownload) {
    dltest::WriteFileBytes(Seed("gamma.dg"), Bytes(700, 0x47));
    std::filesystem::create_directories(UserDg("gamma.dg"));  // a folder where the file should go
    StartService();
    const auto [x, y] = RowCentre({150, 400, 150}, 1, 0);
    std::string shown;
    Play({AfterSound(6), ClickBox(0), AfterSound(22), Click(x, y), AfterSound(18), Dismiss(), Frames(5),
          Do([&] { shown = gDownloadRows[0].file; }), Key(kVkEscape)});
    EXPECT_EQ(RunDownloadScreen(), 0);
    EXPECT_EQ(shown, "--");
    EXPECT_EQ(SoundCount(44), 0);
    EXPECT_FALSE(IsAchievementUnlocked(5));
    EXPECT_TRUE(std::filesystem::is_directory(UserDg("gamma.dg")));
    const std::vector<DownloadRow> list = ServiceList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].downloads, 0);
}

TEST_F(ServiceDownloadTest, AListOf1300EntriesFillsThe320Rows) {
    std::filesystem::create_directories(Seed());
    for (int i = 0; i < 1300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "d%04d.dg", i);
        std::ofstream(Seed(name), std::ios::binary) << 'x';
    }
    StartService();
    std::vector<DownloadRow> rows;
    Play({AfterSound(6), ClickBox(0), AfterSound(22), Do([&] { rows.assign(gDownloadRows, gDownloadRows + 320); }),
          Key(kVkEscape)});
    EXPECT_EQ(RunDownloadScreen(), 0);
    ASSERT_EQ(rows.size(), 320u);
    const std::vector<DownloadRow> list = ServiceList();
    ASSERT_EQ(list.size(), 320u);
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_STREQ(rows[i].file, list[i].file) << i;
}

class UploadTest : public ServiceDownloadTest {
protected:
    void SetUp() override {
        ServiceDownloadTest::SetUp();
        if (IsSkipped()) return;
        gEditSlot = 3;  // save slot 0 (the options are 0): "dg1_03.DG"
    }
    std::string SlotFile() const { return Path("DG/dg1_03.DG"); }
    // The slot's DG file as the game writes it (the sample dungeon resets the save data).
    void WriteSlotFile() {
        WriteDungeonFile(SlotFile(), "Upload Lair");
        gEditSlot = 3;
    }
};

TEST_F(UploadTest, TheUploadIsListedAndDownloadsBackUnchanged) {
    WriteSlotFile();
    StartService();
    Play({AfterSound(6), Shot("upload_question"), ClickBox(0), AfterSound(44), Shot("upload_done"), Dismiss(),
          Dismiss()});  // then the achievement's notice
    EXPECT_EQ(UploadDungeon(), 0);
    EXPECT_TRUE(IsAchievementUnlocked(4));
    const std::vector<DownloadRow> list = ServiceList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].file, "dg1_03.DG");

    headless::ClearAudioLog();
    std::vector<Step> steps = {AfterSound(6), ClickBox(0)};
    for (Step& s : DownloadFirstRow(true, false)) steps.push_back(std::move(s));
    Play(std::move(steps));
    EXPECT_EQ(RunDownloadScreen(), 0);
    EXPECT_EQ(ReadFileBytes(UserDg("dg1_03.DG")), ReadFileBytes(SlotFile()));
    EXPECT_FALSE(ReadFileBytes(SlotFile()).empty());
}

TEST_F(UploadTest, NoToTheQuestionSendsNothing) {
    WriteSlotFile();
    StartService();
    Play({AfterSound(6), ClickBox(1)});
    EXPECT_EQ(UploadDungeon(), 0);
    EXPECT_EQ(SoundCount(43), 0);
    EXPECT_TRUE(ServiceList().empty());
}

TEST_F(UploadTest, AMissingOrRefusedFileShowsTheFailureMessage) {
    StartService();
    struct Case {
        const char* what;
        Bytes file;  // empty: no file
    };
    const Case cases[] = {{"no file", {}}, {"larger than the service takes", Bytes(1100000, 0x5A)}};
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(SlotFile());
        if (!c.file.empty()) WriteFileBytes(SlotFile(), c.file);
        Play({AfterSound(6, failures + 1), ClickBox(0), AfterSound(18, ++failures), Shot("upload_failed"), Dismiss()});
        EXPECT_EQ(UploadDungeon(), 0);
    }
    EXPECT_EQ(SoundCount(44), 0);
    EXPECT_FALSE(IsAchievementUnlocked(4));
    EXPECT_TRUE(ServiceList().empty());
}

// The build phase's upload button reaches the upload, which asks first.
TEST_F(UploadTest, TheBuildPhasesUploadButtonAsksFirst) {
    WriteSlotFile();
    StartService();
    gPlayKind = kPlayEditAndPlay;
    Play({AfterSound(6), ClickBox(1)});
    EXPECT_EQ(RunToolbarButton(32), 0);
    EXPECT_EQ(SoundCount(6), 1);
    EXPECT_TRUE(ServiceList().empty());
}

TEST(UploadAnswer, OnlyAStoredUploadCounts) {
    struct Case {
        std::string answer;
        bool accepted;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\n";
    const Case cases[] = {
        {head + "OK", true},
        {head + "OK\n", true},
        {head + "NG name", false},
        {head, false},
        {"HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\n\r\nOK", false},
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nOK", false},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nOK", false},  // no body
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(IsUploadAccepted(c.answer.data(), uint32_t(c.answer.size())), c.accepted);
    }
}

}  // namespace

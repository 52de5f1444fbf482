// The download screen's ways out that need no service: the question answered
// NO, a service that cannot be reached, and file names that are refused
// before any request (a wrong extension, a short name, a path).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "online/downloads.h"
#include "shell/achievements.h"
#include "tests/online/download_fixture.h"

namespace {

using dltest::DownloadTest;
using dltest::SoundCount;

class DownloadFailureTest : public DownloadTest {
protected:
    const std::vector<int> kRequestSounds = {9, 43};
    void SetUp() override {
        DownloadTest::SetUp();
        if (IsSkipped()) return;
        // Port 1 of the loopback: nothing listens there.
        ParseServiceSettings("host=127.0.0.1\nport=1\n");
    }
};

TEST_F(DownloadFailureTest, NoToTheQuestionGoesStraightToThePlayList) {
    Play({AfterSound(6), ClickBox(1)});
    EXPECT_EQ(RunDownloadScreen(), 0);
    EXPECT_EQ(gPlayKind & kPlayDownloaded, kPlayDownloaded);
    EXPECT_EQ(SoundCount(43), 0);  // no request, no banner
}

TEST_F(DownloadFailureTest, AServiceOutOfReachShowsTheConnectionMessage) {
    Play({AfterSound(6), ClickBox(0), AfterSound(18), Shot("download_connection_failed"), Dismiss()});
    EXPECT_EQ(RunDownloadScreen(), 1);
    EXPECT_EQ(gPlayKind & kPlayDownloaded, 0u);
    const std::vector<int> sounds = shelltest::PlayedSounds();
    EXPECT_NE(std::search(sounds.begin(), sounds.end(), kRequestSounds.begin(), kRequestSounds.end()), sounds.end());
    EXPECT_EQ(SoundCount(22), 0);  // no table
}

TEST_F(DownloadFailureTest, RefusedNamesFailWithoutARequestOrAFile) {
    const char* names[] = {"x.dgx", "ab", "../x.dg", "..\\x.dg", "UserDG/../../x.dg", ".dg", "a b.dg"};
    int failures = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Play({AfterSound(18, ++failures), Dismiss()});
        EXPECT_EQ(DownloadDungeonFile(name), 0);
    }
    EXPECT_EQ(SoundCount(18), failures);
    EXPECT_EQ(SoundCount(44), 0);  // never a finished download
    EXPECT_FALSE(IsAchievementUnlocked(5));
    EXPECT_FALSE(Exists("UserDG"));
    EXPECT_FALSE(Exists("x.dg"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_.Dir()).parent_path() / "x.dg"));
}

// The row callback on rows of a list the test gives: a failed download marks
// the row "--", and choosing a "--" row closes the table.
TEST_F(DownloadFailureTest, AFailedRowShowsDashesAndADashRowClosesTheTable) {
    const std::string text = "2026/01/02,5,x.dgx,0,2026/01/01,7,abc,0,2026/01/03,2,c.Dg,0,";
    const int32_t count = ParseDownloadList(text.c_str(), gDownloadRows, kDownloadRowCapacity);
    ASSERT_EQ(count, 3);
    CTableView t;
    ASSERT_EQ(t.sortList.Alloc(uint32_t(count)), 0);
    t.sortFlags = uint16_t(t.sortFlags & ~(kSortColumnMask | kSortDescending));
    SortDownloadList(&t, 0, kTableDraw);  // newest first: c.Dg, x.dgx, abc
    Play({AfterSound(18, 1), Dismiss(), AfterSound(18, 2), Dismiss()});
    EXPECT_EQ(DownloadListRow(&t, 1, kTableActivate), 0);
    EXPECT_EQ(DownloadListRow(&t, 2, kTableActivate), 0);
    EXPECT_STREQ(gDownloadRows[0].file, "--");
    EXPECT_STREQ(gDownloadRows[0].date, "--");
    EXPECT_STREQ(gDownloadRows[1].file, "--");
    EXPECT_STREQ(gDownloadRows[2].file, "c.Dg");
    const int closes = SoundCount(5);
    EXPECT_EQ(DownloadListRow(&t, 1, kTableActivate), 1);
    EXPECT_EQ(SoundCount(5), closes + 1);
}

}  // namespace

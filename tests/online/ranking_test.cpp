// The web ranking and the daily date through the real screens against the
// local web service: the table and its own row, the fanfare, the name as the
// service stores it, the refused check, a service out of reach, the
// achievements, the day's change with its counters, the daily submission and
// the daily dungeon's first entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"
#include "engine/base/options.h"
#include "engine/base/text.h"
#include "engine/play_state.h"
#include "online/http.h"
#include "online/ranking.h"
#include "online/service_settings.h"
#include "shell/achievements.h"
#include "shell/save_block.h"
#include "tests/online/service_fixture.h"
#include "tests/shell/screen_fixture.h"
#include "tests/support/scope_exit.h"
#include "ui/table_view.h"

namespace {

constexpr uint32_t kPlayer = 4242;
constexpr int32_t kToday = 20261219;
constexpr int32_t kTomorrow = 20261220;

// A ranking request as the game sends it, with the name as raw bytes: the
// whole answer (headers included), "" on failure.
std::string SendScore(uint32_t id, int32_t dg, int32_t score, const std::string& name, bool rightCheck = true) {
    const int32_t key = 1234;
    const long long chk = rightCheck ? ComputeRankingCheck(int32_t(id), score, key) : 99;
    std::snprintf(gTextBuffer, sizeof gTextBuffer,
                  "%s/mq2/rankb.php?dg=%d&nan=0&sc=%d&id=%d&nm=%s&etc=0&chk=%lld&key=%d", gServiceHost, int(dg),
                  int(score), int(id), name.c_str(), chk, int(key));
    CMemBuffer answer;
    if (answer.Alloc(60000) == -1) return "";
    int32_t n = 0;
    if (HttpConnect() == 0) n = HttpGetRaw(answer);
    HttpClose();
    return n > 0 ? std::string(reinterpret_cast<const char*>(answer.data), size_t(n)) : "";
}

// The body of an answer.
std::string BodyOf(const std::string& answer) {
    const size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : answer.substr(at + 4);
}

// The table of dg as a player with nothing stored (id 1) gets it, as UTF-8.
std::string TableOf(int32_t dg) { return BodyOf(SendScore(1, dg, 0, "x")); }

// count other players on dg, scores from top down.
void FillRows(int32_t dg, int count, int32_t top) {
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%d", i);
        ASSERT_EQ(BodyOf(SendScore(uint32_t(100 + i), dg, top - i, name)).substr(0, 1), "$");
    }
}

bool SetServiceDay(int32_t day) {
    std::string body;
    return testing_support::GetBody("/control/day?d=" + std::to_string(day), &body) && body == "OK";
}

int Count(const std::vector<int>& v, int x) { return int(std::count(v.begin(), v.end(), x)); }

// The checksum of named sound n's samples as the device gets them.
uint32_t NamedSoundChecksum(int n) {
    headless::ClearAudioLog();
    PlayNamedSe(n);
    uint32_t sum = 0;
    for (const auto& r : headless::AudioLog())
        if (r.op == headless::AudioOp::Assign) sum = r.checksum;
    StopAllSe();
    headless::ClearAudioLog();
    return sum;
}

bool AssignedSound(uint32_t checksum) {
    for (const auto& r : headless::AudioLog())
        if (r.op == headless::AudioOp::Assign && r.checksum == checksum) return true;
    return false;
}

// The table's columns as the screen lays them out.
const TableColumn kColumns[3] = {{"Rank", 60}, {"Player Name", 320}, {"Score", 150}};

// The rows (by their place among the 16 shown) whose highlight bar's top
// edge, in the bar's light colour, runs across the frame.
std::vector<int> HighlightedPlaces(const std::vector<uint16_t>& frame) {
    std::vector<int> out;
    if (frame.size() < size_t(960 * 540)) return out;
    const int x0 = CenterTableX(kColumns, 3) + 4 + 1;
    for (int place = 0; place < 16; ++place) {
        const int y = 60 + 4 + 24 + 24 * place + 1;
        bool bar = true;
        for (int x = x0; x < x0 + 500 && bar; ++x) bar = frame[size_t(y) * 960 + size_t(x)] == 0x7BE2;
        if (bar) out.push_back(place);
    }
    return out;
}

// What the screens showed while the ranking ran.
struct Seen {
    bool table = false;
    std::vector<uint16_t> tableFrame;
    int32_t tableRows = 0;
    int32_t tableFrames = 0;
};

class RankingTest : public shelltest::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        if (IsSkipped()) return;
        service_ = std::make_unique<testing_support::LocalService>(
            std::vector<std::string>{"--day", std::to_string(kToday)});
        ASSERT_TRUE(service_->Running()) << "the local web service did not start";
        service_->UseFromClient();
        std::strcpy(gPlayerName, "queen");
        gPlayerId = kPlayer;
        gPlayKind = 0;
        gServerDay = kToday;
        gOptions.flags &= ~kOptionAutoSave;  // no save file written in between
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
    }
    void TearDown() override {
        headless::OnPresent(nullptr);
        service_.reset();
        ShellScreenTest::TearDown();
    }

    // Every sixth frame a press of the right button, released two frames
    // later: it closes the table (over its first row) and every message. A frame
    // of the table is kept once it has been drawn.
    void ClickThrough() {
        seen_ = Seen();
        headless::OnPresent([this](int presented) {
            if (gRankingRows) {
                seen_.table = true;
                seen_.tableRows = gRankingRowCount;
                if (++seen_.tableFrames == 4) {
                    seen_.tableFrame = headless::LastFrame();
                    shelltest::Shot("ranking_table_" + std::to_string(shots_++));
                }
                if (seen_.tableFrames < 6) return;
            }
            if (presented % 6 == 0) {
                headless::MouseMove(480, 100);
                headless::RightDown(480, 100);
            } else if (presented % 6 == 2) {
                headless::RightUp(480, 100);
                headless::MouseMove(950, 530);  // off the table: no hover over the rows
            }
            if (presented > 4000) {
                ADD_FAILURE() << "still running after 4000 frames";
                headless::CloseWindow();
            }
        });
    }

    std::unique_ptr<testing_support::LocalService> service_;
    ::testing_support::ServiceSettingsGuard settings_;
    Seen seen_;
    int shots_ = 0;
};

// Without a row of its own (nothing stored, "P0") the player's row follows
// the rows received, ranked 101 and highlighted; a rank the table cannot
// hold gets no row.
TEST_F(RankingTest, ThePlayersOwnRowFollowsTheTableHighlighted) {
    struct Case {
        const char* name;
        int others;
        int32_t rows;   // the table's rows
        int32_t ownAt;  // the own row's index, -1 none
        int place;      // its place among the rows shown
    };
    const Case cases[] = {
        {"a full table", 100, 101, 100, 15},   // scrolled to the end: the last place
        {"five rows", 5, 6, 5, 5},
    };
    int32_t dg = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillRows(dg, c.others, 10000);
        ClickThrough();
        ASSERT_EQ(ShowWebRanking(kPlayer, dg, 0, 0), 0);
        EXPECT_TRUE(seen_.table);
        EXPECT_EQ(gRankingOwnRank, 101);
        EXPECT_EQ(seen_.tableRows, c.rows);
        const RankingRow& own = gRankingTable[c.ownAt];
        EXPECT_EQ(own.rank, 101);
        EXPECT_EQ(own.score, 0);
        EXPECT_STREQ(own.name, "queen");
        EXPECT_EQ(gRankingTable[c.ownAt - 1].rank, c.ownAt);
        EXPECT_EQ(gRankingTable[c.ownAt - 1].score, 10000 - (c.ownAt - 1));
        EXPECT_EQ(HighlightedPlaces(seen_.tableFrame), std::vector<int>{c.place});
        ++dg;
    }
}

TEST_F(RankingTest, ARankPastTheTablesEndShowsTheTableWithoutAnOwnRow) {
    FillRows(7, 150, 10000);
    ASSERT_EQ(BodyOf(SendScore(kPlayer, 7, 5, "queen")).substr(0, 1), "$");  // last of 151
    ClickThrough();
    ASSERT_EQ(ShowWebRanking(kPlayer, 7, 5, 0), 0);
    EXPECT_EQ(gRankingOwnRank, 151);
    EXPECT_TRUE(seen_.table);
    EXPECT_EQ(seen_.tableRows, 100);
    EXPECT_EQ(gRankingTable[100].rank, 0);
    EXPECT_TRUE(HighlightedPlaces(seen_.tableFrame).empty());
}

// The stored name is made safe and sent as UTF-8: a space and an '&' become
// '_', two-byte characters (one whose second byte is '\\') stay. First place
// with a score: the fanfare, and the achievements of the ranking.
TEST_F(RankingTest, TheNameIsSentSanitizedAndAFirstPlacePlaysTheFanfare) {
    const uint32_t fanfare = NamedSoundChecksum(60);
    ASSERT_NE(fanfare, 0u);
    ASSERT_NE(fanfare, NamedSoundChecksum(35));
    ASSERT_NE(fanfare, NamedSoundChecksum(56));
    std::strcpy(gPlayerName, "a b&c\x83\x5C\x82\xA0");  // "ソ", "あ"
    ClickThrough();
    ASSERT_EQ(ShowWebRanking(kPlayer, 3, 500, 0), 0);
    EXPECT_STREQ(gPlayerName, "a_b_c\x83\x5C\x82\xA0");
    EXPECT_EQ(TableOf(3), "$500,a_b_c\xE3\x82\xBD\xE3\x81\x82,P0");
    EXPECT_EQ(gRankingOwnRank, 1);
    EXPECT_TRUE(seen_.table);
    EXPECT_TRUE(AssignedSound(fanfare));
    EXPECT_TRUE(IsAchievementUnlocked(2));
    EXPECT_TRUE(IsAchievementUnlocked(3));
}

TEST_F(RankingTest, AchievementsAndFanfareFollowTheirRules) {
    const uint32_t fanfare = NamedSoundChecksum(60);
    struct Case {
        const char* name;
        uint32_t playKind;
        int32_t score;
        int32_t captionFlag;
        int others;  // above the player
        bool fanfare, registered, topThree;
    };
    const Case cases[] = {
        {"first with score 0 (the best stored)", 0, 0, 0, 0, false, true, true},
        {"fourth", 0, 50, 0, 3, false, true, false},
        {"third", 0, 50, 0, 2, false, true, true},
        {"daily play", kPlayDaily, 500, 0, 0, true, false, false},
        {"captioned", 0, 500, 1, 0, true, false, false},
    };
    int32_t dg = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
        gPlayKind = c.playKind;
        FillRows(dg, c.others, 10000);
        if (c.score == 0) {
            ASSERT_EQ(BodyOf(SendScore(kPlayer, dg, 900, "queen")).substr(0, 1), "$");
        }
        headless::ClearAudioLog();
        ClickThrough();
        ASSERT_EQ(ShowWebRanking(kPlayer, dg, c.score, c.captionFlag), 0);
        EXPECT_TRUE(seen_.table);
        EXPECT_EQ(AssignedSound(fanfare), c.fanfare);
        EXPECT_EQ(IsAchievementUnlocked(2), c.registered);
        EXPECT_EQ(IsAchievementUnlocked(3), c.topThree);
        const std::vector<int> sounds = shelltest::PlayedSounds();
        EXPECT_GE(Count(sounds, 43), 1);  // the waiting banner
        EXPECT_GE(Count(sounds, 22), 1);  // the table
        ++dg;
    }
}

// The first story dungeon is row 0 of the dungeon table: its ranking is asked for with dg 0.
TEST_F(RankingTest, TheFirstStoryDungeonHasItsRanking) {
    ClickThrough();
    ASSERT_EQ(ShowWebRanking(kPlayer, 0, 700, 0), 0);
    EXPECT_TRUE(seen_.table);
    EXPECT_EQ(gRankingOwnRank, 1);
    EXPECT_EQ(TableOf(0), "$700,queen,P0");
    EXPECT_EQ(TableOf(1), "$P0");
}

TEST_F(RankingTest, AnEmptyTableShowsNoDataAndGrantsNothing) {
    ClickThrough();
    ASSERT_EQ(ShowWebRanking(kPlayer, 20, 0, 0), 0);
    EXPECT_FALSE(seen_.table);
    EXPECT_EQ(Count(shelltest::PlayedSounds(), 5), 1);
    EXPECT_EQ(gRankingOwnRank, 101);
    EXPECT_FALSE(IsAchievementUnlocked(2));
}

// The service refuses a check made with other parameters; the game shows its
// connection message and nothing is stored.
TEST_F(RankingTest, AWrongCheckIsRefused) {
    EXPECT_EQ(BodyOf(SendScore(kPlayer, 4, 500, "queen", false)), "NG");
    gServiceSettings.check[2] += 1;
    ClickThrough();
    EXPECT_EQ(ShowWebRanking(kPlayer, 4, 500, 0), 0);
    EXPECT_FALSE(seen_.table);
    EXPECT_EQ(Count(shelltest::PlayedSounds(), 18), 1);
    EXPECT_FALSE(IsAchievementUnlocked(2));
    gServiceSettings.check[2] -= 1;
    EXPECT_EQ(TableOf(4), "$P0");
}

TEST_F(RankingTest, AServiceOutOfReachShowsTheMessageAndGoesOn) {
    service_.reset();  // stopped: nothing listens on its port any more
    const uint32_t day = gServerDay;
    ClickThrough();
    EXPECT_EQ(ShowWebRanking(kPlayer, 3, 500, 0), 0);
    EXPECT_EQ(CheckDailyDate(), 1);
    EXPECT_EQ(SubmitDailyScore(500), 0);
    EXPECT_EQ(Count(shelltest::PlayedSounds(), 18), 3);
    EXPECT_FALSE(seen_.table);
    EXPECT_EQ(gServerDay, day);
    EXPECT_FALSE(IsAchievementUnlocked(2));
}

// A reply the game cannot read as text (a name that has no Shift-JIS form)
// is a reply without a table, not a reason to quit.
TEST_F(RankingTest, AReplyThatCannotBeShownIsNoTable) {
    ASSERT_EQ(BodyOf(SendScore(200, 6, 900, "\xF0\x9F\x98\x80")).substr(0, 1), "$");  // an emoji
    ClickThrough();
    EXPECT_EQ(ShowWebRanking(kPlayer, 6, 100, 0), 0);
    EXPECT_FALSE(seen_.table);
    EXPECT_EQ(Count(shelltest::PlayedSounds(), 18), 1);
}

TEST_F(RankingTest, TheSameDayChangesNothing) {
    gDailyScore = 800;
    gDailyTop3Count = 4;
    ClickThrough();
    EXPECT_EQ(CheckDailyDate(), 0);
    EXPECT_EQ(gServerDay, uint32_t(kToday));
    EXPECT_EQ(gDailyScore, 800);
    EXPECT_EQ(gDailyTop3Count, 4);
    EXPECT_FALSE(seen_.table);
}

// A new day: yesterday's table, the placing counted (never past 65535), its
// achievements, the daily score reset and the day taken in.
TEST_F(RankingTest, ANewDayCountsYesterdaysPlacing) {
    struct Case {
        uint16_t top3, wins;
        int rank;  // yesterday's
        uint16_t top3After, winsAfter;
        bool tenTopThree, threeWins;
    };
    const Case cases[] = {
        {9, 2, 1, 10, 3, true, true},
        {65535, 65535, 1, 65535, 65535, true, true},
        {0, 0, 2, 1, 0, false, false},
        {3, 5, 3, 4, 5, false, true},
        {20, 20, 4, 20, 20, false, false},
    };
    int32_t day = 20261201;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        SCOPED_TRACE(c.top3);
        ASSERT_TRUE(SetServiceDay(day));
        FillRows(day, c.rank - 1, 10000);
        ASSERT_EQ(BodyOf(SendScore(kPlayer, day, 50, "queen")).substr(0, 1), "$");
        ASSERT_TRUE(SetServiceDay(day + 1));
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
        gServerDay = uint32_t(day);
        gDailyScore = 800;
        gDailyTop3Count = c.top3;
        gDailyWinCount = c.wins;
        gEditorFlags |= kEditorRetry;
        ClickThrough();
        EXPECT_EQ(CheckDailyDate(), 0);
        EXPECT_TRUE(seen_.table);
        EXPECT_EQ(gRankingOwnRank, c.rank);
        EXPECT_EQ(gDailyTop3Count, c.top3After);
        EXPECT_EQ(gDailyWinCount, c.winsAfter);
        EXPECT_EQ(IsAchievementUnlocked(26), c.tenTopThree);
        EXPECT_EQ(IsAchievementUnlocked(27), c.threeWins);
        EXPECT_FALSE(IsAchievementUnlocked(2));  // yesterday's table registers nothing
        EXPECT_EQ(gServerDay, uint32_t(day + 1));
        EXPECT_EQ(gDailyScore, 0);
        EXPECT_EQ(gEditorFlags & kEditorRetry, 0u);
        EXPECT_EQ(TableOf(day + 1), "$P0");  // asking for yesterday's table stores nothing
        day += 2;
    }
}

// Yesterday's table refused: no placing of an earlier table is counted.
TEST_F(RankingTest, ANewDayWithoutYesterdaysTableCountsNothing) {
    FillRows(kToday, 3, 10000);
    ASSERT_TRUE(SetServiceDay(kTomorrow));
    ClickThrough();
    // An earlier table in which the player was first.
    ASSERT_EQ(BodyOf(SendScore(kPlayer, 30, 900, "queen")).substr(0, 1), "$");
    ASSERT_EQ(ShowWebRanking(kPlayer, 30, 900, 0), 0);
    ASSERT_EQ(gRankingOwnRank, 1);
    gServiceSettings.check[0] += 1;  // every ranking request refused from here on
    gServerDay = kToday;
    gDailyTop3Count = 0;
    gDailyWinCount = 0;
    EXPECT_EQ(CheckDailyDate(), 0);
    EXPECT_EQ(gDailyTop3Count, 0);
    EXPECT_EQ(gDailyWinCount, 0);
    EXPECT_EQ(gServerDay, uint32_t(kTomorrow));
}

TEST_F(RankingTest, ADailySubmitAfterTheDayChangedSendsNothing) {
    FillRows(kToday, 2, 10000);  // yesterday's table, once the day moves on
    ASSERT_TRUE(SetServiceDay(kTomorrow));
    gDailyScore = 777;
    ClickThrough();
    EXPECT_EQ(SubmitDailyScore(777), 1);
    EXPECT_TRUE(seen_.table);  // yesterday's
    EXPECT_EQ(gDailyScore, 0);
    EXPECT_EQ(gServerDay, uint32_t(kTomorrow));
    EXPECT_EQ(TableOf(kTomorrow), "$P0");
    EXPECT_EQ(TableOf(kToday), "$10000,p0,9999,p1,P0");
}

TEST_F(RankingTest, ADailySubmitOnTheSameDaySendsTheScore) {
    gPlayKind = kPlayDaily;
    ClickThrough();
    EXPECT_EQ(SubmitDailyScore(777), 0);
    EXPECT_TRUE(seen_.table);
    EXPECT_EQ(TableOf(kToday), "$777,queen,P0");
    EXPECT_FALSE(IsAchievementUnlocked(2));  // daily play
}

// The daily dungeon's first entry since start-up asks the service for the
// day before it builds the dungeon: a new player (no day yet) plays today's.
// Out of reach, the message shows and the stored day's dungeon is built.
TEST_F(RankingTest, TheDailyDungeonsFirstEntryBuildsTheServicesDay) {
    struct Case {
        const char* name;
        bool reachable;
        uint32_t storedDay;
        uint32_t dayAfter;
        const char* dungeon;
        int failedMessages;
    };
    const Case cases[] = {
        {"a new player", true, 0, kToday, "Daily 2026-12-19", 0},
        {"back after days", true, 20261101, kToday, "Daily 2026-12-19", 0},
        {"out of reach", false, 20261101, 20261101, "Daily 2026-11-01", 1},
    };
    const auto keptAdvance = gPlayHooks.checkModeAdvance;
    testing_support::ScopeExit restore([&] { gPlayHooks.checkModeAdvance = keptAdvance; });
    static int advanced;
    gPlayHooks.checkModeAdvance = [] {
        ++advanced;
        return 1;  // stay in the selection: the build phase is not under test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reachable) service_.reset();
        advanced = 0;
        gPlayKind = kPlayDaily;
        gGameMode = kModeSelect;
        gEditorFlags &= ~kEditorRetry;
        gSelectTipShown = 0;
        gServerDay = c.storedDay;
        gDailyScore = 300;
        headless::ClearAudioLog();
        ClickThrough();
        ASSERT_EQ(InitSelectMode(0), 0);
        EXPECT_EQ(advanced, 1);
        EXPECT_EQ(gServerDay, c.dayAfter);
        EXPECT_STREQ(gDungeonName, c.dungeon);
        EXPECT_EQ(gDailyScore, c.reachable ? 0 : 300);
        EXPECT_EQ(Count(shelltest::PlayedSounds(), 18), c.failedMessages);
    }
}

}  // namespace

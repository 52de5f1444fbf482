// The web ranking and the day of the daily dungeon.
#include "online/ranking.h"

#include <cstdio>
#include <cstring>

#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/saved_state.h"
#include "engine/base/memory.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/color.h"
#include "graphics/rect.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "online/http.h"
#include "online/reply_fields.h"
#include "online/service_settings.h"
#include "shell/achievements.h"
#include "shell/ranking_name.h"
#include "shell/save_block.h"
#include "sound/sound.h"
#include "ui/game_message.h"
#include "ui/panels.h"
#include "ui/table_view.h"
#include "ui/text_colors.h"

RankingRow gRankingTable[kRankingRowCapacity];
RankingRow* gRankingRows = nullptr;
int32_t gRankingRowCount = 0;
int32_t gRankingOwnRank = kRankingUnranked;

namespace {

constexpr uint32_t kAnswerSize = 60000;  // the answer is kept up to 59,999 bytes
constexpr uint16_t kMessageOutline = 0x2C9F;
constexpr int32_t kFailedMessageDelay = 300;
constexpr int32_t kRegisteredAchievement = 2;
constexpr int32_t kTopThreeAchievement = 3;
constexpr int32_t kDailyTopThreeAchievement = 26;  // ten top-three days
constexpr int32_t kDailyWinsAchievement = 27;      // three won days

void DimScreen() { RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[3]); }

// The connection-failed message: 0, or -1 on quit.
int32_t ShowConnectionFailed() {
    PlaySe(18, 0);
    return ShowGameMessage(gScreenView, gMsgNet[0], 0, 0, kMessageOutline, kFailedMessageDelay) == -1 ? -1 : 0;
}

uint16_t Saturated(uint16_t n) { return n == 0xFFFF ? n : uint16_t(n + 1); }

// Sends the request and keeps the answer converted to Shift-JIS in text
// (kAnswerSize bytes): 1 an answer is there, 0 the service could not be asked
// or its answer cannot be read, -1 no memory.
int32_t RequestRanking(uint32_t id, int32_t dg, int32_t score, CMemBuffer& text) {
    const int32_t key = RandomNext();
    const long long check = ComputeRankingCheck(int32_t(id), score, key);
    CMemBuffer answer;
    if (answer.Alloc(kAnswerSize) == -1) return -1;
    answer.data[0] = 0;
    ResetInput();
    if (HttpConnect() == -1) {
        HttpClose();
        return 0;
    }
    const char* name = AnsiToUtf8(gPlayerName);
    if (!name) {  // a stored name that is not Shift-JIS: nothing is sent in its place
        HttpClose();
        return 0;
    }
    std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s%s?dg=%d&nan=%d&sc=%d&id=%d&nm=%s&etc=%s&chk=%lld&key=%d",
                  gServiceHost, "/mq2/rankb.php", int(dg), 0, int(score), int(id), name, "0", check, int(key));
    const int32_t kept = HttpGetRaw(answer);
    HttpClose();
    if (kept <= 0) answer.data[0] = 0;
    if (text.Alloc(kAnswerSize) == -1) return -1;
    // A reply that is not UTF-8 the game can show counts as no reply: outside
    // bytes must not end the program.
    if (Utf8ToAnsi(reinterpret_cast<const char*>(answer.data), reinterpret_cast<char*>(text.data), kAnswerSize) == -1)
        return 0;
    return 1;
}

// The table over the dimmed screen; 0, or -1 on quit.
int32_t RunRankingTable() {
    static const TableColumn kColumns[3] = {{"Rank", 60}, {"Player Name", 320}, {"Score", 150}};
    PlaySe(22, 0);
    PlaySe(44, 0);
    CTableView table;
    table.frameColour = 0x1950;
    table.light = 0x2170;
    table.dark = 0x210D;
    const int32_t first = gRankingOwnRank - 10 > 0 ? gRankingOwnRank - 10 : 0;
    gRankingRows = gRankingTable;
    const int32_t r = table.Run(CenterTableX(kColumns, 3), 60, 16, kColumns, 3, 0, gRankingRowCount, 24,
                                HandleDefaultColumnEvent, DrawRankingRow, 0, 0, first);
    gRankingRows = nullptr;
    return r == -1 ? -1 : 0;
}

}  // namespace

int64_t ComputeRankingCheck(int32_t id, int32_t score, int32_t key) {
    const int64_t* k = gServiceSettings.check;
    // Unsigned arithmetic wraps where a setting's weights are too large for
    // 64 bits instead of overflowing; within range it equals the signed sums.
    auto mul = [](int64_t a, int64_t b) { return uint64_t(a) * uint64_t(b); };
    const int64_t inner = int64_t(mul(k[4], id) + mul(k[5], score) + mul(k[6], key) + uint64_t(k[7]));
    // A divisor of 0 or -1 in the settings leaves the remainder term out
    // (0 would divide by zero; -1 always leaves 0).
    const int64_t rest = (k[8] == 0 || k[8] == -1) ? 0 : inner % k[8];
    const int64_t sum = int64_t(mul(k[0], id) + mul(k[1], score) + mul(k[2], key) + uint64_t(k[3]) + uint64_t(rest));
    return sum < 0 ? int64_t(0 - uint64_t(sum)) : sum;
}

const char* FindRankingBody(const char* text) {
    const char* body = SkipPastChar(text, '$');
    return *body ? body : nullptr;
}

int32_t ReadOwnRank(const char* text) {
    const size_t n = std::strlen(text);
    for (size_t back = 2; back <= 4 && back <= n; ++back) {
        const char* p = text + n - back;
        if (*p != 'P') continue;
        int32_t rank = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p) rank = rank * 10 + (*p - '0');
        return rank == 0 ? kRankingUnranked : rank;
    }
    return kRankingUnranked;
}

int32_t ReadRankingRows(const char* body, RankingRow* rows, int32_t capacity) {
    std::memset(rows, 0, sizeof(RankingRow) * size_t(capacity));
    int32_t count = CountFieldSeparators(body) / 2;
    if (count > capacity) count = capacity;
    const char* p = body;
    for (int32_t i = 0; i < count; ++i) {
        rows[i].rank = uint16_t(i + 1);
        p = ReadIntField(p, &rows[i].score);
        p = ReadTextField(p, rows[i].name, kRankingNameSize);
    }
    return count;
}

int32_t ParseRankingReply(const char* text, RankingRow* rows, int32_t capacity, int32_t* ownRank) {
    const char* body = FindRankingBody(text);
    if (!body) return -1;
    *ownRank = ReadOwnRank(text);
    return ReadRankingRows(body, rows, capacity);
}

int32_t ShowWebRanking(uint32_t id, int32_t dg, int32_t score, int32_t captionFlag) {
    if (EnterRankingName(0) == -1) return -1;
    SanitizeRankingName(gPlayerName);
    // A failed request leaves no rank of an earlier table behind for the
    // daily counters to read.
    gRankingOwnRank = kRankingUnranked;
    PlaySe(43, 0);
    DrawWaitingBanner(gScreenView, 100, "Waiting...");
    if (ShowFrame(1) == -1) return -1;

    CMemBuffer text;
    const int32_t got = RequestRanking(id, dg, score, text);
    if (got == -1) return -1;
    const char* reply = got == 1 ? reinterpret_cast<const char*>(text.data) : "";
    const char* body = FindRankingBody(reply);
    if (!body) return ShowConnectionFailed();
    gRankingOwnRank = ReadOwnRank(reply);

    DimScreen();
    if (captionFlag) DrawCaptionBox(gScreenView, 0, -228, gMsgNet[10], 0, 0x7FC2);
    const bool fanfare = gRankingOwnRank == 1 && score > 0;
    if (fanfare) {
        PlayNamedSe(60);
        ToggleBgmPause();
    }

    gRankingRowCount = ReadRankingRows(body, gRankingTable, kRankingRowCapacity);
    if (gRankingTable[0].score == 0 && gRankingRowCount <= 1) {
        PlaySe(5, 0);
        return ShowGameMessage(gScreenView, "NO DATA", 0, 0, kMessageOutline, 0) == -1 ? -1 : 0;
    }
    // The player's own row below the top 100. It goes at its rank's index,
    // or directly after the rows received when fewer came, so that it is
    // always the row shown next; a rank past the table's end has no row.
    if (gRankingOwnRank > 100 && !captionFlag && gRankingOwnRank <= kRankingRowCapacity &&
        gRankingRowCount < kRankingRowCapacity) {
        const int32_t at = gRankingOwnRank - 1 < gRankingRowCount ? gRankingOwnRank - 1 : gRankingRowCount;
        RankingRow& own = gRankingTable[at];
        own.rank = uint16_t(gRankingOwnRank);
        own.score = score;
        std::snprintf(own.name, sizeof own.name, "%s", gPlayerName);
        ++gRankingRowCount;
    }

    if (RunRankingTable() == -1) return -1;
    if (fanfare) {
        StopAllSe();
        ToggleBgmPause();
    }
    if (!(gPlayKind & kPlayDaily) && !captionFlag) {
        if (UnlockAchievement(kRegisteredAchievement) == -1) return -1;
        if (gRankingOwnRank <= 3 && UnlockAchievement(kTopThreeAchievement) == -1) return -1;
    }
    return AutoSave(1) == -1 ? -1 : 0;
}

int32_t DrawRankingRow(CTableView* table, int32_t row, int32_t event) {
    switch (event) {
        case kTableActivate:
            PlaySe(2, 0);
            return 0;
        case kTableRightHeld:
            PlaySe(5, 0);
            return 1;
        case kTableDraw:
            break;
        default:
            return 0;
    }
    if (!gRankingRows || row < 0 || row >= kRankingRowCapacity) return 0;
    const RankingRow& r = gRankingRows[row];
    int32_t x, y;
    table->GetRowOrigin(row, &x, &y);
    const bool own = r.rank == gRankingOwnRank;
    if (own) DrawBevelCell(gScreenView, x + 1, y + 1, table->GetInnerWidth() - 2, table->rowHeight - 2, 0x7BE2, 0x6761, 0, 1);
    DrawNumber(gScreenView, table->GetColumnX(0, 1), y + 5, r.rank, 0, 1, 0, 0, 1.0f);
    DrawNumber(gScreenView, table->GetColumnX(2, 1), y + 5, r.score, 0, 1, 0, 0, 1.0f);
    DrawTextInColor(gScreenView, table->GetColumnX(1, 0) + 4, y + 4, r.name, own ? 0 : -1, 0, 16, 0, 0);
    return 0;
}

int32_t CheckDailyDate() {
    if (FetchServerDay(&gServerDayTime) == -1) return ShowConnectionFailed() == -1 ? -1 : 1;
    if (uint32_t(gServerDayTime.day) == gServerDay) return 0;
    // The day of the fetch: the ranking shown below may reuse the record.
    const uint32_t newDay = uint32_t(gServerDayTime.day);

    PlaySe(44, 0);
    DimScreen();
    if (ShowGameMessage(gScreenView, gMsgNet[8], 0, 0, kMessageOutline, 0) == -1) return -1;
    if (ShowWebRanking(gPlayerId, kYesterdaysRanking, 1, 1) == -1) return -1;

    const int32_t rank = gRankingOwnRank;
    if (rank >= 1 && rank <= 3) {
        gDailyTop3Count = Saturated(gDailyTop3Count);
        if (rank == 1) gDailyWinCount = Saturated(gDailyWinCount);
        PlaySe(10, 0);
        PlaySe(44, 0);
        std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgNet[9], int(rank));
        if (ShowGameMessage(gScreenView, gTextBuffer, 0, 0, kMessageOutline, 0) == -1) return -1;
        if (gDailyTop3Count >= 10 && UnlockAchievement(kDailyTopThreeAchievement) == -1) return -1;
        if (gDailyWinCount >= 3 && UnlockAchievement(kDailyWinsAchievement) == -1) return -1;
    }

    gEditorFlags &= ~uint32_t(kEditorRetry);
    gDailyScore = 0;
    gServerDay = newDay;
    return AutoSave(1) == -1 ? -1 : 0;
}

int32_t SubmitDailyScore(int32_t score) {
    const uint32_t before = gServerDay;
    const int32_t r = CheckDailyDate();
    if (r == -1) return -1;
    if (r == 1) return 0;
    if (gServerDay != before) return 1;
    return ShowWebRanking(gPlayerId, int32_t(gServerDay), score, 0) == -1 ? -1 : 0;
}

void InstallRankingHooks() {
    gPlayHooks.checkDailyDate = CheckDailyDate;
    gPlayHooks.showWebRanking = ShowWebRanking;
    gPlayHooks.submitDailyScore = SubmitDailyScore;
}

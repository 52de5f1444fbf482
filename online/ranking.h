// The web ranking and the day of the daily dungeon: the ranking request with
// its check value, the reply and its table, and the daily date's change.
#pragma once

#include <cstdint>

class CTableView;

enum : int32_t {
    kRankingRowCapacity = 108,  // rows the table holds; a reply's further rows are ignored
    kRankingNameSize = 74,      // 73 bytes and the NUL
    kRankingUnranked = 101,     // the own rank when the reply gives none or 0
    kYesterdaysRanking = 20160101,  // the dungeon number that asks for yesterday's daily table
};

struct RankingRow {
    uint16_t rank;  // 1-based position
    char name[kRankingNameSize];  // Shift-JIS, NUL-terminated
    int32_t score;
};

// The table the last reply filled; gRankingRows points at it while it is shown.
extern RankingRow gRankingTable[kRankingRowCapacity];
extern RankingRow* gRankingRows;
// The rows the table shows (the reply's, plus the player's own row).
extern int32_t gRankingRowCount;
// The player's rank from the last reply, kRankingUnranked when it gave none.
extern int32_t gRankingOwnRank;

// The check value the service expects with a ranking request, from the nine
// parameters of gServiceSettings.check; never negative.
int64_t ComputeRankingCheck(int32_t id, int32_t score, int32_t key);

// The reply as a text (the whole answer, already in Shift-JIS). The body
// begins behind its first '$'; nullptr when there is none or nothing after it.
const char* FindRankingBody(const char* text);
// The rank behind the 'P' among the text's last four characters (second-last
// first), kRankingUnranked when none is there or it reads 0.
int32_t ReadOwnRank(const char* text);
// Zeroes rows[0 .. capacity) and fills them from the body's score-and-name
// pairs, row i ranked i + 1; the number of rows read (at most capacity).
int32_t ReadRankingRows(const char* body, RankingRow* rows, int32_t capacity);
// All three: the rows read, or -1 when the text holds no ranking body.
int32_t ParseRankingReply(const char* text, RankingRow* rows, int32_t capacity, int32_t* ownRank);

// Sends a score to the ranking dg (a story dungeon's number, a day yyyymmdd
// or kYesterdaysRanking) and shows the table the service answers with; with
// captionFlag it is captioned as yesterday's daily ranking. 0 done (also
// after a message), -1 the program must quit.
int32_t ShowWebRanking(uint32_t id, int32_t dg, int32_t score, int32_t captionFlag);
// The table's row callback: a second-button choice closes the table (1).
int32_t DrawRankingRow(CTableView* table, int32_t row, int32_t event);
// Asks the service for the day: 0 the same day, or a new day taken in
// (yesterday's ranking shown, the counters advanced, the daily score reset);
// 1 the day cannot be fetched (the message was shown); -1 quit.
int32_t CheckDailyDate();
// Sends the day's best score: 0 sent (or the day cannot be fetched), 1 the day
// has changed and nothing was sent, -1 quit.
int32_t SubmitDailyScore(int32_t score);

// Fills the daily and ranking hooks of dungeon play.
void InstallRankingHooks();

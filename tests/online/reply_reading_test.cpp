// Reading the service's replies: the comma-separated fields, the ranking
// body behind its '$', the own rank at its end, the table's bound, and the
// check value the service expects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/ranking.h"
#include "online/reply_fields.h"
#include "online/service_settings.h"
#include "tests/support/scope_exit.h"

namespace {

// Shift-JIS "あ" and "ソ" (its second byte is '\\'), and a first byte with a ',' as second byte.
constexpr char kA[] = "\x82\xA0";
constexpr char kSo[] = "\x83\x5C";

TEST(ReplyFields, SkipPastCharStepsOverTwoByteCharacters) {
    struct Case {
        std::string text;
        char c;
        int offset;  // where the result points
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\n$12,a,", '$', 20},
        {"abc", '$', 3},                      // none: the terminating NUL
        {std::string("\x81") + "$x$y", '$', 4},  // the first '$' is a second byte
        {std::string(kSo) + "\\a", '\\', 3},
        {"x\x82", '$', 2},                    // a first byte before the NUL ends the walk
        {"", '$', 0},
    };
    for (const Case& c : cases) {
        const char* p = SkipPastChar(c.text.c_str(), c.c);
        EXPECT_EQ(p - c.text.c_str(), c.offset) << c.text;
    }
}

TEST(ReplyFields, CountFieldSeparatorsCountsOnlyRealCommas) {
    struct Case {
        std::string text;
        int count;
    };
    const Case cases[] = {
        {"1200,alice,900,bob,P2", 4},
        {"", 0},
        {std::string("\x81,") + ",", 1},  // ',' as a second byte does not count
        {std::string(kA) + "," + kA + ",", 2},
        {",,\x82", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(CountFieldSeparators(c.text.c_str()), c.count) << c.text;
}

TEST(ReplyFields, ReadIntFieldReadsUpToTheNextComma) {
    struct Case {
        const char* text;
        int32_t value;
        int rest;  // offset of the result
    };
    const Case cases[] = {
        {"1200,alice", 1200, 5}, {"-15,x", -15, 4}, {"+7,", 7, 3},      {"12ab,x", 12, 5},
        {"abc", 0, 3},           {"", 0, 0},        {"99999999999,", 0x7FFFFFFF, 12},
        {"-99999999999,", int32_t(-0x7FFFFFFF - 1), 13},
    };
    for (const Case& c : cases) {
        int32_t v = 1;
        const char* p = ReadIntField(c.text, &v);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(p - c.text, c.rest) << c.text;
    }
}

TEST(ReplyFields, ReadTextFieldCopiesWithinTheDestination) {
    char dst[6];
    const char* text = "alice,bob";
    const char* p = ReadTextField(text, dst, sizeof dst);
    EXPECT_STREQ(dst, "alice");
    EXPECT_EQ(p, text + 6);
    p = ReadTextField(p, dst, sizeof dst);
    EXPECT_STREQ(dst, "bob");
    EXPECT_EQ(*p, 0);  // no ',' behind: the end, the text unchanged
    EXPECT_STREQ(text, "alice,bob");

    std::memset(dst, 'x', sizeof dst);
    p = ReadTextField("abcdefgh,z", dst, sizeof dst);
    EXPECT_STREQ(dst, "abcde");  // size - 1 bytes and the NUL
    EXPECT_STREQ(p, "z");

    const std::string sjis = std::string("\x81,") + "x,y";  // the first ',' is a second byte
    p = ReadTextField(sjis.c_str(), dst, sizeof dst);
    EXPECT_EQ(std::string(dst), std::string("\x81,x"));
    EXPECT_STREQ(p, "y");
}

struct ReplyCase {
    const char* name;
    std::string text;
    int32_t rows;  // -1: no ranking body
    int32_t ownRank;
    std::vector<std::pair<int32_t, std::string>> expect;  // score, name of the first rows
};

TEST(RankingReply, ParsesTheTablesAsTheServiceSendsThem) {
    const std::string headers = "HTTP/1.1 200 OK\r\nContent-Length: 21\r\nContent-Type: text/plain\r\n\r\n";
    const ReplyCase cases[] = {
        {"two rows", headers + "$1200,alice,900,bob,P2", 2, 2, {{1200, "alice"}, {900, "bob"}}},
        {"own rank 0", "$1200,alice,P0", 1, 101, {{1200, "alice"}}},
        {"no P at the end", "$1200,alice,900,bob,", 2, 101, {{1200, "alice"}, {900, "bob"}}},
        {"P too far from the end", "$1200,alice,P12345", 1, 101, {{1200, "alice"}}},
        {"three-digit rank", "$5,a,P101", 1, 101, {{5, "a"}}},
        {"two-digit rank", "$5,a,P17", 1, 17, {{5, "a"}}},
        {"empty table", "$P0", 0, 101, {}},
        {"an odd comma", "$5,a,6,P1", 1, 1, {{5, "a"}}},
        {"two-byte names", std::string("$30,") + kA + kSo + ",20," + kSo + ",P1", 2, 1,
         {{30, std::string(kA) + kSo}, {20, kSo}}},
        {"refused", "NG", -1, 0, {}},
        {"nothing after the $", "HTTP/1.1 200 OK\r\n\r\n$", -1, 0, {}},
        {"$ only as a second byte", "\x81$12,a,P1", -1, 0, {}},
        {"empty", "", -1, 0, {}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        RankingRow rows[kRankingRowCapacity];
        std::memset(rows, 0x5A, sizeof rows);
        int32_t own = 0;
        const int32_t n = ParseRankingReply(c.text.c_str(), rows, kRankingRowCapacity, &own);
        ASSERT_EQ(n, c.rows);
        if (n < 0) {
            EXPECT_EQ(own, 0);  // left alone
            continue;
        }
        EXPECT_EQ(own, c.ownRank);
        for (size_t i = 0; i < c.expect.size(); ++i) {
            EXPECT_EQ(rows[i].rank, i + 1);
            EXPECT_EQ(rows[i].score, c.expect[i].first);
            EXPECT_EQ(std::string(rows[i].name), c.expect[i].second);
        }
        for (int32_t i = n; i < kRankingRowCapacity; ++i) {  // the rest zeroed
            EXPECT_EQ(rows[i].rank, 0);
            EXPECT_EQ(rows[i].score, 0);
            EXPECT_EQ(rows[i].name[0], 0);
        }
    }
}

TEST(RankingReply, ATableOfMoreThan108RowsKeeps108AndWritesNothingPastThem) {
    std::string text = "$";
    for (int i = 0; i < 130; ++i) text += std::to_string(10000 - i) + ",p" + std::to_string(i) + ",";
    text += "P120";
    RankingRow rows[kRankingRowCapacity + 1];
    std::memset(&rows[kRankingRowCapacity], 0x5A, sizeof rows[0]);
    int32_t own = 0;
    EXPECT_EQ(ParseRankingReply(text.c_str(), rows, kRankingRowCapacity, &own), kRankingRowCapacity);
    EXPECT_EQ(own, 120);
    EXPECT_EQ(rows[107].rank, 108);
    EXPECT_EQ(rows[107].score, 10000 - 107);
    EXPECT_STREQ(rows[107].name, "p107");
    const auto* guard = reinterpret_cast<const uint8_t*>(&rows[kRankingRowCapacity]);
    for (size_t b = 0; b < sizeof rows[0]; ++b) ASSERT_EQ(guard[b], 0x5A) << b;
}

TEST(RankingReply, ALongNameIsCutAt73Bytes) {
    const std::string name(100, 'n');
    const std::string text = "$7," + name + ",P1";
    RankingRow rows[kRankingRowCapacity];
    int32_t own = 0;
    ASSERT_EQ(ParseRankingReply(text.c_str(), rows, kRankingRowCapacity, &own), 1);
    EXPECT_EQ(std::string(rows[0].name), std::string(73, 'n'));
    EXPECT_EQ(own, 1);
}

// The service's formula with its default parameters, evaluated here by hand.
TEST(RankingCheck, MatchesTheFormulaAndIsNeverNegative) {
    const ServiceSettings kept = gServiceSettings;
    testing_support::ScopeExit restore([&] { gServiceSettings = kept; });
    std::memcpy(gServiceSettings.check, kDefaultRankingCheck, sizeof gServiceSettings.check);
    struct Case {
        int32_t id, score, key;
        int64_t chk;
    };
    // 7919*id + 31*sc + 104729*key + 1234567 + ((13*id + 17*sc + 19*key + 4242) % 9973)
    const Case cases[] = {
        {1, 0, 0, 7919 + 1234567 + (13 + 4242) % 9973},
        {65535, 90000, 32767, 7919LL * 65535 + 31LL * 90000 + 104729LL * 32767 + 1234567 +
                                  (13LL * 65535 + 17LL * 90000 + 19LL * 32767 + 4242) % 9973},
        // A negative score: C's remainder keeps the sign, the whole is negated.
        {1, -1000000, 0, -(7919 - 31000000LL + 1234567 + (13 - 17000000LL + 4242) % 9973)},
    };
    for (const Case& c : cases) EXPECT_EQ(ComputeRankingCheck(c.id, c.score, c.key), c.chk) << c.id;
    EXPECT_EQ((13 - 17000000LL + 4242) % 9973 < 0, true);  // the case above takes the negative remainder

    // Other parameters from the settings are used as they are; a divisor of 0 leaves out the remainder.
    const int64_t other[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    std::memcpy(gServiceSettings.check, other, sizeof other);
    EXPECT_EQ(ComputeRankingCheck(10, 20, 30), 10 + 40 + 90 + 4);
}

}  // namespace

// Reading the service's answers from canned bytes: the chunk rule of the
// answer buffer, the head and body of a body answer, the day answer and the
// request targets that may be sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory.h"
#include "online/http_answer.h"

namespace {

// Hands out the given chunks one per receive, then the end of the stream.
struct CannedAnswer {
    std::vector<std::string> chunks;
    size_t next = 0;
    int32_t calls = 0;
    static int32_t Receive(void* user, uint8_t* buffer, int32_t capacity) {
        CannedAnswer* self = static_cast<CannedAnswer*>(user);
        ++self->calls;
        if (self->next >= self->chunks.size()) return 0;
        const std::string& c = self->chunks[self->next++];
        EXPECT_LE(int32_t(c.size()), capacity);
        std::memcpy(buffer, c.data(), c.size());
        return int32_t(c.size());
    }
};

std::string Head(const std::string& length, const std::string& type = "text/plain") {
    return "HTTP/1.1 200 OK\r\nServer: test\r\nContent-Length: " + length + "\r\nContent-Type: " + type + "\r\n\r\n";
}

std::string Kept(const CMemBuffer& b, int32_t n) { return std::string(reinterpret_cast<const char*>(b.data), size_t(n)); }

struct RawCase {
    const char* name;
    uint32_t size;
    std::vector<std::string> chunks;
    std::string kept;
};

TEST(RawAnswer, KeepsWholeChunksThatFitAndEndsAtTheFirstThatDoesNot) {
    const std::vector<RawCase> cases = {
        {"one chunk", 16, {"0123456789"}, "0123456789"},
        {"exactly size - 1", 16, {"0123456789", "abcde"}, "0123456789abcde"},
        {"one byte over drops the chunk", 16, {"0123456789", "abcdef"}, "0123456789"},
        {"a small chunk after a dropped one is dropped too", 16, {"0123456789", "abcdef", "x"}, "0123456789"},
        {"a first chunk too big keeps nothing", 8, {"0123456789"}, ""},
        {"bytes after a NUL are kept", 16, {std::string("ab\0cd", 5)}, std::string("ab\0cd", 5)},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        CannedAnswer source{c.chunks};
        CMemBuffer answer;
        ASSERT_EQ(answer.Alloc(c.size), 0);
        std::memset(answer.data, 'Z', c.size);
        const int32_t n = ReadRawAnswer(answer, CannedAnswer::Receive, &source);
        EXPECT_EQ(n, int32_t(c.kept.size()));
        EXPECT_EQ(Kept(answer, n), c.kept);
        EXPECT_EQ(answer.data[n], 0) << "the kept bytes are NUL-terminated";
    }
}

TEST(RawAnswer, NoAnswerGivesZero) {
    CannedAnswer source;
    CMemBuffer answer;
    ASSERT_EQ(answer.Alloc(64), 0);
    EXPECT_EQ(ReadRawAnswer(answer, CannedAnswer::Receive, &source), 0);
    EXPECT_EQ(answer.data[0], 0);
}

struct BodyCase {
    const char* name;
    std::vector<std::string> chunks;
    int32_t result;    // the length returned, 0 failure
    std::string body;  // the body kept when it succeeds
};

TEST(BodyAnswer, StatusLineHeadersAndBodyStart) {
    const std::vector<BodyCase> cases = {
        {"plain body", {Head("5") + "hello"}, 5, "hello"},
        {"body in later chunks", {Head("11") + "hel", "lo ", "world"}, 11, "hello world"},
        {"the body is read to the end, not to Content-Length", {Head("2") + "hello"}, 5, "hello"},
        {"an HTTP/1.0 status line is refused",
         {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\nContent-Type: text/plain\r\n\r\nhello"}, 0, ""},
        {"another status code is refused",
         {"HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nContent-Type: text/plain\r\n\r\nhello"}, 0, ""},
        {"a status line shorter than 15 bytes", {"HTTP/1.1 200"}, 0, ""},
        {"no Content-Length", {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nhello"}, 0, ""},
        {"Content-Type only before Content-Length",
         {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello"}, 0, ""},
        {"a header after Content-Type: the body starts with that line less two characters",
         {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: text/plain\r\nX-Extra: 1\r\n\r\nhello"}, 17,
         "Extra: 1\r\n\r\nhello"},
        {"headers cut before the empty line", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: text/plain\r\n"},
         0, ""},
        {"an empty body", {Head("0")}, 0, ""},
        {"a length that leaves no room for 256 more", {Head("4294967295") + "x"}, 0, ""},
        {"no answer", {}, 0, ""},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CannedAnswer source{c.chunks};
        CMemBuffer answer;
        const int32_t n = ReadBodyAnswer(answer, 0, CannedAnswer::Receive, &source);
        EXPECT_EQ(n, c.result);
        if (n > 0) {
            EXPECT_EQ(Kept(answer, n), c.body);
            EXPECT_EQ(answer.data[n], 0);
        }
    }
}

TEST(BodyAnswer, BufferIsContentLengthPlus256AndALongerBodyIsCutAtTheChunkThatOverflows) {
    const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    {
        // Length 0: 256 bytes, 255 for the body. 100 + 100 fit, the third chunk does not.
        CannedAnswer source{{Head("0") + a, b, c, std::string(10, 'd')}};
        CMemBuffer answer;
        EXPECT_EQ(ReadBodyAnswer(answer, 0, CannedAnswer::Receive, &source), 200);
        EXPECT_EQ(answer.size, 256u);
        EXPECT_EQ(Kept(answer, 200), a + b);
        EXPECT_EQ(source.calls, 3) << "the reception ends at the chunk that does not fit";
    }
    {
        // 255 bytes exactly fill it.
        CannedAnswer source{{Head("0") + a, b, std::string(55, 'e')}};
        CMemBuffer answer;
        EXPECT_EQ(ReadBodyAnswer(answer, 0, CannedAnswer::Receive, &source), 255);
    }
    {
        // A first chunk whose body part alone does not fit keeps nothing of it.
        CannedAnswer source{{Head("0") + std::string(300, 'x')}};
        CMemBuffer answer;
        EXPECT_EQ(ReadBodyAnswer(answer, 0, CannedAnswer::Receive, &source), 0);
    }
}

TEST(BodyAnswer, ConvertsUtf8ToShiftJisInPlaceAndReturnsTheUtf8Length) {
    const std::string utf8 = "dl,\xe8\xbf\xb7\xe5\xae\xae.dg,";  // "迷宮"
    CannedAnswer source{{Head(std::to_string(utf8.size())) + utf8}};
    CMemBuffer answer;
    EXPECT_EQ(ReadBodyAnswer(answer, 1, CannedAnswer::Receive, &source), int32_t(utf8.size()));
    EXPECT_STREQ(reinterpret_cast<const char*>(answer.data), "dl,\x96\xc0\x8b\x7b.dg,");

    CannedAnswer bad{{Head("3") + "a\xff" "b"}};
    EXPECT_EQ(ReadBodyAnswer(answer, 1, CannedAnswer::Receive, &bad), 0) << "a body that is not UTF-8";
}

TEST(ParseBodyHead, FindsTheLengthAndTheBodyStart) {
    const std::string answer = Head("1234") + "body";
    HttpBodyHead head;
    ASSERT_EQ(ParseBodyHead(reinterpret_cast<const uint8_t*>(answer.data()), uint32_t(answer.size()), &head), 0);
    EXPECT_EQ(head.contentLength, 1234u);
    EXPECT_EQ(answer.substr(head.bodyStart), "body");
}

struct DayCase {
    const char* name;
    std::string answer;
    int32_t result;
    int32_t day, time;
};

TEST(ServerDay, DayThenTimeAnywhereInTheAnswer) {
    const std::vector<DayCase> cases = {
        {"the service's body", "#DAY=20261219#TIME=123456", 0, 20261219, 123456},
        {"behind the headers", Head("25") + "#DAY=20270101#TIME=000005", 0, 20270101, 5},
        {"text between the fields", "x#DAY=20261219, then #TIME=7 z", 0, 20261219, 7},
        {"no #TIME= after #DAY=", "#DAY=20261219", -1, 0, 0},
        {"#TIME= only before #DAY=", "#TIME=1#DAY=20261219", -1, 0, 0},
        {"no #DAY=", "#TIME=1", -1, 0, 0},
        {"no digits behind #DAY=", "#DAY=#TIME=5", -1, 0, 0},
        {"no digits behind #TIME=", "#DAY=20261219#TIME=", -1, 0, 0},
        {"an empty answer", "", -1, 0, 0},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServerDayTime out = {-9, -9};
        EXPECT_EQ(ParseServerDay(reinterpret_cast<const uint8_t*>(c.answer.data()), uint32_t(c.answer.size()), &out),
                  c.result);
        if (c.result == 0) {
            EXPECT_EQ(out.day, c.day);
            EXPECT_EQ(out.time, c.time);
        } else {
            EXPECT_EQ(out.day, -9) << "a failed answer leaves the day as it was";
        }
    }
}

TEST(RequestTarget, NoByteThatWouldSplitTheRequestLine) {
    struct Case {
        const char* target;
        bool sendable;
    };
    const Case cases[] = {
        {"127.0.0.1:8470/day.php", true},
        {"127.0.0.1/mq2/dlcnt.php?f=\x96\xc0\x8b\x7b.dg", true},
        {"", false},
        {"host/a b", false},
        {"host/a\r\nX-Injected: 1", false},
        {"host/a\nb", false},
        {"host/a\tb", false},
        {"host/a\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RequestTargetSendable(c.target), c.sendable) << c.target;
}

}  // namespace

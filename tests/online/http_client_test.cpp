// The HTTP client against the local web service and against a bare socket:
// body, raw and day requests, a port nobody listens on, a long answer cut at
// the chunk rule, requests that are refused before sending, and the drain of
// what the server still sends when the connection is closed.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "online/http.h"
#include "online/service_settings.h"
#include "tests/online/service_fixture.h"

namespace {

using testing_support::GetBody;
using testing_support::LocalService;
using testing_support::ServiceSettingsGuard;
using testing_support::ServiceTest;

class HttpClientTest : public ServiceTest {
protected:
    std::vector<std::string> Options() const override { return {"--day", "20261219"}; }

    // Uploads bytes as the given file name: true when the service answered OK.
    bool Upload(const char* name, const std::string& bytes) {
        snprintf(gTextBuffer, sizeof gTextBuffer, "%s/mq2/upload.php", gServiceHost);
        CMemBuffer answer;
        EXPECT_EQ(answer.Alloc(1024), 0);
        int32_t n = 0;
        if (HttpConnect() == 0)
            n = HttpPostFile("upfile", name, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                             answer);
        HttpClose();
        if (n <= 0) return false;
        const std::string text(reinterpret_cast<const char*>(answer.data), size_t(n));
        return text.size() >= 2 && text.compare(text.size() - 2, 2, "OK") == 0;
    }
};

TEST_F(HttpClientTest, BodyRequestGivesTheBodyOnly) {
    std::string body;
    ASSERT_TRUE(GetBody("/day.php", &body));
    EXPECT_EQ(body.rfind("#DAY=20261219#TIME=", 0), 0u) << body;
}

TEST_F(HttpClientTest, RawRequestKeepsStatusLineAndHeaders) {
    snprintf(gTextBuffer, sizeof gTextBuffer, "%s/day.php", gServiceHost);
    CMemBuffer answer;
    ASSERT_EQ(answer.Alloc(1024), 0);
    ASSERT_EQ(HttpConnect(), 0);
    const int32_t n = HttpGetRaw(answer);
    HttpClose();
    ASSERT_GT(n, 0);
    const std::string text(reinterpret_cast<const char*>(answer.data));
    EXPECT_EQ(int32_t(text.size()), n);
    EXPECT_EQ(text.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    const size_t length = text.find("Content-Length: ");
    const size_t type = text.find("Content-Type: ");
    ASSERT_NE(length, std::string::npos);
    ASSERT_NE(type, std::string::npos);
    EXPECT_LT(length, type);
    EXPECT_NE(text.find("\r\n\r\n#DAY=20261219#TIME="), std::string::npos) << "Content-Type is the last header";
}

TEST_F(HttpClientTest, DayQueryFollowsTheServiceDay) {
    ServerDayTime day = {};
    ASSERT_EQ(FetchServerDay(&day), 0);
    EXPECT_EQ(day.day, 20261219);
    ASSERT_TRUE(SetServiceDay(20270101));
    ASSERT_EQ(FetchServerDay(&day), 0);
    EXPECT_EQ(day.day, 20270101);
    EXPECT_GE(day.time, 0);
    EXPECT_LT(day.time, 240000);
}

TEST_F(HttpClientTest, MissingFileIsAFailedBodyRequest) {
    std::string body;
    EXPECT_FALSE(GetBody("/mq2/dg/none.dg", &body));
}

TEST_F(HttpClientTest, LongAnswerIsCutAtTheChunkRule) {
    std::string file(200000, '\0');
    for (size_t i = 0; i < file.size(); ++i) file[i] = char(i * 131 % 251);
    ASSERT_TRUE(Upload("long.dg", file));

    std::string body;
    ASSERT_TRUE(GetBody("/mq2/dg/long.dg", &body));
    EXPECT_EQ(body, file) << "the whole body when it fits Content-Length + 256";

    snprintf(gTextBuffer, sizeof gTextBuffer, "%s/mq2/dg/long.dg", gServiceHost);
    CMemBuffer answer;
    ASSERT_EQ(answer.Alloc(50000), 0);
    ASSERT_EQ(HttpConnect(), 0);
    const int32_t n = HttpGetRaw(answer);
    HttpClose();
    ASSERT_GT(n, 0);
    EXPECT_LE(n, 49999);
    EXPECT_EQ(answer.data[n], 0);
    const std::string kept(reinterpret_cast<const char*>(answer.data), size_t(n));
    const size_t bodyStart = kept.find("\r\n\r\n") + 4;
    ASSERT_EQ(kept.rfind("HTTP/1.1 200 OK", 0), 0u);
    EXPECT_EQ(kept.substr(bodyStart), file.substr(0, size_t(n) - bodyStart)) << "whole chunks, in order";
}

TEST_F(HttpClientTest, TargetsThatWouldSplitTheRequestLineAreNotSent) {
    const char* const paths[] = {"/day.php HTTP/1.0\r\n\r\nGET /x", "/day.php\n", "/day php"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        snprintf(gTextBuffer, sizeof gTextBuffer, "%s%s", gServiceHost, path);
        CMemBuffer answer;
        ASSERT_EQ(answer.Alloc(1024), 0);
        ASSERT_EQ(HttpConnect(), 0);
        EXPECT_EQ(HttpGetRaw(answer), 0);
        HttpClose();
        ASSERT_EQ(HttpConnect(), 0);
        EXPECT_EQ(HttpGetBody(answer, 0), 0);
        HttpClose();
    }
}

TEST_F(HttpClientTest, ATargetWhoseUtf8FormDoesNotFitIsNotSent) {
    // 100 two-byte characters: 200 bytes here, 300 in UTF-8 (over 259).
    std::string path = "/mq2/dg/";
    for (int i = 0; i < 100; ++i) path += "\x96\xc0";
    std::string body;
    EXPECT_FALSE(GetBody(path, &body));
}

TEST(HttpClient, ClosedPortFailsToConnect) {
    ServiceSettingsGuard guard;
    int port;
    {
        LocalService service;
        ASSERT_TRUE(service.Running());
        port = service.Port();
    }  // stopped: nobody listens on the port now
    char text[64];
    snprintf(text, sizeof text, "port=%d\n", port);
    ParseServiceSettings(text);
    EXPECT_NE(ResolveServiceHost(), 0u);
    EXPECT_EQ(HttpConnect(), -1);
    EXPECT_EQ(gNetConnection.socket, 0) << "a failed connect leaves no socket";
    ServerDayTime day = {};
    EXPECT_EQ(FetchServerDay(&day), -1);
}

TEST(HttpClient, AddressZeroIsNotConnected) {
    ServiceSettingsGuard guard;
    EXPECT_EQ(NetConnect(0), -1);
    EXPECT_EQ(gNetConnection.socket, 0);
}

// A bare server on a free port that answers one request with a long answer,
// then reports whether every byte of it went out without an error.
class BareServer {
public:
    BareServer(size_t answerBytes) : answerBytes_(answerBytes) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 1);
        socklen_t len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~BareServer() {
        if (thread_.joinable()) thread_.join();
        close(listener_);
    }
    int Port() const { return port_; }
    // Waits for the server's end: whether the whole answer was sent.
    bool SentAll() {
        thread_.join();
        return sentAll_;
    }

private:
    void Serve() {
        int c = accept(listener_, nullptr, nullptr);
        if (c < 0) return;
        char request[4096];
        (void)recv(c, request, sizeof request, 0);
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nContent-Type: text/plain\r\n\r\n";
        answer += std::string(answerBytes_, 'x');
        size_t sent = 0;
        while (sent < answer.size()) {
            ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        shutdown(c, SHUT_WR);
        // The client's orderly close: its end of the stream, not a reset.
        char rest[64];
        ssize_t r = recv(c, rest, sizeof rest, 0);
        sentAll_ = sent == answer.size() && r == 0;
        close(c);
    }

    size_t answerBytes_;
    int listener_ = -1;
    int port_ = 0;
    bool sentAll_ = false;
    std::thread thread_;
};

TEST(HttpClient, CloseReadsAndDropsWhatTheServerStillSends) {
    ServiceSettingsGuard guard;
    BareServer server(4 * 1024 * 1024);  // far more than the socket buffers hold
    char text[64];
    snprintf(text, sizeof text, "port=%d\n", server.Port());
    ParseServiceSettings(text);
    snprintf(gTextBuffer, sizeof gTextBuffer, "%s/big", gServiceHost);
    CMemBuffer answer;
    ASSERT_EQ(answer.Alloc(300), 0);
    ASSERT_EQ(HttpConnect(), 0);
    EXPECT_EQ(HttpGetBody(answer, 0), 0) << "the body does not fit 256 bytes and its first chunk is dropped";
    HttpClose();
    EXPECT_EQ(gNetConnection.socket, 0);
    EXPECT_TRUE(server.SentAll()) << "the close drained the answer before closing";
}

}  // namespace

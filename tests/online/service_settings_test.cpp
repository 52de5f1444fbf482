// The settings file "online.txt": defaults, each key, bad values, the file
// beside the program, and the service host text built from them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "online/http.h"
#include "online/service_settings.h"
#include "tests/online/service_fixture.h"
#include "tests/support/program_folder.h"
#include "tests/support/scope_exit.h"

namespace {

using testing_support::ServiceSettingsGuard;

// Compares all nine check parameters with the built-in ones; the streamed index tells which one
// differs.
void ExpectDefaultCheck() {
    for (int i = 0; i < 9; ++i) EXPECT_EQ(gServiceSettings.check[i], kDefaultRankingCheck[i]) << i;
}

// An empty text still sets every field and rebuilds gServiceHost, so the result does not depend on
// what an earlier test left in these globals. The guard must come before the parse, since it
// copies the settings at its construction and puts them back when the test ends.
TEST(ServiceSettings, DefaultsPointAtTheLocalService) {
    ServiceSettingsGuard guard;
    ParseServiceSettings("");
    EXPECT_STREQ(gServiceSettings.host, "127.0.0.1");
    EXPECT_EQ(gServiceSettings.port, 8470);
    EXPECT_STREQ(gServiceSettings.path, "");
    ExpectDefaultCheck();
    EXPECT_STREQ(gServiceHost, "127.0.0.1:8470");
}

struct KeyCase {
    const char* text;
    const char* host;
    uint16_t port;
    const char* path;
    const char* serviceHost;
};

TEST(ServiceSettings, EachKeyAndTheServiceHost) {
    // The rows also cover the line syntax: a last line without a newline, CRLF ends, blanks around
    // key and value, a # comment, an unknown key, and a repeated key, where the later 9001 wins
    // over 9000.
    const KeyCase cases[] = {
        {"host=games.example.org\n", "games.example.org", 8470, "", "games.example.org:8470"},
        {"port=80\n", "127.0.0.1", 80, "", "127.0.0.1"},
        {"port=65535", "127.0.0.1", 65535, "", "127.0.0.1:65535"},
        {"path=/morvane\n", "127.0.0.1", 8470, "/morvane", "127.0.0.1:8470/morvane"},
        {"host=10.1.2.3\r\nport=80\r\npath=/a/b\r\n", "10.1.2.3", 80, "/a/b", "10.1.2.3/a/b"},
        {"  host = web-1.local  \n# host=ignored\nunknown=1\n", "web-1.local", 8470, "", "web-1.local:8470"},
        {"port=9000\nport=9001\n", "127.0.0.1", 9001, "", "127.0.0.1:9001"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text);
        ServiceSettingsGuard guard;
        ParseServiceSettings(c.text);
        EXPECT_STREQ(gServiceSettings.host, c.host);
        EXPECT_EQ(gServiceSettings.port, c.port);
        EXPECT_STREQ(gServiceSettings.path, c.path);
        EXPECT_STREQ(gServiceHost, c.serviceHost);
    }
}

// Signs are kept, and the ninth number is the divisor of the ranking check, so it must not be 0.
TEST(ServiceSettings, CheckTakesNineIntegers) {
    ServiceSettingsGuard guard;
    ParseServiceSettings("check=1 -2 3 4 5 6 7 8 97\n");
    const int64_t expected[9] = {1, -2, 3, 4, 5, 6, 7, 8, 97};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(gServiceSettings.check[i], expected[i]) << i;
}

TEST(ServiceSettings, ABadValueLeavesTheSettingAsItWas) {
    // Port 65536 is one past the 16-bit range. A check line is taken whole or not at all: with "x"
    // in fifth place the four good numbers before it are dropped too, as are lines of eight or ten
    // numbers.
    const char* const bad[] = {
        "port=0",         "port=65536",          "port=80x",           "port=",        "port=-1",
        "host=",          "host=a b",            "host=a/b",           "host=a:80",    "path=morvane",
        "path=/a b",      "path=/a?b",           "check=1 2 3 4 5 6 7 8",               "check=1 2 3 4 5 6 7 8 0",
        "check=1 2 3 4 5 6 7 8 9 10",            "check=1 2 3 4 x 6 7 8 9",            "check=1 2 3 4 5 6 7 8 4294967296",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        ServiceSettingsGuard guard;
        ParseServiceSettings(line);
        EXPECT_STREQ(gServiceSettings.host, "127.0.0.1");
        EXPECT_EQ(gServiceSettings.port, 8470);
        EXPECT_STREQ(gServiceSettings.path, "");
        ExpectDefaultCheck();
    }
    // Within one text a bad value keeps the earlier good one, 9000 and h1, rather than going back
    // to the default.
    ServiceSettingsGuard guard;
    ParseServiceSettings("port=9000\nport=bad\nhost=h1\nhost=\n");
    EXPECT_EQ(gServiceSettings.port, 9000);
    EXPECT_STREQ(gServiceSettings.host, "h1");
}

TEST(ServiceSettings, ReadsOnlineTxtBesideTheProgram) {
    ServiceSettingsGuard guard;
    testing_support::ProgramFolder folder;
    char savedExeDir[4096 + 64];
    std::strcpy(savedExeDir, gExeDir);
    // Declared after the folder and the saved text, so it runs before either is destroyed and
    // gExeDir never names a removed folder.
    testing_support::ScopeExit restore([&] { std::strcpy(gExeDir, savedExeDir); });
    std::strcpy(gExeDir, (folder.Dir() + "/").c_str());

    LoadServiceSettings();
    EXPECT_STREQ(gServiceHost, "127.0.0.1:8470") << "no file: the defaults";

    folder.Write("online.txt", "host=example.net\nport=8080\npath=/g\ncheck=1 2 3 4 5 6 7 8 9\n");
    LoadServiceSettings();
    EXPECT_STREQ(gServiceHost, "example.net:8080/g");
    EXPECT_EQ(gServiceSettings.check[8], 9);

    // Only the port is given, so example.net and /g from the previous load must be gone.
    folder.Write("online.txt", "port=8081\n");
    LoadServiceSettings();
    EXPECT_STREQ(gServiceHost, "127.0.0.1:8081") << "each load starts from the defaults";
}

}  // namespace

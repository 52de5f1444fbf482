// A local web service for the online tests: tools/webservice/webservice.py on
// a free port of 127.0.0.1 with a fresh data folder (and the day control),
// the client's settings pointed at it for the test, and everything stopped
// and put back when the test ends, however it ends.
//
//   class RankingTest : public testing_support::ServiceTest {};
//   TEST_F(RankingTest, ...) { ... service().Port() ... }
//
// ServiceTest starts the service in SetUp with the options of Options()
// (override it for --day, --seed ...); a test may also hold a LocalService itself.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "online/http.h"
#include "online/service_settings.h"

namespace testing_support {

class LocalService {
public:
    // extra: more command-line options of the service ("--day", "20261219", ...).
    explicit LocalService(const std::vector<std::string>& extra = {}) {
        char tmpl[] = "/tmp/morvane2-service-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        folder_ = tmpl;
        std::vector<std::string> args = {"python3", std::string(MORVANE_SOURCE_DIR) + "/tools/webservice/webservice.py",
                                         "--port", "0", "--data", folder_ + "/data", "--control"};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        // The service prints "PORT=<n>" once it listens.
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        if (line.rfind("PORT=", 0) == 0) port_ = atoi(line.c_str() + 5);
    }
    ~LocalService() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status;
            waitpid(pid_, &status, 0);
        }
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // The service's data folder (its SQLite file and the "dg" folder of published files).
    std::string DataDir() const { return folder_ + "/data"; }
    // A folder of the test's own beside the data folder, removed with it.
    const std::string& Folder() const { return folder_; }

    // Points the client at the service: host 127.0.0.1, this port, no prefix,
    // the default check.
    void UseFromClient() const {
        char text[64];
        snprintf(text, sizeof text, "host=127.0.0.1\nport=%d\n", port_);
        ParseServiceSettings(text);
    }

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The client's settings and connection as they were, put back at the end.
class ServiceSettingsGuard {
public:
    ServiceSettingsGuard() : settings_(gServiceSettings) { std::memcpy(host_, gServiceHost, sizeof host_); }
    ~ServiceSettingsGuard() {
        HttpClose();
        gServiceSettings = settings_;
        std::memcpy(gServiceHost, host_, sizeof host_);
    }
    ServiceSettingsGuard(const ServiceSettingsGuard&) = delete;
    ServiceSettingsGuard& operator=(const ServiceSettingsGuard&) = delete;

private:
    ServiceSettings settings_;
    char host_[sizeof gServiceHost];
};

// One request of the client: gTextBuffer = gServiceHost + path (Shift-JIS,
// sent as UTF-8), connect, HttpGetBody (toAnsi as given) and close. The body
// as bytes (up to its NUL when converted); false on failure.
inline bool GetBody(const std::string& path, std::string* body, int32_t toAnsi = 0) {
    snprintf(gTextBuffer, sizeof gTextBuffer, "%s%s", gServiceHost, path.c_str());
    CMemBuffer answer;
    int32_t n = -1;
    if (HttpConnect() == 0) n = HttpGetBody(answer, toAnsi);
    HttpClose();
    if (n <= 0) return false;
    body->assign(reinterpret_cast<const char*>(answer.data), toAnsi ? std::strlen(reinterpret_cast<const char*>(answer.data)) : size_t(n));
    return true;
}

// The same with HttpGetRaw into a buffer of the given size: the whole answer,
// headers included, the target sent as it stands (no conversion).
inline bool GetRaw(const std::string& path, std::string* raw, uint32_t size = 60000) {
    snprintf(gTextBuffer, sizeof gTextBuffer, "%s%s", gServiceHost, path.c_str());
    CMemBuffer answer;
    if (answer.Alloc(size) != 0) return false;
    int32_t n = -1;
    if (HttpConnect() == 0) n = HttpGetRaw(answer);
    HttpClose();
    if (n <= 0) return false;
    raw->assign(reinterpret_cast<const char*>(answer.data), size_t(n));
    return true;
}

// The body part of a whole answer (behind the first empty line).
inline std::string BodyOf(const std::string& raw) {
    const size_t at = raw.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : raw.substr(at + 4);
}

class ServiceTest : public ::testing::Test {
protected:
    // Options of the service beyond the port, data folder and control.
    virtual std::vector<std::string> Options() const { return {}; }
    void SetUp() override {
        service_ = std::make_unique<LocalService>(Options());
        ASSERT_TRUE(service_->Running()) << "the local web service did not start";
        service_->UseFromClient();
    }
    void TearDown() override { service_.reset(); }
    LocalService& service() { return *service_; }
    // Sets the service's day (the control request): true when it took it.
    bool SetServiceDay(int32_t day) {
        std::string body;
        return GetBody("/control/day?d=" + std::to_string(day), &body) && body == "OK";
    }

private:
    ServiceSettingsGuard guard_;  // declared first: put back after the service stops
    std::unique_ptr<LocalService> service_;
};

}  // namespace testing_support

// Message boxes without a display, and the browser launch.
#include "support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Checks message boxes and the opening of a web address without a real desktop. With no display, a
// box's content goes to stderr and the call returns an answer by itself, so the test captures
// stderr and compares both. For addresses, a fixture puts a fake xdg-open first in PATH, and the
// test waits for the file that script leaves behind.
TEST(MessageBox, WithoutADisplayItIsWrittenOutAndAnsweredWithTheFirstButton) {
    struct {
        uint32_t type;
        int answer;
    } cases[] = {
        {kPlatBoxOk, kPlatIdOk},
        {kPlatBoxOkCancel, kPlatIdOk},
        {kPlatBoxYesNo, kPlatIdYes},
        {kPlatBoxYesNoCancel | kPlatBoxIconQuestion, kPlatIdYes},
        {kPlatBoxYesNo | kPlatBoxIconError, kPlatIdYes},
        {kPlatBoxOk | kPlatBoxIconWarning, kPlatIdOk},
    };
    for (auto& c : cases) {
        ::testing::internal::CaptureStderr();
        // Caption "Morvane2", text "迷宮 %s%n" in Shift-JIS: shown as it is, never formatted.
        int answer = PlatMessageBox("\x96\xc0\x8b\x7b %s%n", "Morvane2", c.type, false);
        std::string err = ::testing::internal::GetCapturedStderr();
        // Icon bits must not change the answer: YesNo gives Yes with or without the error icon.
        EXPECT_EQ(answer, c.answer) << "type " << c.type;
        EXPECT_NE(err.find("Morvane2"), std::string::npos) << err;
        // Searched for as UTF-8, so the Shift-JIS input must have been converted on the way.
        EXPECT_NE(err.find("\xe8\xbf\xb7\xe5\xae\xae %s%n"), std::string::npos) << err;
    }
}

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "morvane_url_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        // mkdtemp has replaced the X's in tmpl by now, so this is the real directory.
        dir_ = tmpl;
        // A stand-in for the desktop's handler: records its arguments, one a line.
        fs::path fake = dir_ / "xdg-open";
        // Written under another name and then renamed, so Args never reads a half-written file.
        std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir_ / "args.tmp").string()
                            << "\"\nmv \"" << (dir_ / "args.tmp").string() << "\" \"" << (dir_ / "args").string() << "\"\n";
        fs::permissions(fake, fs::perms::owner_all);
        const char* old = getenv("PATH");
        oldPath_ = old ? old : "";
        // In front, so the fake is found first; the old path stays because the script needs mv.
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // The recorded arguments, once the handler has run (up to 10 s).
    std::string Args() {
        for (int i = 0; i < 1000 && !fs::exists(dir_ / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the handler never ran, the file is missing and the result is an empty string, which
        // fails the comparison.
        std::ifstream in(dir_ / "args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    std::string oldPath_;
};

TEST_F(OpenUrlTest, TheAddressReachesTheHandlerAsOneArgumentUntouchedByAShell) {
    std::string marker = (dir_ / "ran").string();
    std::string url = "https://example.invalid/a b?x=1&y='$(touch " + marker + ")';`touch " + marker + "`|*";
    PlatOpenUrl(url.c_str());
    EXPECT_EQ(Args(), url + "\n");
    // Checked after Args has waited, when a shell would already have run the touch.
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace

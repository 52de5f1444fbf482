// A headless machine for the game shell's screens: a program folder of its own
// with the default data set beside it, the main window, the base resources,
// the work pictures and the sound-effect bank, whose plays are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/resources.h"
#include "graphics/color.h"
#include "graphics/rect.h"
#include "graphics/sprite_font.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/messages.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "tests/support/main_window.h"
#include "tests/support/program_folder.h"
#include "ui/button.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

#ifndef MORVANE_DATA_BUILT
#define MORVANE_DATA_BUILT 1
#endif

namespace shelltest {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
inline int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Moves the headless calendar forward to noon of the given date.
inline void SetToday(int y, int m, int d) {
    const int64_t target = DaysFromCivil(y, m, d) * 86400 + 12 * 3600;
    const int64_t now = PlatCalendarTime();
    ASSERT_GE(target, now) << "the headless calendar only moves forward";
    headless::AdvanceMs(uint64_t(target - now) * 1000);
}

// The sound-effect numbers played since the log was last cleared.
inline std::vector<int> PlayedSounds() {
    std::vector<int> out;
    for (const auto& r : headless::AudioLog())
        if (r.op == headless::AudioOp::Play) out.push_back(r.slot);
    return out;
}

// Writes the last presented frame as "<name>.bmp" into the folder named by
// MORVANE_SHOTS, when that is set (screenshots to look at, not to compare).
inline void Shot(const std::string& name) {
    const char* dir = std::getenv("MORVANE_SHOTS");
    if (!dir || headless::LastFrameWidth() != 960 || headless::LastFrameHeight() != 540) return;
    const std::vector<uint16_t>& f = headless::LastFrame();
    std::string bmp(54 + 960 * 540 * 3, '\0');
    auto put32 = [&bmp](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = char(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 960);
    put32(22, 540);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) {
            const uint16_t p = f[size_t(y) * 960 + size_t(x)];
            const size_t at = 54 + (size_t(539 - y) * 960 + size_t(x)) * 3;
            bmp[at] = char((p & 31) << 3);
            bmp[at + 1] = char(((p >> 5) & 31) << 3);
            bmp[at + 2] = char(((p >> 10) & 31) << 3);
        }
    std::ofstream(std::string(dir) + "/" + name + ".bmp", std::ios::binary) << bmp;
}

// Runs steps[n] after the n-th present counted from Set (n from 1); a screen
// still running after kGiveUp frames fails its test and is closed.
class Script {
public:
    static constexpr int kGiveUp = 3000;
    void Set(std::map<int, std::function<void()>> steps) {
        base_ = headless::PresentCount();
        steps_ = std::move(steps);
        headless::OnPresent([this](int presented) {
            const int n = presented - base_;
            auto it = steps_.find(n);
            if (it != steps_.end()) it->second();
            if (n == kGiveUp) {
                ADD_FAILURE() << "still running after " << kGiveUp << " frames";
                headless::CloseWindow();
            }
        });
    }
    int Presented() const { return headless::PresentCount() - base_; }

private:
    int base_ = 0;
    std::map<int, std::function<void()>> steps_;
};

// A press and release of the left button at (x, y), spread over two frames.
inline std::map<int, std::function<void()>> ClickAt(int frame, int x, int y) {
    return {{frame, [x, y] {
                 headless::MouseMove(x, y);
                 headless::LeftDown(x, y);
             }},
            {frame + 2, [x, y] { headless::LeftUp(x, y); }}};
}

class ShellScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MORVANE_DATA_BUILT) GTEST_SKIP() << "the data set is not built";
        savedExeDir_ = gExeDir;
        std::filesystem::create_symlink(std::string(MORVANE_BINARY_DIR) + "/dt", folder_.Dir() + "/dt");
        machine_.programPath = folder_.ProgramPath();
        testing_support::OpenMainWindow(machine_);
        std::strcpy(gExeDir, (folder_.Dir() + "/").c_str());
        CloseDataArchive();
        BuildFadeTables();
        ASSERT_EQ(LoadBaseResources(), 0);
        ASSERT_EQ(SetupUiResources(1), 0);
        ASSERT_EQ(BuildGlyphWidths(), 0);
        ASSERT_EQ(LoadTitleImages(), 0);  // the main sheet comes with the title pictures
        headless::ResetAudio();
        ASSERT_EQ(InitSound(nullptr), 0);
        ASSERT_EQ(LoadSeBank(), 0);
        headless::ClearAudioLog();
        gFramePeriod = 5000;
        gFrameCounter = 0;
        gScreenFlags = 0;
        gCursorMode = 0;
        gButtonFocus = gButtonHover = -1;
        gButtonPress = 0;
        gModalBackground = nullptr;
        gClickWaitPhase = 0;
        gButtonHoverHook = nullptr;
        gMouseX = gMouseY = 0;
        savedCaption_ = gBoxCaption;
        gBoxCaption = "Morvane2";  // as the start-up sets it
    }
    void TearDown() override {
        headless::OnPresent(nullptr);
        headless::OnSleep(nullptr);
        ReleaseAllSound();
        headless::ResetAudio();
        CloseDataArchive();
        SetMessageLanguage(1);
        std::strcpy(gExeDir, savedExeDir_.c_str());
        if (savedCaption_) gBoxCaption = savedCaption_;
    }

    std::string Path(const std::string& name) const { return folder_.Dir() + "/" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    testing_support::ProgramFolder folder_;
    headless::Machine machine_;
    Script script;
    std::string savedExeDir_;
    const char* savedCaption_ = nullptr;
};

}  // namespace shelltest

// The global hot keys: the version box, the play-time box and its counter, and
// the F8 screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/system.h"
#include "engine/play_state.h"
#include "platform/input.h"
#include "shell/hot_keys.h"
#include "shell/play_time.h"
#include "shell/save_block.h"
#include "tests/shell/screen_fixture.h"

namespace {

// Drives the global hot keys with simulated key presses and reads the outcome from the recorded
// message boxes and the written file. The fixture keeps the play-time count and its stamp from
// before each test and puts them back before the base class tears down, because the tests
// overwrite both. Press pumps the key messages and updates the input before it calls the handler.
class HotKeysTest : public shelltest::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        savedSeconds_ = gPlaySeconds;
        savedStamp_ = gPlayTimeStamp;
    }
    void TearDown() override {
        gPlaySeconds = savedSeconds_;
        gPlayTimeStamp = savedStamp_;
        ShellScreenTest::TearDown();
    }
    // Holds the keys (virtual-key codes) and runs the handler once.
    static void Press(std::initializer_list<int> keys) {
        for (int vk : keys) headless::KeyDown(vk);
        PumpMessages();
        UpdateInput();
        HandleGlobalHotKeys();
        // The release is pumped and read too, so the next Press starts with these keys up.
        for (int vk : keys) headless::KeyUp(vk);
        PumpMessages();
        UpdateInput();
    }
    uint32_t savedSeconds_ = 0;
    uint32_t savedStamp_ = 0;
};

TEST(PlayTimeText, HoursMinutesSeconds) {
    struct Case {
        uint32_t seconds;
        const char* text;
    };
    // 3723 is 1 * 3600 + 2 * 60 + 3. Hours are neither padded nor cut to two digits: 4294967295 is
    // 1193046 * 3600 + 28 * 60 + 15.
    const Case cases[] = {
        {3723, "PlayTime = 1:02:03"},
        {0, "PlayTime = 0:00:00"},
        {59, "PlayTime = 0:00:59"},
        {359999, "PlayTime = 99:59:59"},
        {4294967295u, "PlayTime = 1193046:28:15"},
    };
    for (const Case& c : cases) {
        char out[64];
        FormatPlayTime(c.seconds, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

TEST_F(HotKeysTest, PlayTimeCountsWholeSecondsAcrossTheClocksWrap) {
    // Put the millisecond clock 4 s before it wraps past 2^32.
    const uint64_t now = headless::NowMs();
    // With a low word of 1000 this advances 4294962296 ms, which leaves the low word at
    // 4294963296.
    headless::AdvanceMs((uint64_t(1) << 32) - 4000 - (now & 0xFFFFFFFFu));
    gPlaySeconds = 100;
    gPlayTimeStamp = 0;
    UpdatePlayTime();  // a stamp of 0 only starts the count
    EXPECT_EQ(gPlaySeconds, 100u);
    // The low word passes the wrap and ends at 6500, yet the difference modulo 2^32 is still
    // 10500: ten whole seconds and 500 ms over.
    headless::AdvanceMs(10500);
    UpdatePlayTime();
    EXPECT_EQ(gPlaySeconds, 110u);
    headless::AdvanceMs(600);  // the half second kept in the stamp completes a second
    UpdatePlayTime();
    EXPECT_EQ(gPlaySeconds, 111u);
    // The count stops at its largest value; five more seconds would otherwise wrap it to 4.
    gPlaySeconds = 4294967295u;
    headless::AdvanceMs(5000);
    UpdatePlayTime();
    EXPECT_EQ(gPlaySeconds, 4294967295u);
}

TEST_F(HotKeysTest, CtrlTShowsThePlayTimeOnlyOnceThereIsSome) {
    gPlaySeconds = 0;
    Press({kVkControl, 'T'});
    EXPECT_TRUE(headless::Boxes().empty());
    gPlaySeconds = 3723;
    // A stamp of the present moment leaves no elapsed time to add to the 3723.
    gPlayTimeStamp = GetTimeMs();
    Press({kVkControl, 'T'});
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, "PlayTime = 1:02:03");
    EXPECT_EQ(headless::Boxes()[0].caption, "Morvane2");
}

TEST_F(HotKeysTest, CtrlVShowsTheVersionBoxAlsoWithShift) {
    const std::string expected = "Game Version : 1.21F\n\nPresented by Quenlow\n" + std::string(gWebsiteUrl);
    Press({kVkControl, 'V'});
    Press({kVkControl, kVkShift, 'V'});
    Press({'V'});
    // Three presses give two boxes, since V without Ctrl shows none.
    ASSERT_EQ(headless::Boxes().size(), 2u);
    for (const auto& b : headless::Boxes()) {
        EXPECT_EQ(b.text, expected);
        EXPECT_EQ(b.caption, "Morvane2");
        EXPECT_EQ(b.type, 0u);  // OK, no icon
    }
}

TEST_F(HotKeysTest, F8WritesTheFrameAsABitmapAndNotWithAnotherFunctionKey) {
    Press({kVkF1 + 7, kVkF1 + 8});
    EXPECT_FALSE(Exists("scr_shot.bmp"));
    FillRect(gScreenView, 0, 0, 960, 540, 0x7C00);
    Press({kVkF1 + 7});
    ASSERT_TRUE(Exists("scr_shot.bmp"));
    // 54 bytes of headers plus 960 * 540 pixels of 3 bytes; a row of 2880 bytes needs no padding.
    EXPECT_EQ(std::filesystem::file_size(Path("scr_shot.bmp")), 1555254u);
}

}  // namespace

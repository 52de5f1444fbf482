// The System Settings screen: its buttons as changes of the edited record, the
// launcher's reading and storing of "opt.sys", keyboard steps and sliders.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/options.h"
#include "engine/base/system.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/system_settings.h"
#include "tests/shell/screen_fixture.h"

namespace {

using shelltest::ClickAt;

// Leaves the remaining fields zero, so a launch count has to be set separately. The default
// volumes are the ones the Default button restores.
OptionsRecord Record(uint32_t flags, uint8_t music = 84, uint8_t sound = 100) {
    OptionsRecord o = {};
    o.flags = flags;
    o.musicVolume = music;
    o.soundVolume = sound;
    return o;
}

// The buttons work on the globals gOptionsEdit and gSettingsButtons, so a test would leak into the
// next one without the restoring in TearDown.
class SettingsButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { kept_ = gOptionsEdit; }
    void TearDown() override {
        gOptionsEdit = kept_;
        for (UiButton& b : gSettingsButtons) b.state = kButtonNormal;
    }
    OptionsRecord kept_ = {};
};

TEST_F(SettingsButtonsTest, EachButtonChangesTheEditedRecordAsItShould) {
    struct Case {
        const char* name;
        int32_t button;
        bool inGame;  // FullScreen and Window disabled
        OptionsRecord before;
        OptionsRecord after;
    };
    // Every record below is written as a difference from these flags, so a case shows just the
    // bits its button may touch.
    const uint32_t d = kDefaultOptionFlags;  // music, sound, Auto Save on, Japanese, scale 1
    // The multi-bit fields step as numbers. Window scale sits in 0x60000: 0x20000 is 1, 0x40000 is
    // 2, and both 3 and 0 go to 1. The save slot starts at 0x08, so 0x10 is slot 2, which wraps to
    // 0. Language sits in 0x1C000: 0 goes to 1, while 1 and 5 (0x14000) go to 0. Default in game
    // keeps bit 4, full screen, yet still brings scale 3 (0x20000 | 0x40000) back to 1.
    const Case cases[] = {
        {"music off", kSettingsMusic, false, Record(d), Record(d & ~1u)},
        {"music on", kSettingsMusic, false, Record(d & ~1u), Record(d)},
        {"sound off", kSettingsSound, false, Record(d), Record(d & ~2u)},
        {"auto save toggles", kSettingsAutoSave, false, Record(d), Record(d & ~0x2000u)},
        {"full screen on", kSettingsFullScreen, false, Record(d), Record(d | 4u)},
        {"window 1 to 2", kSettingsWindow, false, Record(d), Record((d & ~0x60000u) | 0x40000u)},
        {"window 3 to 1", kSettingsWindow, false, Record(d | 0x60000u), Record(d)},
        {"window 0 to 1", kSettingsWindow, false, Record(d & ~0x60000u), Record(d)},
        {"slot 0 to 1", kSettingsSaveSlot, false, Record(d), Record(d | 0x08u)},
        {"slot 2 to 0", kSettingsSaveSlot, false, Record(d | 0x10u), Record(d)},
        {"language 1 to 0", kSettingsLanguage, false, Record(d), Record(d & ~0x1C000u)},
        {"language 5 to 0", kSettingsLanguage, false, Record((d & ~0x1C000u) | 0x14000u), Record(d & ~0x1C000u)},
        {"language 0 to 1", kSettingsLanguage, false, Record(d & ~0x1C000u), Record(d)},
        {"default keeps slot and language", kSettingsDefault, false,
         Record((d & ~0x1C000u & ~3u & ~0x2000u & ~0x60000u) | 0x10u | 0x40000u | 4u, 10, 20),
         Record((d & ~0x1C000u) | 0x10u, 84, 100)},
        {"default in game keeps full screen", kSettingsDefault, true, Record(d | 4u | 0x40000u, 0, 0),
         Record(d | 4u)},
        {"sliders change nothing", kSettingsMusicSlider, false, Record(d, 40, 50), Record(d, 40, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The in-game case leaves two buttons disabled, which would change what Default does in a
        // case after it.
        for (UiButton& b : gSettingsButtons) b.state = kButtonNormal;
        if (c.inGame) {
            gSettingsButtons[kSettingsFullScreen].state = kButtonDisabled;
            gSettingsButtons[kSettingsWindow].state = kButtonDisabled;
        }
        gOptionsEdit = c.before;
        EXPECT_EQ(ApplySettingsButton(c.button), 0);
        EXPECT_EQ(gOptionsEdit.flags, c.after.flags) << std::hex << gOptionsEdit.flags;
        EXPECT_EQ(gOptionsEdit.musicVolume, c.after.musicVolume);
        EXPECT_EQ(gOptionsEdit.soundVolume, c.after.soundVolume);
    }
    // OK stands outside the table because it returns 1, where the buttons in the table return 0.
    EXPECT_EQ(ApplySettingsButton(kSettingsOk), 1);
}

TEST_F(SettingsButtonsTest, ThePageAlwaysOpensJapaneseWithAutoSaveAndTheirButtonsDisabled) {
    // Starts from language 0 with Auto Save off, so the flags can equal the defaults below only if
    // the reset puts both back.
    gOptionsEdit = Record(kDefaultOptionFlags & ~0x1C000u & ~0x2000u);
    ResetSettingsPage(1);
    EXPECT_EQ(gOptionsEdit.flags, kDefaultOptionFlags);
    EXPECT_EQ(gSettingsButtons[kSettingsLanguage].state, kButtonDisabled);
    EXPECT_EQ(gSettingsButtons[kSettingsAutoSave].state, kButtonDisabled);
    EXPECT_NE(gSettingsButtons[kSettingsFullScreen].state, kButtonDisabled);
    // With 0 the page opens as in game, where full screen and window size cannot be changed; with
    // 1 full screen stays available.
    ResetSettingsPage(0);
    EXPECT_EQ(gSettingsButtons[kSettingsFullScreen].state, kButtonDisabled);
    EXPECT_EQ(gSettingsButtons[kSettingsWindow].state, kButtonDisabled);
}

class LauncherTest : public shelltest::ShellScreenTest {
protected:
    // The base fixture is set up first and torn down last, so gOptions is saved and restored while
    // its setup is in force.
    void SetUp() override {
        ShellScreenTest::SetUp();
        kept_ = gOptions;
    }
    void TearDown() override {
        gOptions = kept_;
        ShellScreenTest::TearDown();
    }
    // Reads the raw bytes instead of calling ReadOptions, so the tests see what was really stored.
    OptionsRecord FileRecord() const {
        std::ifstream in(Path("opt.sys"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        OptionsRecord o = {};
        // An ASSERT cannot be used in a function that returns a value, so a wrong size is recorded
        // here and the record stays zeroed instead of being filled from too few bytes.
        EXPECT_EQ(bytes.size(), sizeof o);
        if (bytes.size() == sizeof o) std::memcpy(&o, bytes.data(), sizeof o);
        return o;
    }
    OptionsRecord kept_ = {};
};

TEST_F(LauncherTest, FirstStartWritesTheDefaultsAndEachStartCountsOneLaunch) {
    // Both rounds share one folder: the first finds no file and stores a count of 1, the second
    // reads that file and stores 2.
    for (uint32_t start = 1; start <= 2; ++start) {
        auto steps = ClickAt(20, 490, 451);  // OK
        // The steps are keyed by frame. Frame 19 comes just before the click on OK, while the page
        // is still up.
        steps[19] = [start] { shelltest::Shot("settings_launcher_" + std::to_string(start)); };
        script.Set(steps);
        ASSERT_EQ(RunSystemSettings(1), 0);
        const OptionsRecord o = FileRecord();
        EXPECT_EQ(o.flags, kDefaultOptionFlags);
        EXPECT_EQ(o.launchCount, start);
        EXPECT_EQ(o.musicVolume, 84);
        EXPECT_EQ(o.soundVolume, 100);
        int w = 0, h = 0;
        PlatGetClientSize(&w, &h);
        EXPECT_EQ(w, 960);
    }
}

TEST_F(LauncherTest, EnglishOrAutoSaveOffInTheFileComeBackJapaneseWithAutoSave) {
    // Language 0, Auto Save off, window scale 2 and save slot 1.
    OptionsRecord stored = Record((kDefaultOptionFlags & ~0x1C000u & ~0x2000u & ~0x60000u) | 0x40000u | 0x08u);
    stored.launchCount = 41;
    folder_.Write("opt.sys", std::string(reinterpret_cast<const char*>(&stored), sizeof stored));
    // Starts the messages in the other language, so the Japanese text checked below has to come
    // from this run.
    SetMessageLanguage(0);
    script.Set(ClickAt(20, 490, 451));
    ASSERT_EQ(RunSystemSettings(1), 0);
    const OptionsRecord o = FileRecord();
    // Scale 2 and slot 1 survive, while language and Auto Save are back at their defaults.
    EXPECT_EQ(o.flags, (kDefaultOptionFlags & ~0x60000u) | 0x40000u | 0x08u);
    EXPECT_EQ(o.launchCount, 42u);
    EXPECT_STREQ(gMsgConfirmQuit, "MorvaneⅡを終了します！\nよろしいですか？");  // Japanese applied
    int w = 0, h = 0;
    PlatGetClientSize(&w, &h);
    // The client area is 960 by 540 times the scale, here 2.
    EXPECT_EQ(w, 1920);  // scale 2, no full screen
    EXPECT_EQ(h, 1080);
}

TEST_F(LauncherTest, HoldingRightOnSaveDataNoStepsAtMostEverySixFrames) {
    std::map<int, std::function<void()>> steps;
    // The pointer over the Save Data No. row gives it the keyboard focus.
    steps[20] = [] { headless::MouseMove(400, 348); };
    std::vector<uint32_t> slots;
    // Held down, the key repeats as the system repeats it: a key-down each frame.
    for (int f = 45; f <= 75; ++f)
        steps[f] = [&slots] {
            // The slot is noted before the key goes down, so each entry shows the effect of
            // earlier frames. The field starts at bit 3: flags of 0x08 give slot 1.
            slots.push_back((gOptionsEdit.flags >> 3) & 0xF);
            headless::KeyDown(kVkRight);
        };
    steps[76] = [] { headless::KeyUp(kVkRight); };
    // OK is clicked after the key is up, which ends the run once the samples are complete.
    for (auto& [f, fn] : ClickAt(80, 490, 451)) steps[f] = fn;
    script.Set(steps);
    ASSERT_EQ(RunSystemSettings(1), 0);
    // The slot changes, and never twice within six frames.
    int changes = 0, last = -100;
    for (size_t i = 1; i < slots.size(); ++i) {
        if (slots[i] != slots[i - 1]) {
            EXPECT_GE(int(i) - last, 6) << "frame " << i;
            EXPECT_EQ(slots[i], (slots[i - 1] + 1) % 3);
            last = int(i);
            ++changes;
        }
    }
    // Without this, a key that never repeated would pass, as the checks in the loop run only on a
    // change.
    EXPECT_GE(changes, 2);
}

TEST_F(LauncherTest, TheWebsiteButtonHandsTheAddressToTheOpenerAsItIs) {
    std::map<int, std::function<void()>> steps = ClickAt(20, 470, 388);  // the website button
    // Merging replaces steps on equal frames, so the two clicks need frames of their own.
    for (auto& [f, fn] : ClickAt(40, 490, 451)) steps[f] = fn;          // OK
    script.Set(steps);
    ASSERT_EQ(RunSystemSettings(1), 0);
    // Stops here if nothing was opened, since the next line reads the first entry.
    ASSERT_EQ(headless::OpenedUrls().size(), 1u);
    EXPECT_EQ(headless::OpenedUrls()[0], gWebsiteUrl);
}

TEST_F(LauncherTest, SliderEndsGiveZeroAndOneHundred) {
    std::map<int, std::function<void()>> steps;
    steps[20] = [] {
        headless::MouseMove(550, 114);
        headless::LeftDown(550, 114);
    };
    // A value no slider position gives, so the test fails if the sampling step never runs.
    uint8_t atLeft = 255;
    // Sampled while the button is still held at the left end; the drag to the right follows one
    // frame later.
    steps[23] = [&atLeft] { atLeft = gOptionsEdit.musicVolume; };
    steps[24] = [] { headless::MouseMove(700, 114); };
    steps[27] = [] { headless::LeftUp(700, 114); };
    for (auto& [f, fn] : ClickAt(32, 490, 451)) steps[f] = fn;
    script.Set(steps);
    ASSERT_EQ(RunSystemSettings(1), 0);
    EXPECT_EQ(atLeft, 0);
    // The right end is checked in the file, so this also covers the storing on OK.
    EXPECT_EQ(FileRecord().musicVolume, 100);
}

}  // namespace

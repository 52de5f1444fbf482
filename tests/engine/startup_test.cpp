// Start-up checks, their boxes, window placement and the shutdown path.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/files.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/startup.h"
#include "platform/headless/headless.h"
#include "shell/game_state.h"
#include "tests/support/program_folder.h"

namespace {

using testing_support::ProgramFolder;

// The start-up's calls into the game shell, answered at once: these tests are
// about the entry itself (the shell's launcher and boot scene have their own).
int gLauncherCalls = 0;
// Only a call with the argument 1 is counted, so gLauncherCalls tells whether start-up got as far
// as that launcher call. The 0 lets start-up go on.
int StandInLauncher(int launcher) {
    if (launcher == 1) ++gLauncherCalls;
    return 0;
}
int32_t StandInBootScene(int32_t) { return 0; }

// Each test edits machine_ first and then starts the game through Run or by the same steps written
// out. The edits take effect only when machine_ is handed to headless::Reset, so they must come
// before it.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1 << 34 bytes is 16384 MB, far above the 20 MB limit, so no disk warning appears unless
        // a test lowers the value.
        machine_.freeDiskBytes = uint64_t(1) << 34;
        gLauncherCalls = 0;
        gSystemSettingsHook = StandInLauncher;
        gBootSceneHook = StandInBootScene;
    }

    // Starts the game and closes its window after `frames` frames of the main loop.
    int Run(bool withArchive = true, uint32_t frames = 3) {
        machine_.programPath = folder_.ProgramPath();
        if (withArchive) folder_.WriteDataArchive();
        headless::Reset(machine_);
        // The callback below compares gFrameCounter for equality, so the clock has to be reset
        // before the game starts.
        ResetFrameClock();
        headless::OnPresent([frames](int) {
            // With the default of 3, the close request arrives while the third frame is being
            // presented, and the tests then expect the counter to have stopped at 3.
            if (gFrameCounter == frames) headless::CloseWindow();
        });
        return GameMain();
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> t;
        for (const auto& b : headless::Boxes()) t.push_back(b.text);
        return t;
    }

    headless::Machine machine_;
    ProgramFolder folder_;
};

TEST_F(StartupTest, NormalStartOpensTheWindowRunsFramesAndClosesWithZero) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless::Boxes().empty());
    const auto& w = headless::Window();
    EXPECT_EQ(w.createCount, 1);
    EXPECT_FALSE(w.exists);
    EXPECT_EQ(w.title, "Morvane2");
    EXPECT_EQ(gFrameCounter, 3u);
    EXPECT_EQ(headless::LastFrameWidth(), 960);
    EXPECT_EQ(headless::LastFrameHeight(), 540);
    // The state tells the three endings apart: 1 after the window was closed during play, 2 after
    // a scene asked to quit, and 0 when the main loop was never entered.
    EXPECT_EQ(gGameState, 1);
}

TEST_F(StartupTest, SecondInstanceEndsSilently) {
    machine_.instanceHeld = true;
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless::Boxes().empty());
    EXPECT_EQ(headless::Window().createCount, 0);
}

TEST_F(StartupTest, MissingArchiveShowsTheMissingDataTextBeforeAnyWindow) {
    // GameMain returns 0 here as well, so the exit code does not show that start-up stopped; the
    // box and the missing window do.
    EXPECT_EQ(Run(false), 0);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    const auto& b = headless::Boxes()[0];
    EXPECT_EQ(b.caption, "Morvane2");
    EXPECT_EQ(b.text, headless::ToUtf8("ゲームデータが見つかりません！\nこのゲームの元があるフォルダへコピーしてから、実行してください"));
    // The bits under 0xF0 select the box's icon, and zero means that it has none.
    EXPECT_EQ(b.type & 0xF0u, 0u);
    EXPECT_FALSE(b.owned);
    EXPECT_EQ(headless::Window().createCount, 0);
}

TEST_F(StartupTest, ArchiveCheckComesBeforeTheColourDepthCheck) {
    // Both checks would fail on this machine. A single box, with the archive's text, shows that
    // the first failure ends start-up.
    machine_.bitsPerPixel = 8;
    EXPECT_EQ(Run(false), 0);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_NE(headless::Boxes()[0].text.find("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"), std::string::npos);  // ゲーム
}

TEST_F(StartupTest, EightBitDisplayStopsAfterTheArchiveCheck) {
    machine_.bitsPerPixel = 8;
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    // rfind with position 0 can match only at index 0, so this tests how the text begins and
    // leaves its remainder open.
    EXPECT_EQ(headless::Boxes()[0].text.rfind("This game cannot be run in 256 colors mode.\n", 0), 0u);
    EXPECT_EQ(headless::Window().createCount, 0);
}

struct DiskCase {
    uint64_t freeMb;
    bool warns;
};

class LowDiskTest : public StartupTest, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(LowDiskTest, WarnsBelowTwentyMegabytesAndStillStarts) {
    // Shifting by 20 turns megabytes into bytes: 19 becomes 19922944.
    machine_.freeDiskBytes = GetParam().freeMb << 20;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(headless::Window().createCount, 1);
    if (!GetParam().warns) {
        EXPECT_TRUE(headless::Boxes().empty());
        return;
    }
    ASSERT_EQ(headless::Boxes().size(), 1u);
    const auto& b = headless::Boxes()[0];
    std::string tail = "[ now free space = " + std::to_string(GetParam().freeMb) + "MB ]";
    // Only the end of the text is compared, since it carries the measured number. The text must be
    // at least as long as the tail, or substr throws.
    EXPECT_EQ(b.text.substr(b.text.size() - tail.size()), tail);
    EXPECT_EQ(b.type & 0xF0u, uint32_t(kPlatBoxIconWarning));
}

// 19 and 20 lie on either side of the limit: exactly 20 MB free gives no warning.
INSTANTIATE_TEST_SUITE_P(FreeSpace, LowDiskTest,
                         ::testing::Values(DiskCase{19, true}, DiskCase{0, true}, DiskCase{20, false},
                                           DiskCase{4096, false}));

TEST_F(StartupTest, SmallScreenWarnsAndTheGameStillStarts) {
    // 800 x 600 is high enough for the 960 x 540 picture but too narrow, so the width alone sets
    // off the warning.
    machine_.screenWidth = 800;
    machine_.screenHeight = 600;
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text.rfind("Your screen is too small.\n", 0), 0u);
    EXPECT_EQ(headless::Window().createCount, 1);
}

// x is (screenW - 960) / 2, and y is (screenH - 540) / 2 less 8 if that much room is left. For
// 1920 x 1080 this gives 480 and 270 - 8 = 262; for 1024 x 544 the 2 rows above are too few, so y
// stays 2.
struct PlacementCase {
    int screenW, screenH;
    int x, y;  // the client position the game asks for
};

class PlacementTest : public StartupTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, WindowIsCentredAndRaisedByEightWhenThereIsRoom) {
    const PlacementCase& c = GetParam();
    machine_.screenWidth = c.screenW;
    machine_.screenHeight = c.screenH;
    EXPECT_EQ(Run(), 0);
    const auto& w = headless::Window();
    // The 6 is the 3-pixel frame at top and bottom. The window grows by this sum in height but
    // moves up by only half of it.
    int caption = machine_.captionHeight + 6;
    // The outer rectangle holds a 3-pixel frame and the caption around the client.
    EXPECT_EQ(w.x, c.x - 3);
    EXPECT_EQ(w.y, c.y - caption / 2);
    EXPECT_EQ(w.width, 966);
    EXPECT_EQ(w.height, 540 + caption);
    EXPECT_TRUE(w.style & kPlatWindowCaption);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest,
                         ::testing::Values(PlacementCase{1920, 1080, 480, 262}, PlacementCase{1024, 544, 32, 2},
                                           PlacementCase{1280, 720, 160, 82}));

TEST_F(StartupTest, ScreenExactly960WideGetsAPopupWithoutCaption) {
    machine_.screenWidth = 960;
    machine_.screenHeight = 540;
    EXPECT_EQ(Run(), 0);
    const auto& w = headless::Window();
    // A screen as wide as the picture has no room for a frame, so the outer size equals the client
    // size.
    EXPECT_FALSE(w.style & kPlatWindowCaption);
    EXPECT_TRUE(w.style & kPlatWindowTopmost);
    EXPECT_EQ(w.width, 960);
    EXPECT_EQ(w.height, 540);
}

// A scene callback that returns -1 asks the main loop to end.
int32_t QuitScene(int32_t) { return -1; }

TEST_F(StartupTest, SceneReturningMinusOneShutsDownOnceWithZero) {
    machine_.programPath = folder_.ProgramPath();
    folder_.WriteDataArchive();
    headless::Reset(machine_);
    ResetFrameClock();
    headless::OnPresent([](int) {
        // The callback is set while frame 2 is presented, so it first runs as the scene of frame
        // 3.
        if (gFrameCounter == 2) SetSceneCallback(QuitScene);
    });
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(gGameState, 2);
    EXPECT_FALSE(headless::Window().exists);
    EXPECT_EQ(gFrameCounter, 3u);  // the third frame's scene asked to quit
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(StartupTest, AfterAQuitAndAResetTheNextStartRunsAsTheFirst) {
    machine_.programPath = folder_.ProgramPath();
    folder_.WriteDataArchive();
    headless::Reset(machine_);
    ResetFrameClock();
    headless::OnPresent([](int) { SetSceneCallback(QuitScene); });
    ASSERT_EQ(GameMain(), 0);
    ASSERT_EQ(gGameState, 2);
    // Both calls are needed before a second start in the same process: the first run leaves
    // gGameState at 2, and the checks below expect the state and counter of a fresh start.
    DestroyGlobalObjects();  // as the entry ends
    ResetGameState();

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless::Boxes().empty());
    EXPECT_EQ(headless::Window().createCount, 1);
    EXPECT_FALSE(headless::Window().exists);
    EXPECT_EQ(gFrameCounter, 3u);
    EXPECT_EQ(gGameState, 1);
}

TEST_F(StartupTest, ProgramFolderGetsItsTrailingSeparator) {
    EXPECT_EQ(Run(), 0);
    // Dir() comes without the separator. Paths are formed by appending to gExeDir, so it has to
    // end in one.
    EXPECT_EQ(std::string(gExeDir), folder_.Dir() + "/");
}

}  // namespace

namespace {

TEST_F(StartupTest, PendingQuitAtTheEndOfStartUpSkipsInitialisationButNotTheLauncher) {
    machine_.programPath = folder_.ProgramPath();
    folder_.WriteDataArchive();
    headless::Reset(machine_);
    ResetFrameClock();
    // The request is made after Reset and before GameMain, so it is already waiting when start-up
    // first handles messages. The window is still created once and then destroyed.
    headless::CloseWindow();  // the user closes the window before the first pump
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(gGameState, 0);  // never initialised, never ran a frame
    EXPECT_EQ(gLauncherCalls, 1);
    EXPECT_EQ(headless::Window().createCount, 1);
    EXPECT_FALSE(headless::Window().exists);
}

}  // namespace

// The scene chain of a real start on the headless machine: the launcher, the
// boot screens in order, the title and its menu, the game start with the
// prologue; and the title menu's items and mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/saved_state.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include <algorithm>
#include "engine/startup.h"
#include "shell/messages.h"
#include "shell/save_block.h"
#include "shell/title.h"
#include "tests/shell/screen_fixture.h"
#include "ui/choice_menu.h"

namespace {

// What a presented frame shows, told by what only that screen draws.
enum class Screen { Other, Settings, Logo, Splash, Title, TitleMenu, Story, Pact };

const char* Name(Screen s) {
    switch (s) {
        case Screen::Settings: return "settings";
        case Screen::Logo: return "logo";
        case Screen::Splash: return "splash";
        case Screen::Title: return "title";
        case Screen::TitleMenu: return "title_menu";
        case Screen::Story: return "story";
        case Screen::Pact: return "pact";
        default: return "other";
    }
}

class BootTest : public shelltest::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // References drawn as the screens draw them.
        logo_.assign(960 * 540, 0);
        SurfaceView v{logo_.data(), 0, 0, 960, 540, 1920};
        lx_ = (960 - gMainSheet.CellWidth(0)) / 2;
        ly_ = (540 - gMainSheet.CellHeight(0)) / 2 - 30;
        gMainSheet.DrawCell(v, ViewClip(v), lx_, ly_, 0);
        splash_.assign(960 * 540, 0);
        SurfaceView s{splash_.data(), 0, 0, 960, 540, 1920};
        gMainSheet.DrawCell(s, ViewClip(s), 0, 0, 1);
        caption_.assign(960 * 540, 0);
        SurfaceView c{caption_.data(), 0, 0, 960, 540, 1920};
        DrawTitleCaption(c);
    }

    Screen Classify() const {
        const std::vector<uint16_t>& f = headless::LastFrame();
        if (f.size() != 960u * 540u) return Screen::Other;
        auto at = [&f](int x, int y) { return f[size_t(y) * 960 + size_t(x)]; };
        if (gChoiceMenuState.grid && gChoiceMenuState.count == 6) return Screen::TitleMenu;
        if (gChoiceMenuState.grid && gChoiceMenuState.count == 2) return Screen::Pact;
        if (at(256, 8) == 2538 && at(300, 12) == 7399) return Screen::Settings;
        bool logo = true, splash = true, caption = false, captionAll = true;
        for (int y = 0; y < 300 && (logo || splash); ++y)
            for (int x = 0; x < 960; ++x) {
                const size_t i = size_t(y) * 960 + size_t(x);
                if (f[i] != logo_[i]) logo = false;
                if (f[i] != splash_[i]) splash = false;
            }
        for (int y = 512; y < 536; ++y)
            for (int x = 0; x < 200; ++x) {
                const size_t i = size_t(y) * 960 + size_t(x);
                if (caption_[i] == 0) continue;
                caption = true;
                if (f[i] != caption_[i]) captionAll = false;
            }
        if (logo) {
            // Not the black frames around it: the logo itself is there.
            const int cx = lx_ + gMainSheet.CellWidth(0) / 2, cy = ly_ + gMainSheet.CellHeight(0) / 2;
            if (logo_[size_t(cy) * 960 + size_t(cx)] == f[size_t(cy) * 960 + size_t(cx)] &&
                std::count(f.begin(), f.end(), 0) < int(f.size()))
                return Screen::Logo;
        }
        if (splash) return Screen::Splash;
        if (caption && captionAll) return Screen::Title;
        if (at(189, 350) != 0 && gTitleInputHandler && gGameMode == 1) return Screen::Story;
        return Screen::Other;
    }

    // Starts the game; on each present the screen is classified and, every
    // ten frames, the click that screen asks for is given.
    int RunGame(int closeAfterPact) {
        machine_.programPath = folder_.ProgramPath();
        headless::Reset(machine_);
        ResetFrameClock();
        headless::OnPresent([this, closeAfterPact](int presented) {
            const Screen s = Classify();
            if (seen_.empty() || seen_.back() != s) {
                seen_.push_back(s);
                if (s != Screen::Other) shelltest::Shot(std::string("boot_") + Name(s));
            }
            if (s == Screen::Pact) pactSeen_ = true;
            if (pactSeen_ && ++afterPact_ > closeAfterPact) headless::CloseWindow();
            if (presented > 4000) headless::CloseWindow();
            const int phase = presented % 10;
            int x = 900, y = 500;  // anywhere, away from what is checked
            if (s == Screen::Settings) x = 490, y = 451;   // OK
            if (s == Screen::TitleMenu) x = 480, y = 100;  // Game Start
            if (s == Screen::Pact) x = 619, y = 161;       // I accept
            if (s == Screen::Other || s == Screen::Logo) return;
            if (phase == 0) {
                headless::MouseMove(x, y);
                headless::LeftDown(x, y);
            } else if (phase == 3) {
                headless::LeftUp(x, y);
            }
        });
        return GameMain();
    }
    // The screens seen, Other left out.
    std::vector<Screen> Seen() const {
        std::vector<Screen> out;
        for (Screen s : seen_)
            if (s != Screen::Other && (out.empty() || out.back() != s)) out.push_back(s);
        return out;
    }

    std::vector<uint16_t> logo_, splash_, caption_;
    int lx_ = 0, ly_ = 0;
    std::vector<Screen> seen_;
    bool pactSeen_ = false;
    int afterPact_ = 0;
};

TEST_F(BootTest, FirstStartRunsLauncherLogoSplashTitleMenuAndThePrologue) {
    EXPECT_EQ(RunGame(200), 0);
    const std::vector<Screen> expected = {Screen::Settings, Screen::Logo,  Screen::Splash, Screen::Title,
                                          Screen::TitleMenu, Screen::Story, Screen::Pact,   Screen::Story};
    std::vector<Screen> seen = Seen();
    std::string all;
    for (Screen s : seen_) all += std::string(Name(s)) + " ";
    ASSERT_GE(seen.size(), expected.size()) << all;
    seen.resize(expected.size());
    std::string names;
    for (Screen s : Seen()) names += std::string(Name(s)) + " ";
    EXPECT_EQ(seen, expected) << names;
    // A new game's player id, its one invader class (the Fighter) and first
    // monster, and the prologue marked as seen once accepted.
    EXPECT_GE(gPlayerId, 1u);
    EXPECT_LE(gPlayerId, 65535u);
    EXPECT_EQ(gUnlockedClasses, 1u << (kKindFighter - kKindFirstHuman));
    EXPECT_EQ(gUnlockedMonsters, 1u);
    EXPECT_TRUE(gProgressFlags & 0x8);
    EXPECT_EQ(gGameMode, 1);
}

class TitleMenuTest : public shelltest::ShellScreenTest {};

TEST_F(TitleMenuTest, ItemsTwoToFiveAreMaskedUntilProgressBitSix) {
    const uint32_t kept = gProgressFlags;
    gProgressFlags = 0;
    EXPECT_EQ(TitleMenuMask(), 30u);
    gProgressFlags = 0x40;
    EXPECT_EQ(TitleMenuMask(), 0u);
    gProgressFlags = kept;
}

TEST_F(TitleMenuTest, MaskedMenuLetsOnlyGameStartAndExitBeChosen) {
    const uint32_t kept = gProgressFlags;
    gProgressFlags = 0;
    ASSERT_EQ(LoadTitleImages(), 0);
    ASSERT_EQ(LoadTitlePictures(), 0);
    // A click on item 2 (disabled) does nothing; then Esc cancels.
    std::map<int, std::function<void()>> steps;
    for (auto& [f, fn] : shelltest::ClickAt(5, 480, 158)) steps[f] = fn;
    steps[20] = [] { headless::KeyDown(kVkEscape); };
    steps[22] = [] { headless::KeyUp(kVkEscape); };
    script.Set(steps);
    gPlayKind = 0x7;
    EXPECT_EQ(RunTitleMenu(), 1);
    EXPECT_EQ(gChoiceMenuState.items[1].state, kButtonDisabled);
    EXPECT_EQ(gChoiceMenuState.items[4].state, kButtonDisabled);
    EXPECT_NE(gChoiceMenuState.items[0].state, kButtonDisabled);
    EXPECT_NE(gChoiceMenuState.items[5].state, kButtonDisabled);
    EXPECT_EQ(gPlayKind, 0x7u);  // cancelled before any item
    gProgressFlags = kept;
}

TEST_F(TitleMenuTest, EditAndPlayWithSlotThreeSetsTheSlotIndexAndNormal) {
    const uint32_t kept = gProgressFlags;
    gProgressFlags = 0x40;
    ASSERT_EQ(LoadTitleImages(), 0);
    ASSERT_EQ(LoadTitlePictures(), 0);
    std::map<int, std::function<void()>> steps;
    for (auto& [f, fn] : shelltest::ClickAt(5, 480, 158)) steps[f] = fn;  // Dungeon Edit & Play
    // The slot list: eight rows of 58 pixels centred 20 below the middle.
    const int top = (540 - 8 * 58) / 2 + 20;
    for (auto& [f, fn] : shelltest::ClickAt(25, 480, top + 2 * 58 + 27)) steps[f] = fn;  // File No.3
    steps[24] = [] { shelltest::Shot("edit_slots"); };
    script.Set(steps);
    gDungeonIndex = 5;
    gDifficulty = 0;
    EXPECT_EQ(RunTitleMenu(), 0);
    EXPECT_EQ(gPlayKind & 0x7u, 0x1u);
    EXPECT_EQ(gEditSlot, 3);
    EXPECT_EQ(gDungeonIndex, 0);
    EXPECT_EQ(gDifficulty, 1);
    gProgressFlags = kept;
}

}  // namespace

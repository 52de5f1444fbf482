// The play screens' fixture: the dungeon fixture's headless machine with the
// mode controller's, the selection's and the build phase's state reset, the
// hooks of the screens above recorded, message texts whose lines can be told
// apart in a presented frame, and scripted answers to modal panels.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/battle.h"
#include "dungeon/build_mode.h"
#include "dungeon/build_tools.h"
#include "dungeon/build_view.h"
#include "dungeon/field_renderer.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_hooks.h"
#include "dungeon/play_hud.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"
#include "engine/base/options.h"
#include "graphics/picture.h"
#include "platform/input.h"
#include "sound/sound.h"
#include "tests/dungeon/dungeon_fixture.h"
#include "ui/button_sets.h"
#include "ui/menu_grid.h"

namespace ptest {

using uitest::FramePixel;
using uitest::PlayedSounds;

// The text lines of a presented frame drawn with the test font: for each
// block of glyph bars, its top row and the number of glyphs in it.
inline std::vector<std::pair<int, int>> TextLines() {
    std::vector<std::pair<int, int>> out;
    const std::vector<uint16_t>& f = headless::LastFrame();
    if (f.size() < size_t(960 * 540)) return out;
    auto glyphsOnRow = [&](int y) {
        int n = 0;
        for (int x = 0; x + 7 < 960; ++x) {
            const uint16_t* p = &f[size_t(y) * 960 + size_t(x)];
            bool bar = true;
            for (int i = 0; i < 7; ++i) bar = bar && p[i] == uitest::kGlyphColour;
            if (bar && p[7] != uitest::kGlyphColour && (x == 0 || p[-1] != uitest::kGlyphColour)) {
                ++n;
                x += 7;
            }
        }
        return n;
    };
    for (int y = 1; y < 540; ++y) {
        const int n = glyphsOnRow(y);
        if (n > 0 && glyphsOnRow(y - 1) != n) out.push_back({y, n});
    }
    return out;
}

// Every text line shown in any frame presented while it is installed.
class TextRecorder {
public:
    void Record() {
        for (const auto& line : TextLines()) seen.insert(line);
    }
    bool Saw(int row, int glyphs) const { return seen.count({row, glyphs}) != 0; }
    bool SawGlyphs(int glyphs) const {
        for (const auto& l : seen)
            if (l.second == glyphs) return true;
        return false;
    }
    std::set<std::pair<int, int>> seen;
};

// The top bar row of a one-line in-game message panel with offset y.
inline int MessageRow(int yOffset) { return 262 + yOffset + uitest::kBarTop; }

// Texts of one ASCII glyph per character, so a test tells the messages apart by length.
struct TestTexts {
    const char* gameMenu[4] = {"SSSSSS", "AAAAAAA", "HHHHHHHH", "BBBBBBBBB"};
    const char* battle[2] = {"%s", "EEEEEEEEEEE"};
    const char* returnToTitle[2] = {"TTTTTTTTTTTTT", "TTTTTTTTTTTTTT"};
    const char* selectTips[6] = {"1", "22", "333", "4444", "55555", "666666"};
    const char* queenForms[3] = {"Q", "QQ", "QQQ"};
    const char* buildMenu[6] = {"M1", "M2", "M3", "M4", "M5", "M6"};
    const char* tooltips[35] = {};
    const char* hints[10] = {"", "", "", "", "", "", "", "", "", ""};
    const char* questions[7] = {"BACKTOSELECT", "RESTORE", "U", "U", "U", "WEAPON%s", "NOTUSABLE"};
    const char* hintsPages[1] = {""};
};

class PlayTest : public dtest::DungeonTest {
protected:
    void SetUp() override {
        dtest::DungeonTest::SetUp();
        ResetPlayState();
        gBgmEnabled = 0;  // music choices are recorded without loading a track
        // The in-game screens' background picture, as entering play makes it.
        ASSERT_EQ(gTitleImages[0].Create(960, 540), 0);
        gTitleImages[0].Clear();
        kept_ = Slots{gMsgGameMenu, gMsgBattle, gMsgReturnToTitle, gMsgConfirmSave, gMsgConfirmLoad,
                      gMsgSelectTips, gMsgQueenForms, gMsgBuildMenu, gMsgConfirmStartBattle, gMsgNoHumans,
                      gMsgNoTreasure, gMsgEntrancesNotConnected, gMsgUnreachableChest, gMsgNotEnoughGhost,
                      gMsgBuildTooltips, gMsgBuildHints, gMsgBuildQuestions, gMsgGameHints};
        for (const char*& t : texts_.tooltips) t = "";
        gMsgGameMenu = texts_.gameMenu;
        gMsgBattle = texts_.battle;
        gMsgReturnToTitle = texts_.returnToTitle;
        gMsgConfirmSave = "SAVE";
        gMsgConfirmLoad = "LOAD";
        gMsgSelectTips = texts_.selectTips;
        gMsgQueenForms = texts_.queenForms;
        gMsgBuildMenu = texts_.buildMenu;
        gMsgConfirmStartBattle = "START%s";
        gMsgNoHumans = "H";
        gMsgNoTreasure = "TT";
        gMsgEntrancesNotConnected = "EEE";
        gMsgUnreachableChest = "C%d,%d";
        gMsgNotEnoughGhost = "GGGGG";
        gMsgBuildTooltips = texts_.tooltips;
        gMsgBuildHints = texts_.hints;
        gMsgBuildQuestions = texts_.questions;
        gMsgGameHints = texts_.hintsPages;
    }
    void TearDown() override {
        gMsgGameMenu = kept_.gameMenu;
        gMsgBattle = kept_.battle;
        gMsgReturnToTitle = kept_.returnToTitle;
        gMsgConfirmSave = kept_.confirmSave;
        gMsgConfirmLoad = kept_.confirmLoad;
        gMsgSelectTips = kept_.selectTips;
        gMsgQueenForms = kept_.queenForms;
        gMsgBuildMenu = kept_.buildMenu;
        gMsgConfirmStartBattle = kept_.confirmStart;
        gMsgNoHumans = kept_.noHumans;
        gMsgNoTreasure = kept_.noTreasure;
        gMsgEntrancesNotConnected = kept_.notConnected;
        gMsgUnreachableChest = kept_.unreachable;
        gMsgNotEnoughGhost = kept_.notEnoughGhost;
        gMsgBuildTooltips = kept_.tooltips;
        gMsgBuildHints = kept_.hints;
        gMsgBuildQuestions = kept_.questions;
        gMsgGameHints = kept_.gameHints;
        ResetPlayState();
        gBgmEnabled = 1;
        gTitleImages[0].Free();
        dtest::DungeonTest::TearDown();
    }

    static void ResetPlayState() {
        gEditorFlags = 0;
        gGameMode = 0;
        gPlayKind = 0;
        gProgressFlags = 0;
        gDungeonIndex = 0;
        gLastStoryDungeon = 0;
        gDifficulty = 0;
        gEditSlot = 1;
        std::memset(gProgress, 0, sizeof gProgress);
        std::memset(gUnlockedTools, 0, sizeof gUnlockedTools);
        gUnlockedTools[1] = gUnlockedTools[2] = gUnlockedTools[9] = 1;
        gUnlockedMonsters = 1;
        gSpecialUnlocks = 0;
        gHumanTotal = 0;
        gHumansLeft = 0;
        gZombieStock = 0;
        gQueenMpCap = 7;
        gServerDay = 0;
        gDailyScore = 0;
        std::memset(gUndoSlots, 0, sizeof gUndoSlots);
        gSelectedTool = 1;
        gPlayHooks = PlayHooks{};
        gOptions.flags = 0;
        gRangeStartCell = -1;
        gSaveLoadResult = 0;
        gSelectTipShown = 0;
        gSelectArrowFlash[0] = gSelectArrowFlash[1] = 0;
        gBgmIndex = -1;
        gLastHitSound = 0;
        gHitSoundRun = 0;
        gCastVoiceCooldown = 0;
        gNextCastVoice = 1;
        gHoveredButton = -1;
        gMenuGrid.cursor = -1;
        SetModeFrameHook(nullptr);
        ShowPendingSaveNoticeDiscard();
        std::memset(gDungeonName, 0, sizeof gDungeonName);
    }
    // Answers a pending save notice so that it does not reach the next test.
    static void ShowPendingSaveNoticeDiscard() {
        if (!IsSaveNoticePending()) return;
        headless::OnPresent([n = 0](int) mutable {
            if (++n % 2) headless::KeyDown(kVkReturn);
            else headless::KeyUp(kVkReturn);
        });
        ShowPendingSaveNotice();
        headless::OnPresent(nullptr);
        headless::KeyUp(kVkReturn);
    }

    // Enter goes down and up on alternate frames: every panel, box and menu
    // shown meanwhile takes its first choice. The text lines of every
    // presented frame are recorded.
    void AnswerWith(int vk) {
        headless::OnPresent([this, vk, n = 0](int) mutable {
            text.Record();
            if (++n % 2) headless::KeyDown(vk);
            else headless::KeyUp(vk);
            if (n > 2000) {
                ADD_FAILURE() << "still answering after 2000 frames";
                headless::CloseWindow();
            }
        });
    }
    // Answers the first n modal steps with `first`, the rest with `then`.
    void AnswerThen(int first, int n, int then) {
        headless::OnPresent([this, first, n, then, k = 0](int) mutable {
            text.Record();
            const int step = k / 2;
            const int vk = step < n ? first : then;
            if (k++ % 2 == 0) headless::KeyDown(vk);
            else headless::KeyUp(vk);
            if (k > 4000) headless::CloseWindow();
        });
    }
    void StopAnswering() {
        headless::OnPresent(nullptr);
        headless::KeyUp(kVkReturn);
        headless::KeyUp(kVkEscape);
        ResetInput();
    }
    // The held keys of one frame: the queued events are taken in, then the input is updated.
    static void Frame() {
        PumpMessages();
        UpdateInput();
    }

    TextRecorder text;

private:
    struct Slots {
        const char* const* gameMenu;
        const char* const* battle;
        const char* const* returnToTitle;
        const char* confirmSave;
        const char* confirmLoad;
        const char* const* selectTips;
        const char* const* queenForms;
        const char* const* buildMenu;
        const char* confirmStart;
        const char* noHumans;
        const char* noTreasure;
        const char* notConnected;
        const char* unreachable;
        const char* notEnoughGhost;
        const char* const* tooltips;
        const char* const* hints;
        const char* const* questions;
        const char* const* gameHints;
    };
    Slots kept_{};
    TestTexts texts_;
};

}  // namespace ptest

// The download screens' fixture: the shell screens' headless machine with a
// program folder of its own, the play state and the hooks the downloads fill
// in put back after every test, a scripted player who works the boxes and
// tables step by step, and the files of the "UserDG" folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dungeon/dg_file.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/results.h"
#include "dungeon/saved_state.h"
#include "engine/base/memory.h"
#include "engine/base/options.h"
#include "online/http.h"
#include "online/service_settings.h"
#include "platform/input.h"
#include "shell/achievements.h"
#include "shell/save_block.h"
#include "tests/dungeon/image_fixture.h"
#include "tests/online/service_fixture.h"
#include "tests/shell/screen_fixture.h"
#include "ui/message_box.h"
#include "ui/table_view.h"

namespace dltest {

using Bytes = std::vector<uint8_t>;
using Step = std::function<bool()>;

inline Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// One record of "sc.dat" as the file holds it.
inline Bytes ScoreRecord(const std::string& name, int32_t score) {
    Bytes r(260, 0);
    std::memcpy(r.data(), name.data(), name.size());
    for (int k = 0; k < 4; ++k) r[256 + size_t(k)] = uint8_t(uint32_t(score) >> (8 * k));
    return r;
}
inline Bytes ScoreFile(const std::vector<std::pair<std::string, int32_t>>& records) {
    Bytes out;
    for (const auto& [name, score] : records) {
        const Bytes r = ScoreRecord(name, score);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// The number of times a sound effect has played since the log was cleared.
inline int SoundCount(int slot) {
    int n = 0;
    for (const auto& r : headless::AudioLog())
        if (r.op == headless::AudioOp::Play && r.slot == slot) ++n;
    return n;
}

class DownloadTest : public shelltest::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        if (IsSkipped()) return;
        kept_.playKind = gPlayKind;
        kept_.editorFlags = gEditorFlags;
        kept_.difficulty = gDifficulty;
        kept_.editSlot = gEditSlot;
        kept_.options = gOptions.flags;
        kept_.hooks = gPlayHooks;
        kept_.achievements = gAchievementBits;
        std::memcpy(kept_.userDungeon, gUserDungeonName, sizeof kept_.userDungeon);
        gPlayKind = 0;
        gEditorFlags = 0;
        gDifficulty = 1;
        gEditSlot = 1;
        gOptions.flags = 0;  // no auto-save
        std::memset(&gAchievementBits, 0, sizeof gAchievementBits);
        std::memset(gUserDungeonName, 0, sizeof gUserDungeonName);
        // The downloads' play hooks are those the game's start state installed.
        gPlayHooks.bootScene = [](int32_t) -> int32_t { return 0; };
    }
    void TearDown() override {
        headless::OnPresent(nullptr);
        headless::KeyUp(kVkReturn);
        headless::KeyUp(kVkEscape);
        gPlayKind = kept_.playKind;
        gEditorFlags = kept_.editorFlags;
        gDifficulty = kept_.difficulty;
        gEditSlot = kept_.editSlot;
        gOptions.flags = kept_.options;
        gPlayHooks = kept_.hooks;
        gAchievementBits = kept_.achievements;
        std::memcpy(gUserDungeonName, kept_.userDungeon, sizeof kept_.userDungeon);
        ShellScreenTest::TearDown();
    }

    std::string UserDg(const std::string& name = "") const { return Path("UserDG/" + name); }

    // A valid DG file of a small dungeon named `title` at path.
    static void WriteDungeonFile(const std::string& path, const char* title) {
        dungeon_test::SetSampleDungeon();
        std::snprintf(gDungeonName, sizeof gDungeonName, "%s", title);
        CMemBuffer image;
        ASSERT_EQ(image.Alloc(kDungeonImageSize), 0);
        BuildDungeonImage(reinterpret_cast<DungeonImage*>(image.data));
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(WriteDgFile(headless::ToCp932(path.c_str()).c_str(), image.data, gDungeonName), 1);
    }

    // The player: one step after another, each run once per presented frame
    // until it reports done. A run still going after 4,000 frames fails.
    void Play(std::vector<Step> steps) {
        headless::OnPresent([steps = std::move(steps), i = size_t(0), n = 0](int) mutable {
            if (++n == 4000) {
                ADD_FAILURE() << "the screen still runs after 4000 frames (step " << i << ")";
                headless::CloseWindow();
            }
            if (i < steps.size() && steps[i]()) ++i;
        });
    }
    static Step Frames(int n) {
        return [n, k = 0]() mutable { return ++k >= n; };
    }
    static Step Until(std::function<bool()> f) { return f; }
    // Waits until the sound has played `count` times in all, then a few frames more.
    static Step AfterSound(int slot, int count = 1) {
        return [slot, count, k = 0]() mutable {
            if (k == 0 && SoundCount(slot) < count) return false;
            return ++k >= 4;
        };
    }
    static Step Key(int vk) {
        return [vk, k = 0]() mutable {
            if (k == 0) headless::KeyDown(vk);
            if (k == 2) headless::KeyUp(vk);
            return ++k == 4;
        };
    }
    static Step Click(int x, int y, bool right = false) {
        return [x, y, right, k = 0]() mutable {
            if (k == 0) headless::MouseMove(x, y);
            if (k == 1) right ? headless::RightDown(x, y) : headless::LeftDown(x, y);
            if (k == 3) right ? headless::RightUp(x, y) : headless::LeftUp(x, y);
            return ++k == 6;
        };
    }
    // A click on button 0 or 1 of the message box now open.
    static Step ClickBox(int button) {
        return [button, k = 0, x = 0, y = 0]() mutable {
            if (k == 0) {
                if (!gMessageBoxState.grid || !gMessageBoxState.armed) return false;
                const UiButton& b = gMessageBoxState.buttons[button];
                x = b.x + b.w / 2;
                y = b.y + b.h / 2;
                headless::MouseMove(x, y);
            }
            if (k == 1) headless::LeftDown(x, y);
            if (k == 3) headless::LeftUp(x, y);
            return ++k == 6;
        };
    }
    // Dismisses the in-game message now shown (after its delay) with a click.
    static Step Dismiss() {
        return [k = 0, click = Click(480, 300)]() mutable { return ++k > 20 && click(); };
    }
    static Step Do(std::function<void()> f) {
        return [f] {
            f();
            return true;
        };
    }
    static Step Shot(const std::string& name) {
        return Do([name] { shelltest::Shot(name); });
    }

    // The centre of a table row (0 the first visible one) in a column, for a
    // table of these column widths at y 72.
    static std::pair<int, int> RowCentre(const std::vector<int>& widths, int column, int row) {
        std::vector<TableColumn> cols(widths.size() + 1);
        for (size_t i = 0; i < widths.size(); ++i) cols[i].width = int16_t(widths[i]);
        int x = CenterTableX(cols.data(), int32_t(widths.size())) + 4;
        for (int c = 0; c < column; ++c) x += widths[size_t(c)];
        return {x + widths[size_t(column)] / 2, 72 + 4 + 24 + 24 * row + 12};
    }

private:
    struct Kept {
        uint32_t playKind = 0;
        uint32_t editorFlags = 0;
        uint8_t difficulty = 0;
        uint8_t editSlot = 0;
        uint32_t options = 0;
        PlayHooks hooks{};
        AchievementBits achievements{};
        char userDungeon[kScoreRowNameBytes] = {};
    };
    Kept kept_;
    testing_support::ServiceSettingsGuard settings_;
};

}  // namespace dltest

// Small battles for the tests of the game's script engine, the MQ commands,
// the battle tick and the queen: an ASCII map drawn from the top-left cell,
// actors placed by kind, program texts in the human block, and the message
// boxes shown while they run. Every case starts from a fresh machine and a
// fresh battle, and the fixture puts the shared state back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/dungeon_core.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "engine/input.h"
#include "engine/base/random.h"
#include "platform/headless/headless.h"
#include "engine/base/options.h"
#include "tests/support/main_window.h"

namespace battletest {

// Map characters: '#' wall, '.' floor, 'C' a heal-potion chest on floor,
// 'T' a floor spear on floor, 'E' an entrance (row 0 only); anything else rock.
inline void DrawMap(const std::vector<std::string>& rows) {
    for (int32_t i = 0; i < kGridCells; ++i) MakeRock(CellAt(i));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            DungeonCell& c = CellAt(int32_t(x), int32_t(y));
            switch (rows[y][x]) {
            case '#': MakeWall(c); break;
            case '.': DigCell(c); break;
            case 'C': DigCell(c); c.trapKind = 14; break;
            case 'T': DigCell(c); c.trapKind = 11; break;
            case 'E': PlaceEntrance(int32_t(x)); break;
            default: break;
            }
        }
    UpdateOpenSides();
}

inline void ResetBattleState() {
    BuildTrigTables();
    std::memset(&gDungeonGrid, 0, sizeof gDungeonGrid);
    std::memset(&gHumanBlock, 0, sizeof gHumanBlock);
    std::memset(gActorTable, 0, sizeof *gActorTable);
    std::memset(&gSavedQueen, 0, sizeof gSavedQueen);
    gActorEnd = 2;
    gMonsterCount = 0;
    gHumanCount = 0;
    ClearProjectiles();
    ConstructGameEngine();
    gBattleTick = 0;
    gBattleResult = 0;
    gBattleRunning = 1;
    gArrivalIndex = 0;
    gArrivalCountdown = 0;
    gHumansLeft = 0;
    gSeenHumans = 0;
    gGhost = 0;
    gZombieStock = 0;
    gQueenMpCap = 0;
    gQueenForm = 0;
    gExtraQueenForms = 0;
    gMoneyFlash = 0;
    gPlayKind = 0;
    gEditorFlags = 0;
    gScrollX = gScrollY = 0;
    gHeldKeys = gHeldDirs = 0;
    gMouseX = gMouseY = 0;
    SeedRandom(1);
}

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenMainWindow();
        ResetBattleState();
        gPlayKind = kPlayDownloaded;  // no panels open unless a case asks for them
        // ... and no downloaded file is reloaded or scored: the battle's tests
        // stand apart from the download screens and their "UserDG" folder.
        gPlayHooks.runPlayListScreen = nullptr;
        gPlayHooks.loadChosenUserDungeon = nullptr;
        gPlayHooks.loadScoreFile = nullptr;
        gPlayHooks.saveScoreFile = nullptr;
        gHumanBlock.timeLimit = 12000;
        AnswerResultScreens();
    }
    // The result screens of a decided battle wait for clicks: Enter goes down
    // and up on alternate frames, so each takes its first choice.
    static void AnswerResultScreens() {
        headless::OnPresent([n = 0](int) mutable {
            if (++n % 2) headless::KeyDown(kVkReturn);
            else headless::KeyUp(kVkReturn);
        });
    }
    void TearDown() override {
        headless::OnPresent(nullptr);
        headless::KeyUp(kVkReturn);
        ResetInput();
        ResetBattleState();
    }

    // The queen at cell (x, y), as a battle set-up leaves her.
    static Actor& PlaceQueen(int32_t x, int32_t y) {
        CreateActor(kKindQueen, kQueenIndex, 0, 1);
        Actor& q = Queen();
        q.x = float(16 * x + 8);
        q.y = float(16 * y + 8);
        q.direction = 4;
        EnterCell(q, CellAt(x, y));
        return q;
    }

    // A monster or an invader at cell (x, y); invaders carry the side bit.
    static Actor& Place(int32_t kind, int32_t x, int32_t y, int32_t scriptSlot = 0, int32_t level = 1) {
        const int32_t index = CreateActor(kind, 0, scriptSlot, level);
        EXPECT_NE(index, 0);
        if (kind >= kKindFirstHuman) ActorAt(index).flags |= kActorHuman;
        Actor* a = SpawnActor(x, y, kind, index);
        EXPECT_NE(a, nullptr);
        return ActorAt(index);
    }

    // Writes program slot n's text and compiles every program anew.
    static void Program(int32_t slot, const std::string& text) {
        std::snprintf(gHumanBlock.scripts[slot].text, kScriptSlotBytes, "%s", text.c_str());
        CompileAllScripts();
    }

    static int32_t Cell(const char* name) { return gGameEngine.memory[ScriptCell(name[0], std::atoi(name + 1))]; }
    static void SetCell(const char* name, int32_t v) { gGameEngine.memory[ScriptCell(name[0], std::atoi(name + 1))] = v; }

    // The texts of the message boxes shown so far (UTF-8).
    static std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        for (const auto& b : headless::Boxes()) out.push_back(b.text);
        return out;
    }
};

// A small battle around one invader (the actor) at (10, 10) facing down: a
// friend at (12, 10), a slime child at (11, 11), a chest at (8, 10) and the
// queen at (4, 15), on a floor from column 3 to 17, rows 5 to 15. The actor
// runs script slot 1, the friend slot 2.
class InvaderSceneTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::vector<std::string> rows(5, "");
        for (int y = 5; y <= 15; ++y) rows.push_back("   ...............");
        DrawMap(rows);
        CellAt(8, 10).trapKind = 14;
        PlaceQueen(4, 15);
        actor = &Place(kKindFighter, 10, 10, 1, 3);
        actor->direction = 4;
        actor->heading = 0.0f;
        friendly = &Place(kKindKnight, 12, 10, 2);
        slime = &Place(kKindSlimeChild, 11, 11);
    }

    Actor* actor = nullptr;
    Actor* friendly = nullptr;
    Actor* slime = nullptr;
};

}  // namespace battletest

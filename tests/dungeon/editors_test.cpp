// The editors of Dungeon Edit & Play: the Human Settings list (adding,
// dragging, deleting, the shifts of the tool menu, the keyboard cursor), the
// per-human dialog with its item handed back, the stats panel, the program
// label, the dungeon settings' limits and the restore of every way out but
// OK, and the item
// selection in its three modes.
#include "dungeon/dungeon_settings.h"
#include "dungeon/game_script.h"
#include "dungeon/human_settings.h"
#include "dungeon/item_select.h"
#include "tests/dungeon/play_fixture.h"
#include "ui/button_sets.h"
#include "ui/message_box.h"
#include "platform/headless/headless.h"
#include "shell/play_hooks.h"

namespace {

using ptest::PlayTest;

// Runs the editors' own blocking loops without a player. A test hands a list of input steps to
// Script, then calls the screen; each presented frame polls the current step, which sends one
// mouse or key event or checks a condition, until a step closes the screen and the call returns.
// The tests then look at the global dungeon data, which the rows, scripts and settings share.
// StopAnswering must follow each run, because steps may hold references to the test's local
// variables.
class EditorsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        gPlayKind = kPlayEditAndPlay;
        gUnlockedClasses = 0x3FFF;
        // Sets 27 bits, one for each item from 1 to 27; item n uses bit n - 1.
        gUnlockedItems = 0x7FFFFFF;
    }
    void TearDown() override {
        // The step list goes first, so that no frame presented during the rest of the teardown can
        // run it.
        StopAnswering();
        gUnlockedClasses = 0;
        gUnlockedItems = 0;
        gItemSelectResult = 0;
        PlayTest::TearDown();
    }
    static WaveEntry& Row(int i) { return gHumanBlock.rows[i]; }
    // n humans added one after the other as the list adds them.
    static void AddHumans(int n, int kind = kKindFighter) {
        // The current count is also the index of the first free cell, so each press adds at the
        // end. A failed ASSERT leaves only this helper, not the test that called it.
        for (int i = 0; i < n; ++i) ASSERT_EQ(PressHumanCell(kind, gHumanBlock.count, 1, gHumanBlock.count), 0);
    }
    // Input steps, one taken each time a frame is presented once the step before it is done.
    void Script(std::vector<std::function<bool()>> steps) {
        // The steps are moved into the callback, which outlives this call, and i and n keep their
        // values from frame to frame.
        headless::OnPresent([steps = std::move(steps), i = size_t(0), n = 0](int) mutable {
            // A step that never finishes would keep the screen's loop running for good. After 3000
            // frames the window is closed instead, which ends the run with a failure.
            if (++n > 3000) headless::CloseWindow();
            // At most one step is called per frame. The next one starts on the following frame, so
            // two events never share a frame.
            if (i < steps.size() && steps[i]()) ++i;
        });
    }
    // A click at (x, y) in three presents: move, press, release.
    static std::function<bool()> Click(int x, int y) {
        // The counter lives in the closure, so each step object serves once; a fresh copy starts
        // again from 0. The fourth call sends nothing and returns true, which gives the screen a
        // frame to handle the release.
        return [x, y, k = 0]() mutable {
            if (k == 0) headless::MouseMove(x, y);
            if (k == 1) headless::LeftDown(x, y);
            if (k == 2) headless::LeftUp(x, y);
            return ++k == 4;
        };
    }
    static std::function<bool()> Key(int vk) {
        // Key down, key up, then one idle frame; the third call returns true.
        return [vk, k = 0]() mutable {
            if (k == 0) headless::KeyDown(vk);
            if (k == 1) headless::KeyUp(vk);
            return ++k == 3;
        };
    }
    // The condition itself is the step: it is asked once per frame, with the frame limit in Script
    // as the only timeout.
    static std::function<bool()> Until(std::function<bool()> f) { return f; }
    // n presents without input: a screen's opening darkening, release wait and dissolve.
    static std::function<bool()> Frames(int n) {
        return [n, k = 0]() mutable { return ++k >= n; };
    }
};

TEST_F(EditorsTest, AddingTakesTheFirstFreeCellWithItsOwnProgram) {
    AddHumans(2, kKindKnight);
    ASSERT_EQ(gHumanBlock.count, 2);
    EXPECT_EQ(Row(1).kind, kKindKnight);
    EXPECT_EQ(Row(1).level, 1);
    EXPECT_EQ(Row(1).wait, 1);
    EXPECT_EQ(Row(1).item, 0);
    EXPECT_EQ(Row(1).potions, 0);
    // Two humans of the same kind still get separate slots, so editing one program leaves the
    // other alone.
    EXPECT_NE(Row(0).scriptSlot, Row(1).scriptSlot);
    char expected[kScriptSlotBytes];
    CopyDefaultScript(kKindKnight, expected);
    EXPECT_STREQ(gHumanBlock.scripts[Row(1).scriptSlot].text, expected);
    // A cell past the first free one adds nothing.
    EXPECT_EQ(PressHumanCell(kKindFighter, 5, 1, 2), 0);
    // The ignored press also returned 0, so only the count and the row show that nothing was
    // added.
    EXPECT_EQ(gHumanBlock.count, 2);
    EXPECT_EQ(Row(5).kind, 0);
}

TEST_F(EditorsTest, TheListEndsAtCell101AndCountsAreHeldOnSync) {
    AddHumans(101);
    // The cursor may stand on the first free cell: with 101 humans that is cell 101, the last of
    // 102 counted from 0.
    EXPECT_EQ(MoveHumanKeyCursor(100, kDir2, 101), 101);
    AddHumans(1);
    EXPECT_EQ(gHumanBlock.count, 102);
    EXPECT_EQ(PressHumanCell(kKindFighter, 102, 1, 102), 0);  // no cell beyond
    EXPECT_EQ(gHumanBlock.count, 102);
    EXPECT_EQ(MoveHumanKeyCursor(100, kDir2, 102), 101);     // never past cell 101
    // Counts out of range, such as a loaded file could bring, are held to 0..102, and the total
    // and the number left follow the corrected value.
    gHumanBlock.count = 127;
    SyncHumanCount();
    EXPECT_EQ(gHumanBlock.count, 102);
    EXPECT_EQ(gHumanTotal, 102);
    gHumanBlock.count = -4;
    SyncHumanCount();
    EXPECT_EQ(gHumanBlock.count, 0);
    EXPECT_EQ(gHumansLeft, 0);
}

TEST_F(EditorsTest, DeletingMovesTheLaterHumansUpWithTheirPrograms) {
    AddHumans(10);
    for (int i = 0; i < 10; ++i) {
        // Level and program text tag each human: row i gets level i + 1 and the text "P" with i,
        // so a later mix-up of rows or programs can be seen.
        Row(i).level = uint8_t(i + 1);
        std::snprintf(gHumanBlock.scripts[Row(i).scriptSlot].text, kScriptSlotBytes, "P%d", i);
    }
    // Read before the deletion, since row 4 holds the next human afterwards.
    const int freed = Row(4).scriptSlot;
    DeleteHuman(4);
    ASSERT_EQ(gHumanBlock.count, 9);
    for (int i = 4; i < 9; ++i) {
        // Row i now holds the human from row i + 1. Row 4, for example, has level 6 and program
        // P5.
        EXPECT_EQ(Row(i).level, i + 2);
        char text[8];
        std::snprintf(text, sizeof text, "P%d", i + 1);
        EXPECT_STREQ(gHumanBlock.scripts[Row(i).scriptSlot].text, text);
    }
    EXPECT_EQ(Row(9).kind, 0);
    // Emptying the text is what frees the slot for the next human.
    EXPECT_EQ(gHumanBlock.scripts[freed].text[0], 0);
    AddHumans(1);
    EXPECT_EQ(Row(9).scriptSlot, freed);  // the freed slot goes to the next human
}

TEST_F(EditorsTest, ShiftsOfTheToolMenuStayInRange) {
    AddHumans(3);
    Row(0).level = 1;
    Row(1).level = 30;
    Row(2).level = 12;
    Row(0).potions = 0;
    Row(1).potions = 30;
    Row(2).potions = 7;
    Row(3).level = 5;  // a free row is not touched
    // Levels stay within 1..30 and potions within 0..30, each row held on its own. Here 1, 30 and
    // 12 become 1, 29 and 11: the first is already at the bottom.
    ShiftAllLevels(-1);
    EXPECT_EQ(Row(0).level, 1);
    EXPECT_EQ(Row(1).level, 29);
    EXPECT_EQ(Row(2).level, 11);
    ShiftAllLevels(1);
    ShiftAllLevels(1);
    EXPECT_EQ(Row(1).level, 30);
    ShiftAllHealItems(1);
    EXPECT_EQ(Row(0).potions, 1);
    EXPECT_EQ(Row(1).potions, 30);
    ShiftAllHealItems(-1);
    ShiftAllHealItems(-1);
    // Row 0 goes 0, 1, 0, 0 and row 2 goes 7, 8, 7, 6. A shift held at a limit is lost, so
    // shifting up and back need not restore the old values.
    EXPECT_EQ(Row(0).potions, 0);
    EXPECT_EQ(Row(2).potions, 6);
    EXPECT_EQ(Row(3).level, 5);
    ClearAllHumans();
    EXPECT_EQ(gHumanBlock.count, 0);
    EXPECT_EQ(Row(0).kind, 0);
    // With every slot free the first one handed out is 1, not 0.
    EXPECT_EQ(AllocScriptSlot(), 1);
}

TEST_F(EditorsTest, TheKeyboardCursorFollowsTheSerpentine) {
    // Rows have 17 cells. The first runs from right to left and the second from left to right, so
    // moving left from 0 gives 1, but moving right from 17 gives 18. Going down mirrors the place:
    // 3 leads to 33 - 3 = 30. From -1, no cell, the cursor moves as if from 0, and 90 would lead
    // to 113 but is held at 101.
    struct Case {
        int from;
        uint16_t dir;
        int to;
    } cases[] = {
        {20, kDir8, 13}, {3, kDir2, 30}, {0, kDir4, 1}, {1, kDir6, 0}, {17, kDir6, 18}, {18, kDir4, 17},
        {0, kDir6, 0}, {-1, kDir4, 1}, {16, kDir2, 17}, {90, kDir2, 101},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveHumanKeyCursor(c.from, c.dir, 102), c.to) << c.from;
    // Cell 30 lies below, but with ten humans the cursor stops at the free cell 10.
    EXPECT_EQ(MoveHumanKeyCursor(3, kDir2, 10), 10);  // within 0..count
    int x, y;
    // Cells are 50 pixels apart and rows 70. Cell 0 is at the right end, x 855; cell 17 lies one
    // row lower at the left end, x 55, straight under cell 16.
    HumanCellPosition(0, &x, &y);
    EXPECT_EQ(x, 855);
    EXPECT_EQ(y, 24);
    HumanCellPosition(17, &x, &y);
    EXPECT_EQ(x, 55);
    EXPECT_EQ(y, 94);
    // The facing follows the direction of the row: cell 5 is in the first row, cell 20 in the
    // second.
    EXPECT_EQ(HumanFacingInCell(5), 2);
    EXPECT_EQ(HumanFacingInCell(20), 6);
}

TEST_F(EditorsTest, DraggingSwapsTheOrderOfArrival) {
    AddHumans(8);
    Row(3).kind = kKindKnight;
    Row(7).kind = kKindWizard;
    const int slot3 = Row(3).scriptSlot, slot7 = Row(7).scriptSlot;
    int x3, y3, x7, y7, xe, ye;
    HumanCellPosition(3, &x3, &y3);
    HumanCellPosition(7, &x7, &y7);
    HumanCellPosition(30, &xe, &ye);
    // The button has to be down already when the cell is pressed, so the events are pumped and the
    // input state updated before the call. The 20 pixels put the pointer inside the cell.
    headless::MouseMove(x3 + 20, y3 + 20);
    headless::LeftDown(x3 + 20, y3 + 20);
    PumpMessages();
    UpdateInput();
    // Runs while PressHumanCell waits for the release: the first frame carries the pointer to cell
    // 7, the second lets go there. The coordinates are held by reference, which works because the
    // call returns before they go out of scope.
    Script({[&, k = 0]() mutable {
        if (k == 0) headless::MouseMove(x7 + 20, y7 + 20);
        if (k == 1) headless::LeftUp(x7 + 20, y7 + 20);
        return ++k == 2;
    }});
    ASSERT_EQ(PressHumanCell(kKindFighter, 3, 0, 8), 0);
    StopAnswering();
    EXPECT_EQ(Row(3).kind, kKindWizard);
    EXPECT_EQ(Row(7).kind, kKindKnight);
    EXPECT_EQ(Row(3).scriptSlot, slot7);  // programs travel with their humans
    EXPECT_EQ(Row(7).scriptSlot, slot3);

    // Onto an empty cell: nothing changes and no dialog opens.
    headless::MouseMove(x3 + 20, y3 + 20);
    headless::LeftDown(x3 + 20, y3 + 20);
    PumpMessages();
    UpdateInput();
    Script({[&, k = 0]() mutable {
        if (k == 0) headless::MouseMove(xe + 20, ye + 20);
        if (k == 1) headless::LeftUp(xe + 20, ye + 20);
        return ++k == 2;
    }});
    // Cell 30 is free, since only cells 0 to 7 are taken, so this drop has no human to swap with.
    ASSERT_EQ(PressHumanCell(kKindFighter, 3, 0, 8), 0);
    StopAnswering();
    EXPECT_EQ(Row(3).kind, kKindWizard);
    EXPECT_EQ(gHumanBlock.count, 8);
}

class HumanDialogTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        AddHumans(2);
        Row(1).kind = kKindKnight;
        Row(1).item = 5;
        // The counter is static and outlives each test, so it starts from 0 here.
        programs_ = 0;
        // The lambda captures nothing, so it can't reach the fixture object; the counter it raises
        // is static for that reason.
        gPlayHooks.editScriptDialog = [](char* text, int32_t, int32_t kind) -> int32_t {
            ++programs_;
            EXPECT_EQ(kind, kKindFighter);
            text[0] = 0;  // the player empties the program
            return 1;
        };
    }
    // Opens the dialog of row 0, chooses item 5 in the item list, then leaves with the last steps.
    void ChooseItemFiveThen(std::vector<std::function<bool()>> last) {
        // Opens the item list from the dialog, waits until the list's button set is active, takes
        // item 5 and waits until the dialog holds it. The conditions matter because a click sent
        // during a screen change could be lost; the last 15 frames let the dialog come back before
        // the way out is tried.
        std::vector<std::function<bool()>> steps = {Frames(15), Click(400, 215), Frames(15), Until([] { return gCurrentButtonSet == 2; }),
                                                    Click(600, 140), Until([] { return GetHumanDialogItem() == 5; }), Frames(15)};
        for (auto& s : last) steps.push_back(std::move(s));
        Script(std::move(steps));
        // Blocks until one of the steps closes the dialog, so everything has to be scripted
        // beforehand.
        ASSERT_EQ(RunHumanDialog(0), 0);
        StopAnswering();
    }
    static inline int programs_ = 0;
};

TEST_F(HumanDialogTest, OkKeepsTheItemTakenFromAnotherHuman) {
    ChooseItemFiveThen({Click(490, 475)});
    EXPECT_EQ(Row(0).item, 5);
    // An item has one holder among the humans: giving it to row 0 takes it from row 1.
    EXPECT_EQ(Row(1).item, 0);
}

TEST_F(HumanDialogTest, EveryOtherWayOutHandsTheItemBack) {
    struct Exit {
        const char* name;
        std::function<bool()> step;
    } exits[] = {{"Cancel", Click(650, 486)}, {"Esc", Key(kVkEscape)}, {"right button", [k = 0]() mutable {
                      if (k == 0) headless::MouseMove(100, 500);
                      if (k == 1) headless::RightDown(100, 500);
                      if (k == 2) headless::RightUp(100, 500);
                      return ++k == 4;
                  }}};
    for (Exit& e : exits) {
        // Puts both rows back, so that each way out starts from the same owner of item 5.
        Row(0).item = 0;
        Row(1).item = 5;
        // The step is copied into the list, so its counter starts from 0.
        ChooseItemFiveThen({e.step});
        EXPECT_EQ(Row(0).item, 0) << e.name;
        EXPECT_EQ(Row(1).item, 5) << e.name;
    }
}

TEST_F(HumanDialogTest, AnEmptiedProgramStaysInUseAsABlank) {
    // Waits until the editor has been called before clicking OK, so the emptied text is what the
    // dialog works on.
    Script({Frames(15), Click(450, 360), Until([] { return programs_ == 1; }), Click(490, 475)});
    ASSERT_EQ(RunHumanDialog(0), 0);
    StopAnswering();
    // An empty text would mark the slot as free, and the next human added would be given it. A
    // single space keeps it taken while the program does nothing.
    EXPECT_STREQ(gHumanBlock.scripts[Row(0).scriptSlot].text, " ");
}

TEST_F(EditorsTest, StatsAreComputedWithoutAnActorRecord) {
    // A full table changes nothing.
    for (int i = 1; i < kActorCapacity; ++i) ActorAt(i).index = uint16_t(i);
    // The arguments are kind, level and item. At level 1 the basic values are those of the kind
    // itself, and the share of item 4 is reported apart from them: 13 attack, -10 magic, 2 magic
    // defence.
    const HumanStats s = ComputeHumanStats(kKindWizard, 1, 4);
    const ActorKind& k = gActorKinds[kKindWizard];
    EXPECT_EQ(s.hp, k.hp);
    EXPECT_EQ(s.attack, k.attack);
    EXPECT_EQ(s.itemAttack, 13);
    EXPECT_EQ(s.itemMagic, -10);
    EXPECT_EQ(s.itemMagicDefence, 2);
    const HumanStats high = ComputeHumanStats(kKindFighter, 30, 0);
    EXPECT_GT(high.hp, gActorKinds[kKindFighter].hp);
    // Magic from the item alone reaches 100 pixels.
    ASSERT_EQ(gActorKinds[kKindFighter].magicAttack, 0);
    EXPECT_EQ(ComputeHumanStats(kKindFighter, 1, 5).magicRange, 100);
    // The records filled in above are not real actors, so the table is emptied before the
    // teardown.
    std::memset(gActorTable, 0, sizeof *gActorTable);
}

TEST_F(EditorsTest, TheProgramLabelIsCutOnACharacterBoundary) {
    std::string program = "a";
    // Makes a program of 3,001 bytes for a buffer of 64. After the single "a" each character
    // starts at an odd offset of the program.
    for (int i = 0; i < 1500; ++i) program += "\x88\x9f";  // two-byte characters
    char out[64];
    FormatProgramLabel(out, sizeof out, "L\n%s", program.c_str());
    const size_t n = std::strlen(out);
    ASSERT_LT(n, sizeof out);
    EXPECT_EQ((n - 3) % 2, 0u);  // "L\na" then whole characters only
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += "line\r\n";
    char big[2048];
    FormatProgramLabel(big, sizeof big, "%s", lines.c_str());
    int breaks = 0;
    // The comparison gives 0 or 1, so this counts the line feeds.
    for (const char* p = big; *p; ++p) breaks += *p == '\n';
    EXPECT_LT(breaks, 7);  // only the first lines the button shows
    // Lines end at their LF alone and a TAB shows as a space: the font would
    // take CR with LF, and TAB with the byte after it, as one character.
    FormatProgramLabel(big, sizeof big, "<AI>\n%s", "#1{RS;}\t// stop\r\n\r\nRR;\r\n");
    // The empty line in the middle survives as two line feeds in a row; only the CRs are dropped.
    EXPECT_STREQ(big, "<AI>\n#1{RS;} // stop\n\nRR;\n");
}

TEST_F(EditorsTest, DungeonSettingsStayWithinTheirLimits) {
    gHumanBlock.timeLimit = 0;
    // Far more steps than are needed, so the time has to stop at its limit of 12000.
    for (int i = 0; i < 700; ++i) StepDungeonSetting(kSettingTime, 1, 0);
    EXPECT_EQ(gHumanBlock.timeLimit, 12000);
    StepDungeonSetting(kSettingTime, -1, 1);
    // With 1 as the last argument a step is 120: 12000 - 120 = 11880. The 200 steps that follow
    // would take off 24000, so they end at 0.
    EXPECT_EQ(gHumanBlock.timeLimit, 11880);
    for (int i = 0; i < 200; ++i) StepDungeonSetting(kSettingTime, -1, 1);
    EXPECT_EQ(gHumanBlock.timeLimit, 0);
    gZombieStock = 29;
    StepDungeonSetting(kSettingZombies, 1, 0);
    StepDungeonSetting(kSettingZombies, 1, 0);
    EXPECT_EQ(gZombieStock, 30);
    gGhost = 3;
    StepDungeonSetting(kSettingGhost, -1, 2);
    // With 2 as the last argument the ghost setting moves by one, 3 to 2. With 1 it moves further,
    // and the next step is held at 0.
    EXPECT_EQ(gGhost, 2);
    StepDungeonSetting(kSettingGhost, -1, 1);
    EXPECT_EQ(gGhost, 0);
    gGhost = 498;
    StepDungeonSetting(kSettingGhost, 1, 0);
    EXPECT_EQ(gGhost, 500);
    SetDungeonSettingFromSlider(kSettingGhost, 400);
    EXPECT_EQ(gGhost, 500);
    SetDungeonSettingFromSlider(kSettingZombies, -9);
    EXPECT_EQ(gZombieStock, 0);
    SetDungeonSettingFromSlider(kSettingTime, 50);
    // The slider's position counts in steps of 120, so 50 gives 6000. Positions that lead past a
    // limit are held, as the two calls before show.
    EXPECT_EQ(gHumanBlock.timeLimit, 6000);
    gDungeonType = 0;
    // Clicks go round the three types, 0 to 1 to 2 and back to 0.
    const int clicks[] = {1, 2, 0};
    for (int t : clicks) {
        StepDungeonSetting(kSettingType, 1, 0);
        EXPECT_EQ(gDungeonType, t);
    }
    StepDungeonSetting(kSettingType, -1, 0);
    EXPECT_EQ(gDungeonType, 2);  // backwards by the right button
    StepDungeonSetting(kSettingType, 1, 1);
    EXPECT_EQ(gDungeonType, 2);  // the keys stop at Ice
}

TEST_F(EditorsTest, EveryWayOutButOkRestoresTheSettings) {
    struct Exit {
        const char* name;
        std::function<bool()> step;
    } exits[] = {{"Cancel", Click(650, 388)}, {"Esc", Key(kVkEscape)}, {"right button", [k = 0]() mutable {
                      if (k == 0) headless::MouseMove(100, 500);
                      if (k == 1) headless::RightDown(100, 500);
                      if (k == 2) headless::RightUp(100, 500);
                      return ++k == 4;
                  }}};
    for (Exit& e : exits) {
        // Set again on each pass. The values lie away from their limits, so a click in either
        // direction would change them and a missing restore would be noticed.
        gHumanBlock.timeLimit = 3000;
        gZombieStock = 5;
        gGhost = 50;
        gDungeonType = 0;
        // The four clicks change settings before the way out is taken. The screen works on the
        // live globals, so leaving has to put the old values back.
        Script({Frames(15), Click(380, 178), Click(380, 218), Click(380, 258), Click(480, 302), e.step});
        ASSERT_EQ(RunDungeonSettings(), 0);
        StopAnswering();
        EXPECT_EQ(gHumanBlock.timeLimit, 3000) << e.name;
        EXPECT_EQ(gZombieStock, 5) << e.name;
        EXPECT_EQ(gGhost, 50) << e.name;
        EXPECT_EQ(gDungeonType, 0) << e.name;
    }
}

TEST_F(EditorsTest, TheItemIndexesTakeChestsAndRowsOnly) {
    CellAt(10, 5).trapKind = kTrapChest;
    CellAt(10, 5).trapParam = 4;
    CellAt(11, 5).trapKind = 11;  // not a chest
    CellAt(11, 5).trapParam = 6;
    CellAt(12, 5).trapKind = kTrapChest;
    CellAt(12, 5).trapParam = 200;  // past the table
    CellAt(13, 5).trapKind = kTrapChest;
    CellAt(13, 5).trapParam = 9;
    CellAt(13, 5).flags = 0x100;  // preset
    // Of the four cells only (10, 5) counts: the others are not a chest, name an item past the
    // table, or are preset.
    EXPECT_EQ(BuildChestItemIndex(), 1);
    EXPECT_EQ(gItemChestIndex[4].x, 10);
    EXPECT_EQ(gItemChestIndex[4].y, 5);
    // An x of 0 in the index means that no chest holds the item.
    EXPECT_EQ(gItemChestIndex[6].x, 0);
    EXPECT_EQ(gItemChestIndex[9].x, 0);
    AddHumans(3);
    Row(0).item = 7;
    Row(2).item = 250;  // from a file: ignored
    // One entry for each item number from 0 to 27.
    uint8_t index[28];
    BuildHumanItemIndex(index);
    // The index stores the row plus one, so that 0 can mean nobody: row 0 appears as 1.
    EXPECT_EQ(index[7], 1);
    int used = 0;
    for (uint8_t v : index) used += v != 0;
    // Row 1 has no item, and its 0 must not be entered as if it were one.
    EXPECT_EQ(used, 1);
}

TEST_F(EditorsTest, ChestModeRefusesTheQueensItemAndTakesAnotherChestsAfterAsking) {
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
    Queen().item = 3;
    CellAt(10, 5).trapKind = kTrapChest;
    CellAt(10, 5).trapParam = 8;
    CellAt(10, 5).block = 0;
    CellAt(10, 5).ground = 1;
    // Slot 3 (the queen's) is refused and the screen stays; slot 8 asks, OK takes it out.
    Script({Frames(15), Click(600, 114), Click(200, 184), Until([] { return gMessageBoxState.mode == kBoxOkCancel; }),
            Key(kVkReturn)});
    // The null actor selects chest mode, and the result is the chosen item. Had the refused click
    // closed the screen, the result could not be 8.
    EXPECT_EQ(RunItemSelect(nullptr, 0), 8);
    StopAnswering();
    // The chest that gave up its item is removed from the map, so the item is not in two places.
    EXPECT_EQ(CellAt(10, 5).trapKind, 0);
    EXPECT_EQ(Queen().item, 3);
}

TEST_F(EditorsTest, QueenModeEquipsAndEscChangesNothing) {
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
    Script({Frames(15), Click(200, 132)});  // slot 4
    // Given an actor, the selection writes the item into her record and also returns it.
    EXPECT_EQ(RunItemSelect(&Queen(), 0), 4);
    StopAnswering();
    EXPECT_EQ(Queen().item, 4);
    Script({Frames(15), Key(kVkEscape)});
    // Esc gives -2, which can't be confused with an item number.
    EXPECT_EQ(RunItemSelect(&Queen(), 0), -2);
    StopAnswering();
    EXPECT_EQ(Queen().item, 4);
}

TEST_F(EditorsTest, ItemsAndTheirUnlocks) {
    gUnlockedItems = 0;
    // Item 0, no item, counts as unlocked even when no bit is set.
    EXPECT_EQ(IsItemUnlocked(0), 1);
    EXPECT_EQ(IsItemUnlocked(27), 0);
    gUnlockedItems = 1u << 26;
    EXPECT_EQ(IsItemUnlocked(27), 1);
    // Item 0 has no bit of its own, so unlocking it must leave the mask as it was.
    UnlockItem(0);
    EXPECT_EQ(gUnlockedItems, 1u << 26);
    UnlockItem(1);
    EXPECT_EQ(IsItemUnlocked(1), 1);
}

}  // namespace

// The program button opens the game's real editor (answered through the
// headless backend): the text typed there becomes the program the invader runs.
TEST_F(HumanDialogTest, TheProgramTypedInTheEditorIsTheOneTheInvaderRuns) {
    gPlayHooks.editScriptDialog = EditInvaderScript;
    const int32_t slot = Row(0).scriptSlot;
    std::string shown;
    // The answer is queued before the dialog exists and runs when it opens. It may use local
    // variables by reference, since RunHumanDialog returns only afterwards.
    headless::QueueDialogAnswer([&](headless::DialogDriver& d) {
        shown = d.Text(1009);
        // The driver takes and gives UTF-8, while the program is stored in the game's own
        // encoding, so texts are converted on the way.
        d.SetText(1009, headless::ToUtf8("// 魔王の城へ\r\n\tRR2;\t// 右へ\r\n"));
        d.Press(1028);
    });
    // Waits until the editor has been shown, then a few frames for the human dialog to take over
    // again, before OK is clicked there.
    Script({Frames(15), Click(450, 360), Until([] { return !headless::Dialogs().empty(); }), Frames(5), Click(490, 475)});
    ASSERT_EQ(RunHumanDialog(0), 0);
    StopAnswering();
    char fighter[kScriptSlotBytes];
    CopyDefaultScript(kKindFighter, fighter);
    EXPECT_EQ(shown, headless::ToUtf8(fighter));
    // The stored program keeps its comments, tabs and line ends, so the player finds it as typed.
    EXPECT_STREQ(gHumanBlock.scripts[slot].text, "// 魔王の城へ\r\n\tRR2;\t// 右へ\r\n");
    CompileAllScripts();
    // Compiling strips comments and white space into a separate text under the same slot number;
    // this is what the invader runs.
    EXPECT_STREQ(gGameEngine.slots[slot].text, "RR2;");
}

TEST_F(HumanDialogTest, CancellingTheEditorKeepsTheProgram) {
    gPlayHooks.editScriptDialog = EditInvaderScript;
    const int32_t slot = Row(0).scriptSlot;
    std::strcpy(gHumanBlock.scripts[slot].text, "RS;");
    headless::QueueDialogAnswer([](headless::DialogDriver& d) {
        d.SetText(1009, "RR4;");
        d.Cancel();
    });
    // The outer dialog is still left with OK, so it is the editor's Cancel alone that discards the
    // typed text.
    Script({Frames(15), Click(450, 360), Until([] { return !headless::Dialogs().empty(); }), Frames(5), Click(490, 475)});
    ASSERT_EQ(RunHumanDialog(0), 0);
    StopAnswering();
    EXPECT_STREQ(gHumanBlock.scripts[slot].text, "RS;");
}

// The game's script engine: program slots and their selection, the statement
// budget, memory shared by the actors of a battle, and the programs the game
// brings along.
#include "tests/dungeon/battle_fixture.h"

namespace battletest {
namespace {

class GameEngineTest : public BattleTest {};

// The statement budget: c=0, d=0, a=N and '[' are four statements, each pass
// of the loop three more, so N = 332 completes exactly 1,000 before "RS;" and
// N = 333 completes a 1,001st, which raises the error. A "DC" after the end of
// the turn changes nothing.
TEST_F(GameEngineTest, TheBudgetAllowsAThousandStatementsAndStopsTheNext) {
    struct Case {
        int loops;
        const char* extra;
        bool over;
    } cases[] = {
        {332, "", false}, {333, "", true}, {332, "q[DC;]", false}, {333, "q[DC;]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extra) + std::to_string(c.loops));
        ResetBattleState();
        headless::Reset();
        DrawMap({"", "", "", "......"});
        Actor& a = Place(kKindFighter, 1, 3, 7);
        Actor& b = Place(kKindFighter, 3, 3, 7);
        Program(7, "c=0d=0a=" + std::to_string(c.loops) + "[b+1a-1a]RS;" + c.extra);
        ASSERT_EQ(RunActorTurn(&a), 0);
        EXPECT_EQ(Cell("b0"), c.loops);
        if (!c.over) {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(gGameEngine.statementCounter, 1000);
            EXPECT_GT(gGameEngine.slots[7].length, 0);
            continue;
        }
        ASSERT_EQ(Boxes(), std::vector<std::string>{"Kestrel Code over error"});
        EXPECT_EQ(headless::Boxes()[0].caption, "MQ Language");
        EXPECT_EQ(gGameEngine.slots[7].length, 0);
        // The slot stays off: the other actor of the slot stands idle.
        SetCell("b0", 0);
        ASSERT_EQ(RunActorTurn(&b), 0);
        EXPECT_EQ(Cell("b0"), 0);
        EXPECT_EQ(Boxes().size(), 1u);
    }
}

TEST_F(GameEngineTest, AnEndlessLoopStopsAfterItsThousandAndFirstStatement) {
    DrawMap({"", "", "", "...."});
    Actor& a = Place(kKindKnight, 1, 3, 3);
    Program(3, "a=1[a]");
    ASSERT_EQ(RunActorTurn(&a), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Kestrel Code over error"});
    EXPECT_EQ(gGameEngine.slots[3].length, 0);
}

TEST_F(GameEngineTest, AnErrorSwitchesOffTheSlotForEveryActorThatSharesIt) {
    DrawMap({"", "", "", "........"});
    // Two zombies share the built-in slot 130; two invaders share slot 5.
    Actor& z1 = Place(kKindZombie, 1, 3);
    Actor& z2 = Place(kKindZombie, 3, 3);
    Actor& h1 = Place(kKindFighter, 5, 3, 5);
    Actor& h2 = Place(kKindFighter, 7, 3, 5);
    Program(5, "n+1 AF5;");
    std::snprintf(gGameEngine.slots[130].text, kProgramSlotBytes, "m+1AF5;");
    gGameEngine.slots[130].length = int32_t(std::strlen(gGameEngine.slots[130].text));
    for (Actor* a : {&z1, &z2, &h1, &h2}) ASSERT_EQ(RunActorTurn(a), 0);
    EXPECT_EQ(Cell("m0"), 1);
    EXPECT_EQ(Cell("n0"), 1);
    EXPECT_EQ(gGameEngine.slots[130].length, 0);
    EXPECT_EQ(gGameEngine.slots[5].length, 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error(pos=3): AF5;", "Error(pos=3): AF5;"}));
}

// Slots with the same program run from one compiled text, but each slot is
// switched off on its own.
TEST_F(GameEngineTest, SlotsOfTheSameProgramStaySeparateSlots) {
    DrawMap({"", "", "", "......"});
    Actor& a = Place(kKindFighter, 1, 3, 8);
    Actor& b = Place(kKindFighter, 3, 3, 9);
    const char* program = "n+1 n<2 n[k+1 RS;] AF5;";
    std::snprintf(gHumanBlock.scripts[8].text, kScriptSlotBytes, "%s", program);
    Program(9, program);
    EXPECT_EQ(gGameEngine.runsFrom[9], 8);
    ASSERT_EQ(RunActorTurn(&a), 0);  // n = 1: k + 1, the turn ends
    ASSERT_EQ(RunActorTurn(&b), 0);  // n = 2: the error switches slot 9 off
    EXPECT_EQ(gGameEngine.slots[9].length, 0);
    EXPECT_GT(gGameEngine.slots[8].length, 0);
    SetCell("n0", 0);
    ASSERT_EQ(RunActorTurn(&a), 0);
    EXPECT_EQ(Cell("k0"), 2);
    ASSERT_EQ(RunActorTurn(&b), 0);
    EXPECT_EQ(Cell("n0"), 1);
}

TEST_F(GameEngineTest, MemoryIsSharedByTheActorsOfABattleAndClearedAtItsSetUp) {
    DrawMap({"", "", "", "......"});
    Actor& writer = Place(kKindFighter, 1, 3, 1);
    Actor& reader = Place(kKindMonk, 3, 3, 2);
    Program(1, "z1=5 RS;");
    Program(2, "y1=z1 y2+1 RS;");
    ASSERT_EQ(RunActorTurn(&writer), 0);
    ASSERT_EQ(RunActorTurn(&reader), 0);
    ASSERT_EQ(RunActorTurn(&reader), 0);
    EXPECT_EQ(Cell("y1"), 5);
    EXPECT_EQ(Cell("y2"), 2);  // kept from turn to turn
    PrepareBattleState();
    EXPECT_EQ(Cell("z1"), 0);
    EXPECT_EQ(Cell("y2"), 0);
}

TEST_F(GameEngineTest, EveryTurnStartsItsProgramAtTheFirstByteWithAnEmptyStack) {
    DrawMap({"", "", "", "...."});
    Actor& a = Place(kKindFighter, 1, 3, 4);
    // The first turn leaves a block open and the base moved; the second must
    // start over: base 0 (so '@' is a0) and a fresh stack.
    Program(4, "@+1 @:b5 @+1 [RS;");
    ASSERT_EQ(RunActorTurn(&a), 0);
    EXPECT_EQ(gGameEngine.pointerBase, 1005);
    ASSERT_EQ(RunActorTurn(&a), 0);
    EXPECT_EQ(Cell("b5"), 2);
    EXPECT_EQ(Cell("a0"), 2);
    EXPECT_EQ(gGameEngine.stackDepth, 1u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GameEngineTest, ProgramSlotsOfActorsStayWithinTheSlots) {
    struct Case {
        int kind, scriptSlot;
        uint32_t slot;
    } cases[] = {
        {kKindZombie, 0, 130},   {kKindDragon, 0, 136},  {11, 0, 139},        {kKindFighter, 0, 0},
        {kKindFighter, 127, 127}, {kKindSlimeChild, 9, 9}, {kKindFighter, 200, 0}, {kKindQueenSecond, 0, 0},
    };
    for (const Case& c : cases) {
        Actor a = {};
        a.kind = uint8_t(c.kind);
        a.scriptSlot = uint8_t(c.scriptSlot);
        EXPECT_EQ(ActorProgramSlot(a), c.slot) << c.kind << " " << c.scriptSlot;
    }
    // An invader without a program slot of its own runs program slot 0.
    DrawMap({"", "", "", "...."});
    Actor& h = Place(kKindFighter, 1, 3, 0);
    Program(0, "k=3 RS;");
    ASSERT_EQ(RunActorTurn(&h), 0);
    EXPECT_EQ(Cell("k0"), 3);
}

TEST_F(GameEngineTest, AnEmptyProgramDoesNothingAndAFirstActionEndsTheTurn) {
    DrawMap({"", "", "", "......"});
    Actor& idle = Place(kKindFighter, 1, 3, 1);
    Actor& stopper = Place(kKindFighter, 3, 3, 2);
    Program(2, "RS; k=1");
    ASSERT_EQ(RunActorTurn(&idle), 0);
    EXPECT_EQ(gGameEngine.statementCounter, 0);
    ASSERT_EQ(RunActorTurn(&stopper), 0);
    EXPECT_EQ(Cell("k0"), 0);
    EXPECT_EQ(gGameEngine.statementCounter, 0);
    EXPECT_TRUE(gGameEngine.turnFlags & kTurnEnded);
}

TEST_F(GameEngineTest, ABusyInvaderSensesButItsActionsOnlyEndTheTurn) {
    DrawMap({"", "", "", "......"});
    Actor& a = Place(kKindFighter, 2, 3, 1);
    a.busy = 3;
    a.direction = 2;
    const float x = a.x;
    Program(1, "k=AI; RR2; k=0");
    ASSERT_EQ(RunActorTurn(&a), 0);
    EXPECT_EQ(Cell("k0"), a.index);
    EXPECT_EQ(a.x, x);
    EXPECT_TRUE(gGameEngine.turnFlags & kTurnBusy);
}

TEST_F(GameEngineTest, CompilingCutsATextThatFillsItsSlot) {
    DrawMap({"", "", "", "...."});
    Actor& a = Place(kKindFighter, 1, 3, 6);
    std::memset(gHumanBlock.scripts[6].text, 'k', kScriptSlotBytes);  // no NUL anywhere
    std::memcpy(gHumanBlock.scripts[6].text, "RS;", 3);
    CompileAllScripts();
    EXPECT_EQ(gGameEngine.slots[6].length, kProgramSlotBytes - 1);
    EXPECT_EQ(gGameEngine.slots[6].text[kProgramSlotBytes - 1], 0);
    ASSERT_EQ(RunActorTurn(&a), 0);
    EXPECT_TRUE(Boxes().empty());
}

// The Fighter's program as the editor shows it: subroutine lines with their
// comments after a TAB, an empty line, then the main lines, all with CR LF.
TEST_F(GameEngineTest, DefaultProgramsAreAssembledLineByLine) {
    char text[kScriptSlotBytes];
    CopyDefaultScript(kKindFighter, text);
    EXPECT_STREQ(text,
                 "#1{a=CR; a%100 a<30 a[a=CR; a%8 RRa;][RR;]}\t// random move\r\n"
                 "#2{a=CR; a%100 a<10 a[RS;]}\t// random stop\r\n"
                 "#3{a=AA; a[RAa;]}\t// attack\r\n"
                 "#4{a=A+; a[R+;]}\t// auto move\r\n"
                 "#5{a=AE; a[A_Xa; b=AM; b[RM;]]}\t// auto attack\r\n"
                 "#6{AG; x[a=AM; a[RM;]] a=CR; a%100 a<40 a[AQ; x[RM;]}\t// search treasure\r\n"
                 "#7{a=AI; a=A_Pa; a<26 a[a=AE; a[A_Xa; a=AP; a+4 a%8 RRa;]]}\t// hp25% escape\r\n"
                 "#8{a=AI; n=A_Ha; n[a=A_Pa; a<31 a[RI;]]}\t// HP30% heal\r\n"
                 "\r\n"
                 "#4 #2 #8 #3 #7\r\n"
                 "a=CR; a%100 a<25 a[#1]\r\n"
                 "a=CR; a%100 a<50 a[#5] #6 #1\r\n");
    CopyDefaultScript(kKindFireNinja, text);
    EXPECT_NE(std::strstr(text, "\r\n\r\n#4 #8 #7\r\na=CR; a%100 a<10 a[#3]\t\t// magic attack\r\n"), nullptr);
    for (int kind : {0, 1, 9, 10, 11, 26, 29}) {
        text[0] = 'x';
        CopyDefaultScript(kind, text);
        EXPECT_EQ(text[0], 0) << kind;
    }
}

TEST_F(GameEngineTest, ResettingTheProgramsGivesEveryRowInUseItsClassDefault) {
    gHumanBlock.count = 2;
    gHumanBlock.rows[0] = WaveEntry{kKindWitch, 1, 1, 0, 0, 4, {}};
    gHumanBlock.rows[1] = WaveEntry{kKindNinja, 1, 1, 0, 0, 9, {}};
    gHumanBlock.rows[2] = WaveEntry{kKindMonk, 1, 1, 0, 0, 6, {}};  // past the count
    std::snprintf(gHumanBlock.scripts[4].text, kScriptSlotBytes, "RS;");
    ResetAllHumanScripts();
    char expected[kScriptSlotBytes];
    CopyDefaultScript(kKindWitch, expected);
    EXPECT_STREQ(gHumanBlock.scripts[4].text, expected);
    CopyDefaultScript(kKindNinja, expected);
    EXPECT_STREQ(gHumanBlock.scripts[9].text, expected);
    EXPECT_EQ(gHumanBlock.scripts[6].text[0], 0);
}

// Each built-in monster program and each class's default program runs turns
// against an enemy without an error report, and its slot stays on.
TEST_F(GameEngineTest, EveryBuiltInAndDefaultProgramRunsWithoutError) {
    std::vector<int> kinds;
    for (int k = kKindZombie; k <= 11; ++k) kinds.push_back(k);
    for (int k = kKindFirstHuman; k <= kKindLastClass; ++k) kinds.push_back(k);
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        ResetBattleState();
        headless::Reset();
        DrawMap({"", "", "", "..........", "...C......", "..........", ".....T....", ".........."});
        PlaceQueen(8, 7);
        const bool human = kind >= kKindFirstHuman;
        Actor& a = Place(kind, 2, 5, human ? 1 : 0, 5);
        Actor& enemy = human ? Place(kKindSlimeChild, 4, 5) : Place(kKindFighter, 4, 5, 2);
        if (human) CopyDefaultScript(kind, gHumanBlock.scripts[1].text);
        CompileAllScripts();
        const uint32_t slot = ActorProgramSlot(a);
        for (int turn = 0; turn < 30 && a.index && enemy.index; ++turn) {
            ++gBattleTick;
            ASSERT_EQ(RunActorTurn(&a), 0);
        }
        EXPECT_TRUE(Boxes().empty());
        if (kind <= 8 || human) {
            EXPECT_GT(gGameEngine.slots[slot].length, 0) << "switched off";
        }
    }
}

}  // namespace
}  // namespace battletest

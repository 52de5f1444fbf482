// The MQ host commands on a small battle: the sensing forms of A and M, the
// actions of R, the output of D, G and S, and their error reports at the
// reading position - 4.
#include <map>

#include "dungeon/geometry.h"
#include "dungeon/mq_common.h"
#include "engine/base/memory.h"
#include "platform/headless/headless_audio.h"
#include "script/host_commands.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "tests/dungeon/battle_fixture.h"

namespace battletest {
namespace {

// The invader scene with a floor spear at (10, 13). f0 and e0 hold the
// friend's and the slime's numbers, i0 the actor's.
class MqCommandTest : public InvaderSceneTest {
protected:
    void SetUp() override {
        InvaderSceneTest::SetUp();
        CellAt(10, 13).trapKind = 11;
    }

    // Runs one turn of the actor with the program; cells f0, e0 and i0 are
    // set first (the compile does not touch memory).
    void Run(const std::string& program) {
        Program(1, program);
        SetCell("f0", friendly->index);
        SetCell("e0", slime->index);
        SetCell("i0", actor->index);
        ASSERT_EQ(RunActorTurn(actor), 0);
    }
};

struct Expect {
    const char* program;
    std::map<std::string, int32_t> cells;
};

TEST_F(MqCommandTest, SensingFormsGiveTheirValuesAndPlaces) {
    gOptions.flags = 1u << 14;
    gBattleTick = 77;
    const int32_t me = 2, fr = 3, sl = 4;  // numbers in placing order after the queen
    ASSERT_EQ(actor->index, me);
    ASSERT_EQ(friendly->index, fr);
    ASSERT_EQ(slime->index, sl);
    const Expect cases[] = {
        {"v=A+;", {{"v0", 0}}},
        {"v=AI;", {{"v0", me}}},
        {"AR2;", {{"x0", 11}, {"y0", 10}}},
        {"AR-1;", {{"x0", 11}, {"y0", 9}}},  // |n| mod 8: up-right like 'AR1'
        {"AR;", {{"x0", 10}, {"y0", 11}}},   // 16 pixels along the heading
        {"v=AF;", {{"v0", fr}}},
        {"v=AFN;", {{"v0", 1}}},
        {"v=AE;", {{"v0", sl}}},
        {"v=AEN;", {{"v0", 1}}},
        {"v=AA;", {{"v0", sl}}},
        {"AG;", {{"x0", 8}, {"y0", 10}}},
        {"v=AT;", {{"v0", 11}, {"x0", 10}, {"y0", 13}}},
        {"v=AP13,10;", {{"v0", 2}}},
        {"v=AP10,4;", {{"v0", 0}}},
        {"AS2,3;", {{"x0", 13}, {"y0", 10}}},
        {"AS-6,2;", {{"x0", 8}, {"y0", 10}}},
        {"v=ADf;", {{"v0", 1}, {"x0", 200 + 32}, {"y0", 168 + 60 - 8}}},
        {"v=AD99;", {{"v0", 0}, {"x0", 0}, {"y0", 0}}},
        {"A_Xf;", {{"x0", 12}, {"y0", 10}}},
        {"y=7 A_X99;", {{"x0", 0}, {"y0", 7}}},
        {"v=A_Jf; w=A_Tf; t=A_Te;", {{"v0", kKindKnight}, {"w0", 1}, {"t0", 0}}},
        {"v=A_Pe; w=A_Li; t=A_Ee;", {{"v0", 100}, {"w0", 3}, {"t0", 4}}},
        {"v=A_Wi; w=A_Hi; t=A_Mi; u=A_Ki;", {{"v0", 0}, {"w0", 0}, {"t0", 6}, {"u0", 0}}},
        {"v=A_J99; w=A_J0;", {{"v0", 0}, {"w0", 0}}},
        {"v=AL;", {{"v0", 1}}},
        {"v=M10,10; w=M0,0; t=M-1,5; u=M60,5;", {{"v0", 0}, {"w0", 1}, {"t0", 1}, {"u0", 1}}},
        {"x=10 y=10 v=M;", {{"v0", 0}}},
        {"v=MC11,11; w=MC5,5; t=MC-3,2;", {{"v0", sl}, {"w0", 0}, {"t0", 0}}},
        {"v=MW10,13; w=MW8,10; t=MW70,0;", {{"v0", 11}, {"w0", 0}, {"t0", 0}}},
        {"v=MG8,10; w=MG10,13;", {{"v0", 1}, {"w0", 0}}},
        {"v=MD5,6;", {{"v0", 1}, {"x0", 112}, {"y0", 156}}},
        {"v=MD-1,6;", {{"v0", 0}, {"x0", 0}}},
        {"v=MT;", {{"v0", 77}}},
        {"v=MEX; w=ME;", {{"v0", 0}, {"w0", 0}}},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.program);
        for (const char* name : {"v0", "w0", "t0", "u0", "x0", "y0"}) SetCell(name, -12345);
        Run(c.program);
        for (const auto& [name, value] : c.cells) EXPECT_EQ(Cell(name.c_str()), value) << name;
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(MqCommandTest, PathQuestionsTestWithoutMoving) {
    const float x = actor->x, y = actor->y;
    Run("v=AM10,12; w=AM30,30; s=A+;");
    EXPECT_EQ(Cell("v0"), 1);  // reachable and in sight
    EXPECT_EQ(Cell("w0"), 0);  // out of sight
    EXPECT_EQ(Cell("s0"), 0);
    EXPECT_EQ(actor->pathSteps, 0);
    EXPECT_EQ(actor->searchRadius, 0);
    EXPECT_EQ(actor->x, x);
    EXPECT_EQ(actor->y, y);
    // "AQ" leads toward the chest, "AQE" toward the nearest enemy.
    Run("AQ; a=x b=y AQE; c=x d=y");
    EXPECT_EQ(Cell("a0"), 8);  // the chest is in sight: the goal is its cell
    EXPECT_EQ(Cell("b0"), 10);
    EXPECT_GT(Cell("c0"), 0);
}

TEST_F(MqCommandTest, GoalsWithoutChestOrEnemy) {
    CellAt(8, 10).trapKind = 0;
    LeaveCell(*slime);
    DeleteActor(slime);
    LeaveCell(Queen());  // she is an enemy too
    Queen() = Actor{};
    Run("x=5 y=5 AQ; a=x b=y x=5 y=5 AQE; c=x d=y");
    EXPECT_EQ(Cell("a0"), 10);  // no chest: the actor's own cell
    EXPECT_EQ(Cell("b0"), 10);
    EXPECT_EQ(Cell("c0"), 0);  // no enemy: x0 = 0, y0 kept
    EXPECT_EQ(Cell("d0"), 5);
}

TEST_F(MqCommandTest, ACellsSecondOccupantAnswersWhenTheFirstPlaceIsEmpty) {
    DungeonCell& c = CellAt(11, 11);
    ASSERT_EQ(c.occupants[0], slime->index);
    c.occupants[0] = 0;
    c.occupants[1] = slime->index;
    Run("v=MC11,11;");
    EXPECT_EQ(Cell("v0"), slime->index);
    c.occupants[1] = 0;
    c.occupants[0] = slime->index;
}

TEST_F(MqCommandTest, EnemyListGoesToTheFirstCellsOfA) {
    Actor& more = Place(kKindBat, 9, 9);
    Actor& third = Place(kKindGolem, 14, 12);
    SetCell("a4", 99);
    Run("v=MEA;");
    EXPECT_EQ(Cell("v0"), 3);
    // Scanned row by row from the square's top-left corner.
    EXPECT_EQ(Cell("a1"), more.index);
    EXPECT_EQ(Cell("a2"), slime->index);
    EXPECT_EQ(Cell("a3"), third.index);
    EXPECT_EQ(Cell("a4"), 99);
}

// With a sight over the whole map the square is cut to the map: two places
// per cell at most, far fewer than the memory cells after a0.
TEST_F(MqCommandTest, EnemyListOfTheWholeMapStaysWithinTheMap) {
    actor->eye = 255;
    for (int i = 0; i < 60; ++i) Place(kKindBat, 3 + i % 15, 5 + i / 15);
    SetCell("a63", 99);
    Run("v=MEA;");
    EXPECT_EQ(Cell("v0"), 62);  // the bats, the slime child and the queen
    EXPECT_NE(Cell("a62"), 0);
    EXPECT_EQ(Cell("a63"), 99);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MqCommandTest, PercentOfKeepsAtLeastOneWhileAnyIsLeft) {
    const int32_t cases[][3] = {{300, 1, 1}, {300, 0, 0}, {0, 5, 0}, {300, 150, 50}, {7, 7, 100}, {3, 2, 66}};
    for (const auto& c : cases) EXPECT_EQ(PercentOf(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    slime->hp = 1;
    slime->maxHp = 300;
    Run("v=A_Pe;");
    EXPECT_EQ(Cell("v0"), 1);
}

TEST_F(MqCommandTest, LevelUpStatusShowsOnlyOnItsFirstTick) {
    SetActorStatus(*friendly, kStatusLevelledUp);
    const int32_t cases[][2] = {{20, 0}, {19, 3}, {18, 0}};
    for (const auto& c : cases) {
        friendly->statusTimer = uint8_t(c[0]);
        Run("v=A_Sf;");
        EXPECT_EQ(Cell("v0"), c[1]) << c[0];
    }
    SetActorStatus(*friendly, kStatusFrozen);
    Run("v=A_Sf;");
    EXPECT_EQ(Cell("v0"), 2);
}

// Each malformed form stops the program with its report at the reading
// position - 4 (the position after the command's ';'), showing 16 bytes of
// the program from there.
TEST_F(MqCommandTest, MalformedFormsAreReportedAtTheirCommand) {
    const char* cases[] = {
        "AF5;", "AEx;", "A_Z1;", "A_P;", "AM1;", "AS1;", "AR+;", "AD;", "AZ;", "A;",
        "MZ;",  "M1;",  "MC1;",  "RQ;",  "RA;",  "RH;",  "RR+;", "RM1;", "SV;", "S;", "GX;",
    };
    for (const char* program : cases) {
        SCOPED_TRACE(program);
        headless::Reset();
        Run(std::string("k=1 ") + program + "k=2");
        const std::string text = std::string("k=1") + program + "k=2";
        const size_t pos = 3 + std::strlen(program) - 4;
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], "Error(pos=" + std::to_string(pos) + "): " + text.substr(pos, 16));
        EXPECT_EQ(Cell("k0"), 1);
        EXPECT_EQ(gGameEngine.slots[1].length, 0);
    }
}

TEST_F(MqCommandTest, EveryActionEndsTheTurnAnErrorToo) {
    for (const char* program : {"RS;", "RR;", "RA0;", "RQ;", "R+;", "RI;"}) {
        SCOPED_TRACE(program);
        SetCell("k0", 0);
        Run(std::string(program) + "k=1");
        EXPECT_EQ(Cell("k0"), 0);
        EXPECT_TRUE(gGameEngine.turnFlags & kTurnEnded);
    }
}

TEST_F(MqCommandTest, StepsTurnsAndStops) {
    // 'RR-5' like 'RR5': direction 5, heading 7 pi/4, one step that way.
    for (const char* program : {"RR-5;", "RR5;"}) {
        SCOPED_TRACE(program);
        actor->x = 168.0f;
        actor->y = 168.0f;
        actor->speed = 0.0f;
        LeaveCell(*actor);
        EnterCellAtPosition(*actor);
        Run(program);
        EXPECT_EQ(actor->direction, 5);
        EXPECT_FLOAT_EQ(actor->heading, DirectionToAngle(5));
        EXPECT_LT(actor->x, 168.0f);
        EXPECT_GT(actor->y, 168.0f);
    }
    actor->speed = 3.0f;
    Run("RS;");
    EXPECT_EQ(actor->speed, 0.0f);
    actor->speed = 3.0f;
    Run("RA0;");
    EXPECT_EQ(actor->speed, 0.0f);
    actor->speed = 3.0f;
    slime->hp = 0;
    Run("RAe;");  // a dead target stops the actor too
    EXPECT_EQ(actor->speed, 0.0f);
}

TEST_F(MqCommandTest, PlannedMovesStepAtOnceAndStopOutOfSight) {
    actor->speed = 3.0f;
    Run("RM30,30;");
    EXPECT_EQ(actor->speed, 0.0f);
    Run("R+;");
    EXPECT_EQ(actor->speed, 0.0f);
    const float y = actor->y;
    Run("RM10,14;");
    EXPECT_NE(actor->y, y);  // the first step is taken in the same turn
    EXPECT_GT(actor->pathSteps, 0);
    const float y2 = actor->y;
    Run("R+;");
    EXPECT_NE(actor->y, y2);
}

TEST_F(MqCommandTest, PotionsAndHealing) {
    actor->potions = 5;
    actor->hp = int16_t(actor->maxHp - 7);
    Run("RI;");
    EXPECT_EQ(actor->potions, 4);
    EXPECT_EQ(actor->busy, 10);
    EXPECT_EQ(actor->hp, int16_t(actor->maxHp));
    actor->potions = 0;
    actor->speed = 2.0f;
    actor->busy = 0;
    Run("RI;");
    EXPECT_EQ(actor->speed, 0.0f);

    // A healer heals itself by level + 20 without its happiness goal, and
    // another actor with it.
    Actor& priest = Place(kKindPriest, 10, 12, 2, 4);
    priest.mp = 3;
    priest.hp = 10;
    friendly->hp = 5;
    Program(2, "RHi;");
    SetCell("i0", priest.index);
    ASSERT_EQ(RunActorTurn(&priest), 0);
    EXPECT_EQ(priest.hp, 10 + 4 + 20);
    EXPECT_EQ(priest.mp, 2);
    EXPECT_EQ(priest.busy, 12);
    EXPECT_EQ(priest.happiness, 0);
    priest.busy = 0;
    Program(2, "RHf;");
    SetCell("f0", friendly->index);
    ASSERT_EQ(RunActorTurn(&priest), 0);
    EXPECT_EQ(friendly->hp, 5 + 24);
    EXPECT_EQ(priest.happiness, 1);
    // No healer: it only stops.
    actor->speed = 2.0f;
    actor->busy = 0;
    Run("RHf;");
    EXPECT_EQ(friendly->hp, 29);
    EXPECT_EQ(actor->speed, 0.0f);
}

TEST_F(MqCommandTest, GraphicsFormsOfTheActorAndTheBase) {
    Run("GXY;");
    EXPECT_EQ(Cell("x0"), 168 + 32);
    EXPECT_EQ(Cell("y0"), 168 + 60 - 7);
    Run("GM2;");
    EXPECT_EQ(gScriptGraphics.magnification, 2);
    Run("GM1; GV\"hi\";");
    EXPECT_TRUE(Boxes().empty());
    InitScriptGraphics();
}

// A downloaded dungeon opens no box or panel: D, the message window and the
// text form of S do nothing there; in story play they show.
TEST_F(MqCommandTest, OutputOpensNoBoxInADownloadedDungeon) {
    Run("D5; DC; D\"x\"; GW\"hi\"; SX5; k=1");
    EXPECT_EQ(Cell("k0"), 1);
    EXPECT_TRUE(Boxes().empty());
    gPlayKind = 0;
    Run("SX5; k=2");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"5"});
    EXPECT_EQ(Cell("k0"), 2);
}

TEST_F(MqCommandTest, MessageWindowBreaksLinesAndDebugShowsTheCounter) {
    gPlayKind = 0;
    // Every panel waits for a click: press and release the left button.
    headless::OnPresent([](int n) {
        if (n % 4 == 1) headless::LeftDown(480, 270);
        if (n % 4 == 3) headless::LeftUp(480, 270);
    });
    Run("GW\"one\\ntwo\"; k=1");
    EXPECT_STREQ(gScriptTextArgument, "one \ntwo");
    EXPECT_EQ(Cell("k0"), 1);
    // The longest argument (cut at 1,023 bytes; the nine bytes after the cut
    // run as statements that do nothing) fits the text buffer.
    Run("GW\"" + std::string(1030, 'w') + ";k=3");
    EXPECT_EQ(std::strlen(gScriptTextArgument), 1021u);
    Run("a=1 b=2 c=3 d=DC; k=2");
    EXPECT_EQ(Cell("d0"), 3);
    EXPECT_EQ(Cell("k0"), 2);
    EXPECT_TRUE(Boxes().empty());
}

// "DC" shows the statements completed before it in the turn, wherever the
// turn's batches of statements begin and end: before, at and after the
// first batch's end (128) and the next one's (160), inside a loop and as an
// operand. c=N, '[' and each pass of "c-1c]" are 1, 1 and 2 statements.
TEST_F(MqCommandTest, TheCounterIsExactAcrossTheTurnsBatches) {
    gPlayKind = 0;
    headless::OnPresent([](int n) {
        if (n % 4 == 1) headless::LeftDown(480, 270);
        if (n % 4 == 3) headless::LeftUp(480, 270);
    });
    for (const int loops : {1, 62, 63, 78, 79, 200}) {
        SCOPED_TRACE(loops);
        Run("c=" + std::to_string(loops) + "[c-1c]d=DC;k=1");
        EXPECT_EQ(Cell("d0"), 2 * loops + 2);
        EXPECT_EQ(Cell("k0"), 1);
    }
    // Inside a loop: s sums the counter at every pass; three statements come
    // before the loop and each pass is four.
    Run("s=0c=100[d=DC;s+dc-1c]k=2");
    int32_t sum = 0;
    for (int pass = 0; pass < 100; ++pass) sum += 3 + 4 * pass;
    EXPECT_EQ(Cell("s0"), sum);
    EXPECT_EQ(Cell("k0"), 2);
}

class MqSoundTest : public MqCommandTest {
protected:
    void SetUp() override {
        MqCommandTest::SetUp();
        headless::ResetAudio();
        ASSERT_EQ(InitSound(nullptr), 0);
        for (int slot = 0; slot < kSeBankSlots; ++slot) {
            uint8_t* format = static_cast<uint8_t*>(MemAlloc(16));
            const uint8_t fmt[16] = {1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0};
            std::memcpy(format, fmt, 16);
            uint8_t* pcm = static_cast<uint8_t*>(MemAlloc(8));
            std::memset(pcm, 0, 8);
            gWaveSlots[slot].Assign(format, 16, pcm, 8);
            ASSERT_EQ(CreateSlotBuffer(slot), 0);
        }
        headless::ClearAudioLog();
    }
    void TearDown() override {
        ReleaseAllSound();
        headless::ResetAudio();
        gOptions.flags = 0;
        MqCommandTest::TearDown();
    }
    static std::vector<std::pair<headless::AudioOp, int>> Log() {
        std::vector<std::pair<headless::AudioOp, int>> out;
        for (const auto& r : headless::AudioLog())
            if (r.op == headless::AudioOp::Play || r.op == headless::AudioOp::Stop) out.push_back({r.op, r.slot});
        return out;
    }
};

TEST_F(MqSoundTest, SoundsVoicesAndLoopsThatEndWithTheBattle) {
    using headless::AudioOp;
    Run("S5; s=7 Ss; S200;");
    EXPECT_EQ(Log(), (std::vector<std::pair<AudioOp, int>>{{AudioOp::Play, 5}, {AudioOp::Play, 7}}));
    Run("SV0; SV9; SM-1;");
    EXPECT_TRUE(Boxes().empty());
    headless::ClearAudioLog();
    Run("SL9;");
    EndBattleSounds();
    EndBattleSounds();  // stopped once
    EXPECT_EQ(Log(), (std::vector<std::pair<AudioOp, int>>{{AudioOp::Play, 9}, {AudioOp::Stop, 9}}));
    // The end of a battle stops them: here its time runs out.
    Run("SL11;");
    headless::ClearAudioLog();
    gHumanBlock.timeLimit = gBattleTick + 1;
    ASSERT_EQ(BattleTick(), 1);
    EXPECT_EQ(gBattleOutcome.result, kResultTimeUp);
    bool stopped = false;
    for (const auto& [op, slot] : Log()) stopped |= op == AudioOp::Stop && slot == 11;
    EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace battletest

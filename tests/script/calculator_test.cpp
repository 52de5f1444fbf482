// Host command C: expression evaluation with its precedence and quirks, the
// rectangle test, the line step, random numbers and the scaled functions.
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "script/calculator.h"
#include "tests/script/harness.h"

using kestrel::Case;
using kestrel::ExpectCase;
using kestrel::RunProgram;

namespace {

struct Expr {
    std::string command;  // the text after "v=" up to ';'
    int32_t value;
};

// Runs "v=COMMAND;" after setting a few cells the expressions use.
void ExpectValues(const std::vector<Expr>& table) {
    for (const Expr& x : table) {
        const std::string program = "x=5 b5=2 a2=10 @:c c=7 v=" + x.command + ";";
        const auto r = RunProgram(program);
        EXPECT_EQ(r.Cell("v0"), x.value) << x.command;
        EXPECT_TRUE(r.boxes.empty()) << x.command << ": " << (r.boxes.empty() ? "" : r.boxes[0]);
        EXPECT_EQ(r.stop, 0) << x.command;
    }
}

TEST(Calculator, PrecedenceAndAssociativity) {
    ExpectValues({
        {"CC1+2*3", 7},
        {"CC(1+2)*3", 9},
        {"CC1 + 2", 3},
        {"CC2*(3+4)", 14},
        {"CC10-2-3", 5},  // left to right
        {"CC100/10/5", 2},
        {"CC2*3%4", 2},
        {"CC3>2==1", 1},  // comparisons bind tighter than ==
        {"CC1<2<3", 1},
        {"CC1==1!=0", 1},
        {"CC1||0&&0", 0},  // && and || share one level, left to right
        {"CC0&&0||1", 1},
        {"CC1+1==2&&3>2", 1},
        {"CC2<=2", 1},
        {"CC3>=4", 0},
        {"CC1!=2", 1},
        {"CC0||0", 0},
        {"CC2==2&&3", 1},
        {"CC(5)", 5},
        {"CC((1))", 1},
        {"CC(2+3)*(4-1)", 15},
        {"CC((2+3)*2)+1", 11},
        {"CC-7%3", -1},  // a leading '-' starts a number
        {"CC-5+2", -3},
        {"CC-", 0},
        {"CC-x", 0},  // '-' without a digit is 0; the x0 after it is a second operand
        {"CC0-3", -3},
        {"CC2*-3", 0},  // '-' after an operator is subtraction; its left operand is the '*'
        {"CC2*(0-3)", -6},
        {"CC7/0", 0},
        {"CC5%0", 0},
        {"CC5/0", 0},
        {"CC-7/2", -3},
        {"CC2147483647+1", INT_MIN},
        {"CC65536*65536", 0},
        {"CC;", 0},
        {"CC   ", 0},
        {"CC", 0},
        {"CCa(b5+@", 17},  // the cell a[b5] plus the cell at the base
        {"CCx*x", 25},
        {"CC@(0+1", 8},
        {"CC1 2", 1},      // two operands: the first stands
        {"CC*5", 0},       // no left operand before the first token
        {"CC(*5)", 0},
        {"CC5*", 0},       // a missing right operand counts as 0
        {"CC(1+2", 3},     // an open parenthesis without its close
        {"CC1+2)", 3},
    });
}

TEST(Calculator, MinimumDividedByMinusOneIsDefined) {
    const auto r = RunProgram("a=-2147483648 b=CCa/(0-1); c=CCa%(0-1);");
    EXPECT_EQ(r.Cell("b0"), INT_MIN);
    EXPECT_EQ(r.Cell("c0"), 0);
    EXPECT_EQ(r.stop, 0);
}

TEST(Calculator, TableLimitsHold) {
    // Only 256 tokens are read: 128 ones and 128 '+', the last '+' without a right operand.
    std::string sum = "v=CC";
    for (int i = 0; i < 150; ++i) sum += "1+";
    EXPECT_EQ(RunProgram(sum + ";").Cell("v0"), 128);
    EXPECT_EQ(RunProgram("v=CC" + std::string(300, '(') + ";").stop, 0);
    EXPECT_EQ(RunProgram("v=CC" + std::string(300, ')') + ";").stop, 0);
    std::string ops = "v=CC";
    for (int i = 0; i < 200; ++i) ops += "*-(";
    EXPECT_EQ(RunProgram(ops + ";").stop, 0);
    std::string nested = "v=CC";
    for (int i = 0; i < 127; ++i) nested += "(";
    nested += "9";
    for (int i = 0; i < 128; ++i) nested += ")";
    EXPECT_EQ(RunProgram(nested + ";").Cell("v0"), 9);
}

TEST(Calculator, TokenizerErrors) {
    // Reported at the reading position - 4 (it stands after the ';'), value 0.
    const Case table[] = {
        {"v=CC1=2;", {{"v0", 0}}, {"Error(pos=4): 1=2;"}, 1},
        {"v=CC!;", {}, {"Error(pos=2): CC!;"}, 1},
        {"v=CC1&2;", {}, {"Error(pos=4): 1&2;"}, 1},
        {"v=CC1|2;", {}, {"Error(pos=4): 1|2;"}, 1},
        {"v=CC+1;", {}, {"Error(pos=3): C+1;"}, 1},  // a leading '+'
        {"v=CC1+#;", {}, {"Error(pos=4): 1+#;"}, 1},
        {"v=CC\"x\";", {}, {"Error(pos=4): \"x\";"}, 1},
        {"v=CCb1000;", {}, {"Error: Mem number [ 1000 ]", "Error(pos=4): 0", "Error(pos=6): 000;"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Calculator, OtherSubcommandBytesAreNonCode) {
    const Case table[] = {
        {"CZ;", {}, {"Non code (pos=0): CZ;"}, 1},
        {"a=1 v=CZ;", {{"v0", 0}}, {"Non code (pos=4): =CZ;"}, 1},
        {"C;", {}, {"Non code (pos=0): C;"}, 1},
        {"Cc;", {}, {"Non code (pos=0): Cc;"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Calculator, PointInRectangle) {
    ExpectValues({
        {"CH5,5,0,0,10,10", 1},
        {"CH10,5,0,0,10,10", 0},
        {"CH0,0,0,0,10,10", 1},
        {"CH-1,5,0,0,10,10", 0},
        {"CH5,9,0,0,10,10", 1},
        {"CH5,10,0,0,10,10", 0},
        {"CHx,x,x,x,1,1", 1},
        {"CH-5,-5,-10,-10,6,6", 1},
        {"CH2147483647,0,2147483640,0,2147483647,1", 1},  // the right edge does not wrap
        {"CH1,1,2,2,-5,-5", 0},
        {"CH1,2,0,0,10,10,99", 1},  // operands after the sixth are not read
    });
    const Case errors[] = {
        {"v=CH5,5,0,0,10;", {{"v0", 0}}, {"Error(pos=11): ,10;"}, 1},
        {"v=CH;", {}, {"Error(pos=1): =CH;"}, 1},
    };
    for (const Case& c : errors) ExpectCase(c);
}

TEST(Calculator, LineStep) {
    struct Row {
        const char* command;
        int32_t x, y, direction;
    };
    const Row table[] = {
        {"CL0,0,10,0,3", 3, 0, 2},
        {"CL4,4,4,4,2", 4, 6, 4},  // equal points: straight down
        {"CL0,0,10,3,4", 4, 1, 2},
        {"CL0,0,0,-5,2", 0, -2, 0},
        {"CL0,0,-5,5,1", -1, 1, 5},
        {"CL0,0,5,5,1", 1, 1, 3},
        {"CL0,0,-5,-5,1", -1, -1, 7},
        {"CL0,0,5,-5,1", 1, -1, 1},
        {"CL0,0,-10,0,3", -3, 0, 6},
        {"CL0,0,0,10,3", 0, 3, 4},
        {"CL0,0,10,-1,3", 3, 0, 1},  // slightly above right: each direction covers the 45 degrees after it
        {"CL0,0,1,100,1", 0, 1, 3},  // slightly right of down: down-right
        {"CL-2147483648,0,2147483647,0,1", -2147483647, 0, 2},  // differences beyond 32 bits
        {"CL0,0,0,0,-2147483648", 0, INT_MIN, 4},
    };
    for (const Row& r : table) {
        const auto run = RunProgram(std::string("v=") + r.command + ";");
        EXPECT_EQ(run.Cell("x0"), r.x) << r.command;
        EXPECT_EQ(run.Cell("y0"), r.y) << r.command;
        EXPECT_EQ(run.Cell("v0"), r.direction) << r.command;
        EXPECT_EQ(run.stop, 0) << r.command;
    }
    // The direction comes from the operands, not from the updated cells.
    const auto r = RunProgram("x=0 y=0 v=CLx,y,10,0,3;");
    EXPECT_EQ(r.Cell("v0"), 2);
    const Case errors[] = {{"v=CL1,2,3,4;", {{"x0", 0}}, {"Error(pos=8): 3,4;"}, 1}};
    for (const Case& c : errors) ExpectCase(c);
}

TEST(Calculator, DirectionBoundaries) {
    struct Row {
        float angle;
        int32_t direction;
    };
    const Row table[] = {
        {0.0f, 4}, {0.784f, 4}, {0.785f, 5}, {1.5697f, 5}, {1.5698f, 6}, {3.14f, 7}, {3.1407f, 0},
        {4.71f, 1}, {4.7115f, 2}, {5.4967f, 2}, {5.497f, 3}, {6.2831f, 3}, {-0.8f, 4},
    };
    for (const Row& r : table) EXPECT_EQ(AngleToDirection8(r.angle), r.direction) << r.angle;
}

TEST(Calculator, RandomSeedsOnceFromTheClock) {
    gCalcRandomSeeded = 0;
    const auto r = RunProgram("a=CR; b=CR;");
    // The headless clock gives the calendar time 1,700,000,001 right after a reset.
    SeedRandom(1700000001u);
    const int32_t first = RandomNext();
    const int32_t second = RandomNext();
    EXPECT_EQ(r.Cell("a0"), first);
    EXPECT_EQ(r.Cell("b0"), second);
    EXPECT_EQ(gCalcRandomSeeded, 1);
    // Later draws continue the game's sequence without seeding again.
    SeedRandom(42);
    const auto again = RunProgram("a=CRanything;");
    SeedRandom(42);
    EXPECT_EQ(again.Cell("a0"), RandomNext());
    EXPECT_GE(again.Cell("a0"), 0);
    EXPECT_LE(again.Cell("a0"), 32767);
}

TEST(Calculator, ScaledFunctions) {
    ExpectValues({
        {"C_C0", 100},
        {"C_S314", 0},
        {"C_Q200", 141},
        {"C_Q-100", INT_MIN},
        {"C_C314", -99},
        {"C_S157", 99},
        {"C_S-157", -99},
        {"C_T45", 48},
        {"C_Q10000", 1000},
        {"C_Q100", 100},
        {"C_Q0", 0},
        {"C_Qx", 22},  // x0 = 5: sqrt(0.05) = 0.2236
        {"C_Q2147483647", 463409},
        {"C_X5", 0},  // another letter: 0
    });
    const Case errors[] = {
        {"v=C_C;", {{"v0", 0}}, {"Error(pos=2): C_C;"}, 1},
        {"v=C_;", {}, {"Error(pos=1): =C_;"}, 1},
        {"v=C_Xq1000;", {}, {"Error: Mem number [ 1000 ]", "Error(pos=4): 0", "Error(pos=7): 000;"}, 1},
    };
    for (const Case& c : errors) ExpectCase(c);
}

}  // namespace

namespace {

// Every way of evaluating a token table against the reduction of the table
// itself: the linked reduction always, the one-pass evaluation and the
// compiled form when they take the table (both take exactly the well-formed
// ones). Returns a description of the first difference, or "".
std::string CompareEvaluations(const CalcToken* tokens, bool wellFormed) {
    CalcToken kept[kCalcMaxTokens + 1];
    std::memcpy(kept, tokens, sizeof kept);
    std::memcpy(gCalcTokens, kept, sizeof kept);
    const int32_t table = CalcReduce(0);
    std::memcpy(gCalcTokens, kept, sizeof kept);
    const int32_t linked = CalcReduceLinked();
    std::memcpy(gCalcTokens, kept, sizeof kept);
    int32_t onePass = 0;
    const bool taken = CalcEvaluateWellFormed(&onePass);
    alignas(8) static uint8_t program[kCalcProgramMaxBytes];
    const bool compiled = CalcCompileTable(kept, program, sizeof program) != 0;
    int32_t run = 0;
    const bool ran = compiled && CalcRun(program, nullptr, 0, &run);
    std::string why;
    if (linked != table) why = "linked " + std::to_string(linked);
    else if (taken != compiled) why = "one pass and compiling disagree on taking it";
    else if (wellFormed && !taken) why = "well formed but not taken";
    else if (taken && onePass != table) why = "one pass " + std::to_string(onePass);
    else if (compiled && (!ran || run != table)) why = "compiled " + std::to_string(run);
    if (why.empty()) return why;
    std::string seq;
    for (int32_t i = 0; i <= kCalcMaxTokens && kept[i].type != kCalcEnd; ++i)
        seq += std::to_string(kept[i].type) + ":" + std::to_string(kept[i].value) + " ";
    return "tokens " + seq + "table " + std::to_string(table) + ", " + why;
}

struct Lcg {
    uint32_t state;
    uint32_t operator()() {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFF;
    }
};

// Any sequence of tokens (unbalanced parentheses, operators without operands,
// full tables).
TEST(Calculator, EveryEvaluationGivesTheTableReductionsValueOnAnyTable) {
    Lcg next{2024};
    CalcToken tokens[kCalcMaxTokens + 1];
    for (int round = 0; round < 60000; ++round) {
        std::memset(tokens, 0, sizeof tokens);
        const int32_t count = round % 50 == 0 ? kCalcMaxTokens : int32_t(next() % 24);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t r = next();
            // Mostly operands and parentheses, every operator now and then.
            const int32_t type = r % 3 == 0 ? kCalcOperand : r % 3 == 1 ? int32_t(1 + next() % 2) : int32_t(next() % 16);
            tokens[i] = {type, type == kCalcOperand ? int32_t(next() % 19) - 9 : 0};
        }
        tokens[count] = {kCalcEnd, 0};
        const std::string why = CompareEvaluations(tokens, false);
        if (!why.empty()) FAIL() << why;
    }
}

// Well-formed expressions of every operator, nesting and length up to a full
// table, with values that meet the division and wrapping edges; and the same
// with one token changed, which is mostly malformed.
TEST(Calculator, EveryEvaluationGivesTheTableReductionsValueOnExpressions) {
    Lcg next{77};
    const int32_t edges[] = {0, 1, -1, 2, -2, 7, INT_MIN, INT_MAX, 65536, -65536};
    std::vector<CalcToken> seq;
    std::function<void(int)> expression = [&](int depth) {
        const int32_t terms = 1 + int32_t(next() % (depth > 4 ? 2 : 5));
        for (int32_t t = 0; t < terms; ++t) {
            if (t > 0) seq.push_back({int32_t(kCalcMul + next() % 13), 0});
            if (depth < 8 && next() % 4 == 0) {
                seq.push_back({kCalcOpen, 0});
                expression(depth + 1);
                seq.push_back({kCalcClose, 0});
            } else {
                const uint32_t r = next();
                seq.push_back({kCalcOperand, r % 3 ? edges[r % 10] : int32_t(r % 201) - 100});
            }
        }
    };
    CalcToken tokens[kCalcMaxTokens + 1];
    int tested = 0;
    for (int round = 0; round < 40000; ++round) {
        seq.clear();
        expression(round % 7 == 0 ? 0 : 3);
        while (round % 97 == 0 && seq.size() + 2 <= kCalcMaxTokens) {  // long chains up to a full table
            seq.push_back({int32_t(kCalcMul + next() % 13), 0});
            seq.push_back({kCalcOperand, int32_t(next() % 5)});
        }
        if (seq.size() > size_t(kCalcMaxTokens)) continue;
        std::memset(tokens, 0, sizeof tokens);
        std::copy(seq.begin(), seq.end(), tokens);
        tokens[seq.size()] = {kCalcEnd, 0};
        std::string why = CompareEvaluations(tokens, true);
        if (!why.empty()) FAIL() << why;
        // One token changed to any type.
        const size_t at = next() % seq.size();
        tokens[at] = {int32_t(next() % 16), tokens[at].value};
        why = CompareEvaluations(tokens, false);
        if (!why.empty()) FAIL() << why;
        ++tested;
    }
    EXPECT_GT(tested, 30000);
}

}  // namespace

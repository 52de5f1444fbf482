// Decoded statements, compiled "CC" and "CH" forms, host commands run from
// their decoded extent, and blocks and early returns found once per run: each
// does what reading the text does, after every statement, also when the text
// changes between runs or the calculator is replaced.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "script/calculator.h"
#include "tests/script/harness.h"

using kestrel::RunProgram;

namespace {

int32_t ReturnSeven(CScriptEngine*, const char*) { return 7; }

// Programs that run the decoded and compiled forms many times, with their
// reports: operands of expressions landing outside memory after some passes,
// letter-index operands, malformed and full expressions, skipped blocks,
// else blocks after loops, early returns from nested blocks, host commands.
const char* const kPrograms[] = {
    "i=20 [v=CC(i-3)*(i+4)%7-i/3; w+v i-1 i]",
    "a=3 b=4 i=50 [v=CC a*a+b*b==25&&(i>10||i<=2); s+v i-1 i]",
    "@:c5 c5=9 c6=4 i=10 [v=CC@+@(1*@(i; @=CC@-1; i-1 i]",
    "@:z990 i=0 [v=CC@(i+1; i+1 i]",  // reaches past z999 at the tenth pass
    "b=25990 i=0 [v=CCa(b+1; b+1 i+1 i<20 i]",  // a(b beyond memory
    "b=1 i=5 [v=CCc(b+1; b-1 i-1 i]",            // a negative index
    "b1=3 a3=8 i=5 [v=CC a(b1*2+a(b; i-1 i]",
    "@:x x=2 y=3 i=30 [w=CHx,y,0,0,10,10; @=CCx+1; s+w i-1 i]",
    "x=5 i=30 [w=CH@(1,y,0,0,10,10; x+1 i-1 i]",
    "i=10 [v=CC1 2; i-1 i]",    // malformed: read from the text every time
    "i=10 [v=CC(1+2; i-1 i]",
    "i=10 [v=CC*5; i-1 i]",
    "i=5 [v=CC7/0+5%0+(0-2147483647-1)/(0-1); i-1 i]",
    "i=5 [v=CC1=2; i-1 i]",     // reported at once
    "i=3 [v=CCq1500+1; i-1 i]",
    "i=40 [x=0 x[y+1][z+1] i%3 i[a+1][b+1] i-1 i]",
    "i=10 [j=3 [j-1 j][k+1] i-1 i][m+1]",
    "#1{ t=i t%3 t[ [u+1 t[.]] ] s+i } i=30 [#1 i-1 i]",
    "#2{ [ [ . ] ] } i=5 [#2 i-1 i] . a=1",
    "i=3 [D i; DX%d; i-1 i]",
    "i=3 [v=DX; v=D7; i-1 i]",
    "i=5 [@=CC@+1; @>1 i-1 i]",
    "i=5 [v+CH1,1,0,0,2,2; v*CC2; i-1 i] w=CH1,2,3;",
};

TEST(DecodedForms, SameAsTheTextReadingAfterEveryStatement) {
    for (const char* program : kPrograms) {
        kestrel::ExpectSameAfterEveryStatement(program);
        RunProgram(program);  // in runs of statements as well
    }
}

TEST(DecodedForms, FullExpressionsInLoops) {
    std::string sum = "i=20 [v=CC";
    for (int k = 0; k < 127; ++k) sum += k % 2 ? "i*" : "v+";
    sum += "3; i-1 i]";
    kestrel::ExpectSameAfterEveryStatement(sum);
    std::string nested = "i=20 [v=CC";
    for (int k = 0; k < 127; ++k) nested += "(";
    nested += "i";
    for (int k = 0; k < 127; ++k) nested += k % 3 ? ")" : "+1)";
    nested += "; i-1 i]";
    kestrel::ExpectSameAfterEveryStatement(nested);
    RunProgram(nested);
}

// More compiled forms than the pool holds at once: each is compiled again
// when it comes round again, with the same results.
TEST(DecodedForms, ManyCompiledFormsShareThePool) {
    std::string program = "r=3 [";
    for (int k = 0; k < 600; ++k) {
        program += 'v';
        program += std::to_string(k);
        program += "=CC";
        for (int j = 0; j < 100; ++j) {
            program += char('0' + (k + j) % 10);
            program += j % 2 ? '*' : '+';
        }
        program += "r; ";
    }
    program += "r-1 r]";
    const auto r = RunProgram(program);
    EXPECT_EQ(r.stop, 0);
    int32_t expected = 0;  // v599: 9 + 0*1 + 2*3 + ... with r = 1 at the end
    {
        std::vector<int32_t> terms;
        for (int j = 0; j < 100; ++j) terms.push_back((599 + j) % 10);
        int32_t product = terms[0];
        for (int j = 1; j < 100; ++j) {
            if (j % 2 == 0) {  // the operator before term j is '*'
                product *= terms[size_t(j)];
            } else {
                expected += product;
                product = terms[size_t(j)];
            }
        }
        expected += product * 1;  // the last operator is '*', its operand r
    }
    EXPECT_EQ(r.Cell("v599"), expected);
    // The same with the text kept fixed: a form whose pool entry was written
    // over is checked (and compiled) again.
    CScriptEngine& e = kestrel::Engine();
    const std::string state = kestrel::EngineState(e);
    kestrel::Preprocess(e, program);
    e.SetTextsFixed(true);
    const kestrel::Run fixed = kestrel::RunPrepared(e, 20000000, kestrel::Mode::kBatched);
    e.SetTextsFixed(false);
    EXPECT_EQ(fixed.statements, r.statements);
    EXPECT_TRUE(kestrel::EngineState(e) == state);
}

// Runs the text as it stands in the given mode, changes one byte, and runs
// again: the second run must give what the text reading alone gives on the
// changed text.
void ExpectChangeSeen(const std::string& program, size_t at, char byte) {
    for (auto mode : {kestrel::Mode::kPerCall, kestrel::Mode::kBatched}) {
        SCOPED_TRACE(program + " with '" + std::string(1, byte) + "' at " + std::to_string(at));
        CScriptEngine& e = kestrel::Engine();
        auto fromStart = [&e](kestrel::Mode how) {
            std::fill(std::begin(e.memory), std::end(e.memory), 0);
            e.readPos = 0;
            e.stackDepth = 0;
            e.pointerBase = 0;
            e.stopFlag = 0;
            return kestrel::RunPrepared(e, 1000, how);
        };
        headless::Reset();
        kestrel::Preprocess(e, program);
        fromStart(mode);
        fromStart(mode);  // the decoded forms are reused
        std::string changed(reinterpret_cast<const char*>(e.text), size_t(e.textLength));
        ASSERT_LT(at, changed.size());
        changed[at] = byte;
        e.text[at] = uint8_t(byte);
        const kestrel::Run after = fromStart(mode);
        const std::string state = kestrel::EngineState(e);
        headless::Reset();
        e.LoadText(changed.data(), int32_t(changed.size()));
        const kestrel::Run plain = fromStart(kestrel::Mode::kFromText);
        EXPECT_EQ(after.statements, plain.statements);
        EXPECT_EQ(after.boxes, plain.boxes);
        EXPECT_TRUE(kestrel::EngineState(e) == state);
    }
}

TEST(DecodedForms, ChangesOfTheTextAreSeenAtOnce) {
    // The preprocessed texts: the index is the byte changed.
    ExpectChangeSeen("v=CC1+2;w=1", 6, '5');         // inside the expression
    ExpectChangeSeen("v=CC1+2;w=1", 7, '+');         // its ';': the argument runs on
    ExpectChangeSeen("v=CC1+2;w=1", 3, 'H');         // another sub-command
    ExpectChangeSeen("w=CH1,1,0,0,5,5;", 5, '9');
    ExpectChangeSeen("v=CC1+2;w=1", 1, '+');         // the operator of the statement
    ExpectChangeSeen("DX;a=1", 1, 'Y');              // a host command's argument
    ExpectChangeSeen("i=3[x[qq]y+1i-1i]", 8, 'q');   // the end of a skipped block
    ExpectChangeSeen("i=3[x[qq]y+1i-1i]", 5, ']');
    ExpectChangeSeen("i=3[a[]b[qq]][c+1]", 11, 'q');  // an else block's end
    ExpectChangeSeen("#1{[.]a=1}i=3[#1i-1i]", 5, 'q');  // an early return's scan
    ExpectChangeSeen("#1{[.]a=1}i=3[#1i-1i]", 6, '[');
}

// Texts kept fixed (as the game's program slots are): two copies of each
// program, in buffers of their own, take turns from their starts in runs of
// 1, 3 and 101 statements, memory shared, as the actors of a battle do. What
// runs keep about the texts from turn to turn changes nothing: the statements,
// boxes and engine state after every turn are those of the text reading.
TEST(DecodedForms, FixedTextsKeepWhatRunsFoundFromTurnToTurn) {
    CScriptEngine& a = kestrel::Engine();
    CScriptEngine& b = kestrel::SecondEngine();
    std::copy(std::begin(a.hosts), std::end(a.hosts), std::begin(b.hosts));
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const std::string text = kestrel::Compacted(program);
        std::vector<uint8_t> copies[2];
        for (auto& c : copies) {
            c.assign(text.begin(), text.end());
            c.resize(text.size() + 16, 0);
        }
        headless::Reset();
        for (CScriptEngine* e : {&a, &b}) {
            e->Reset();
            std::fill(std::begin(e->memory), std::end(e->memory), 0);
        }
        a.SetTextsFixed(true);
        b.useDecoded = 0;
        int batch = 0;
        for (int turn = 0; turn < 8; ++turn) {
            for (auto& c : copies) {
                long counts[2] = {0, 0};
                std::vector<std::string> shown[2];
                for (int i = 0; i < 2; ++i) {
                    CScriptEngine& e = i == 0 ? a : b;
                    const size_t before = headless::Boxes().size();
                    e.text = c.data();
                    e.textLength = int32_t(text.size());
                    e.readPos = 0;
                    e.stackDepth = 0;
                    e.pointerBase = 0;
                    e.stopFlag = 0;
                    bool ended = false;
                    int k = batch;
                    while (!ended && counts[i] < 400) {
                        const int32_t limit = std::min<long>(k % 3 == 0 ? 1 : k % 3 == 1 ? 3 : 101, 400 - counts[i]);
                        counts[i] += e.RunStatements(limit, &ended);
                        ++k;
                    }
                    for (size_t n = before; n < headless::Boxes().size(); ++n)
                        shown[i].push_back(headless::Boxes()[n].text);
                }
                ++batch;
                ASSERT_EQ(counts[0], counts[1]) << "turn " << turn;
                ASSERT_EQ(shown[0], shown[1]) << "turn " << turn;
                ASSERT_TRUE(kestrel::EngineState(a) == kestrel::EngineState(b)) << "turn " << turn;
            }
        }
        a.SetTextsFixed(false);
        b.useDecoded = 1;
        for (CScriptEngine* e : {&a, &b}) e->text = e->textBuffer;
    }
}

// Loading or preprocessing a text forgets what runs kept about the old one,
// also at the same address with the same length.
TEST(DecodedForms, FixedTextsLoadedAnewAreReadAnew) {
    CScriptEngine& e = kestrel::Engine();
    const std::pair<const char*, const char*> pairs[] = {
        {"#1{ a+1 } i=5 [#1 i-1 i]", "#1{ a+1 ] i=5 [#1 i-1 i]"},
        {"i=4 [x[qq]y+1 i-1 i]", "i=4 [x[q]]y+1 i-1 i]"},
        {"i=3 [v=CC1+2; w+v i-1 i]", "i=3 [v=CC1*2; w+v i-1 i]"},
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(second);
        headless::Reset();
        kestrel::Preprocess(e, first);
        e.SetTextsFixed(true);
        kestrel::RunPrepared(e, 1000, kestrel::Mode::kBatched);
        kestrel::Preprocess(e, second);
        const kestrel::Run fixed = kestrel::RunPrepared(e, 1000, kestrel::Mode::kBatched);
        const std::string state = kestrel::EngineState(e);
        e.SetTextsFixed(false);
        kestrel::Preprocess(e, second);
        const kestrel::Run plain = kestrel::RunPrepared(e, 1000, kestrel::Mode::kFromText);
        EXPECT_EQ(fixed.statements, plain.statements);
        EXPECT_EQ(fixed.boxes, plain.boxes);
        EXPECT_TRUE(kestrel::EngineState(e) == state);
    }
}

// The decoded "CC" runs the C host when it is no longer the calculator.
TEST(DecodedForms, ReplacedCalculatorIsCalled) {
    CScriptEngine& e = kestrel::Engine();
    for (auto mode : {kestrel::Mode::kPerCall, kestrel::Mode::kBatched}) {
        headless::Reset();
        kestrel::Preprocess(e, "v=CC1+2; w=CH1,1,0,0,2,2;");
        kestrel::RunPrepared(e, 100, mode);
        ASSERT_EQ(e.memory[ScriptCell('v', 0)], 3);
        ASSERT_EQ(e.memory[ScriptCell('w', 0)], 1);
        e.SetHost('C', ReturnSeven);
        e.readPos = 0;
        kestrel::RunPrepared(e, 100, mode);
        EXPECT_EQ(e.memory[ScriptCell('v', 0)], 7);
        EXPECT_EQ(e.memory[ScriptCell('w', 0)], 7);
        EXPECT_EQ(std::string(gHostArgument), "H1,1,0,0,2,2");
        e.SetHost('C', HostCalc);
    }
}

}  // namespace

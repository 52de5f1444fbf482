// Statement forms: each table lists programs with the cells, boxes and stop
// flag they must leave.
#include <climits>
#include <string>

#include "tests/script/harness.h"

using kestrel::Case;
using kestrel::ExpectCase;
using kestrel::RunProgram;

namespace {

TEST(Statements, AssignmentAndArithmetic) {
    const Case table[] = {
        {"a=7", {{"a0", 7}}},
        {"a=5 a+3", {{"a0", 8}}},
        {"a=5 a-7", {{"a0", -2}}},
        {"a=6 a*7", {{"a0", 42}}},
        {"a=7 a/2", {{"a0", 3}}},
        {"a=-7 a/2", {{"a0", -3}}},  // truncated toward zero
        {"a=-7 a%3", {{"a0", -1}}},  // sign of the left side
        {"a=7 a%-3", {{"a0", 1}}},
        {"a=5 a/0", {{"a0", 5}}},    // division by 0 leaves the cell
        {"a=5 a%0", {{"a0", 5}}},
        {"a=3 a<5", {{"a0", 1}}},
        {"a=5 a<5", {{"a0", 0}}},
        {"a=6 a>5", {{"a0", 1}}},
        {"a=-1 a>5", {{"a0", 0}}},  // signed comparison
        {"a=2147483647 a+1", {{"a0", INT_MIN}}},
        {"a=-2147483648 a-1", {{"a0", INT_MAX}}},
        {"a=65536 a*65536", {{"a0", 0}}},
        {"a=-2147483648 a/-1", {{"a0", INT_MIN}}},
        {"a=-2147483648 a%-1", {{"a0", 0}}},
        {"a=99999999999", {{"a0", INT_MAX}}},  // numbers saturate
        {"a=-9999999999", {{"a0", INT_MIN}}},
        {"a=-", {{"a0", 0}}},  // a lone '-' is 0
        {"a=3 a1=4 b=a b*a1 b+100", {{"b0", 112}}},
        {"a;b=1", {{"b0", 1}, {"a0", 0}}},  // "a" alone does nothing
        {"ab=1", {{"b0", 1}, {"a0", 0}}},
        {"b5=9 a=b 5", {{"a0", 9}}},  // the blank goes: 'a=b5'
        {"a999=4 z999=5 b0=6 c=a999", {{"a999", 4}, {"z999", 5}, {"b0", 6}, {"c0", 4}}},
        {"a007=3", {{"a7", 3}}},
        {"a=3 b(a=7", {{"b3", 7}}},              // the letter-index form
        {"b5=2 a(b5=9", {{"a2", 9}}},
        {"a(b=1", {{"a0", 1}}},                   // 'a(b' is a[b0]
        {"b=1500 a(b=8", {{"b500", 8}}},          // one flat memory: a1500 is b500
        {"b=2 a2=6 c=a(b", {{"c0", 6}}},
        {"a=CC2+3;", {{"a0", 5}}},               // a host command as the operand
        {"a=5 a+CC2*3; b=a", {{"a0", 11}, {"b0", 11}}},
        {"a=1 b=2 a=b b=7", {{"a0", 2}, {"b0", 7}}},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Statements, BlocksAndElseBlocks) {
    const Case table[] = {
        {"a=1 a[b=1]", {{"b0", 1}}},
        {"a=0 a[b=1]", {{"b0", 0}}},
        {"a=5 b=3 a>b a[a+1][b+1 b1+1];", {{"a0", 2}, {"b0", 3}, {"b1", 0}}},
        {"a=2 b=3 a>b a[a+1][b+1 b1+1];", {{"a0", 0}, {"b0", 4}, {"b1", 1}}},
        {"a=1 b=0 a[b[c=1][c=2] d=1]", {{"c0", 2}, {"d0", 1}}},
        {"a=0 a[b[c=1]d=1]e=1", {{"c0", 0}, {"d0", 0}, {"e0", 1}}},  // nested brackets skipped whole
        {"a=0 a[] b=1", {{"b0", 1}}},                                 // an empty block skipped
        {"a=0 a[[b=1]c=1] d=1", {{"b0", 0}, {"c0", 0}, {"d0", 1}}},  // a block opening the skipped one
        {"a=0 a[\x83\x5D] b=1", {{"b0", 1}}},                        // a two-byte character first
        {"x=0 x[ D1; ] y=1", {{"y0", 1}}},                          // the skipped command shows nothing
        {"[b=1]", {{"b0", 1}}},                                      // a plain block just runs
        {"a=0 a[b=1", {{"b0", 0}}},                                  // no ']': the program ends, no report
        {"a=1 a[b=1][c=1", {{"b0", 1}, {"c0", 0}}},                  // else block without ']'
        // A two-byte character whose second byte is ']' or '[' inside a skipped command.
        {"a=0 a[D\x83\x5D; b=1] c=1", {{"b0", 0}, {"c0", 1}}},
        {"a=0 a[D\x83\x5B; b=1] c=1", {{"b0", 0}, {"c0", 1}}},
        {"a=1 a[b=1][D\x83\x5D; c=1] d=1", {{"b0", 1}, {"c0", 0}, {"d0", 1}}},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Statements, BlocksLeaveTheStackEmpty) {
    for (const char* program : {"a=1 a[b=1]", "a=1 a[b=1][c=1]", "a=0 a[b=1][c=1]", "[a=1[b=1]]", "a=10[a-1 a]"}) {
        const auto r = RunProgram(program);
        EXPECT_EQ(r.depth, 0u) << program;
        EXPECT_EQ(r.stop, 0) << program;
    }
}

TEST(Statements, Loops) {
    const Case table[] = {
        {"a=10[a-1 a];", {{"a0", 0}}},
        {"a=10 b=0 [b+a a-1 a]", {{"b0", 55}}},
        {"a=0 [b+1 a]", {{"b0", 1}}},                 // the body runs at least once
        {"a=0 a[b=1 a]c=1", {{"b0", 0}, {"c0", 1}}},  // tested before the first pass
        {"a=3 a[b+1 a-1 a]", {{"b0", 3}}},
        {"a=2 [a-1 a][b=1] c=1", {{"b0", 0}, {"c0", 1}}},  // the loop end skips an else block
        {"i=3 [j=2 [k+1 j-1 j] i-1 i]", {{"k0", 6}}},
        {"a=3 [a-1 a][D\x83\x5D;] b=1", {{"b0", 1}}},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Statements, LabelsAndCalls) {
    const Case table[] = {
        {"#0{ a[.] a-1 } #0", {{"a0", -1}}},
        {"#0{ a[.] a-1 } a=1 #0", {{"a0", 1}}},
        {"#5{b+1} #5 #5", {{"b0", 2}}},
        {"#1{a+1} #1 b=a", {{"b0", 1}}},
        {"n=3 #n{b=7} #3", {{"b0", 7}}},  // the label number is an operand
        {"@:n n=2 #@{b=7} #2", {{"b0", 7}}},
        {"#999{b=9} #999", {{"b0", 9}}},
        {"#1{a=1} b=2", {{"a0", 0}, {"b0", 2}}},  // a definition does not run its body
        {"#1{D\x83\x7D;} a=1", {{"a0", 1}}},     // a two-byte character ending in '}' inside the body
        {"#2{#3 b+1} #3{c+1} #2", {{"b0", 1}, {"c0", 1}}},
        {"#2{a+1} #2{a+10} #2", {{"a0", 10}}},  // a later definition replaces the position
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Statements, CallOfUndefinedLabelRestartsTheText) {
    // Each pass pushes a block entry and a return position before restarting.
    const auto r = RunProgram("a+1 b=a b<3 b[#7]");
    EXPECT_EQ(r.Cell("a0"), 3);
    EXPECT_EQ(r.depth, 4u);
    EXPECT_EQ(r.stop, 0);
    EXPECT_TRUE(r.boxes.empty());
    // "#5" before any "#5{": back to position 0 with one return position on the stack.
    CScriptEngine& e = kestrel::Engine();
    kestrel::Preprocess(e, "#5");
    EXPECT_EQ(e.ExecuteStatement(), 1);
    EXPECT_EQ(e.readPos, 0u);
    EXPECT_EQ(e.stackDepth, 1u);
    EXPECT_EQ(e.stack[0], 2u);
}

TEST(Statements, EarlyReturn) {
    const Case table[] = {
        {"#1{ [ [ . b=1 ] ] b=2 } #1 c=1", {{"b0", 0}, {"c0", 1}}},
        {"#1{ a=1 a[ . ] [b=1 a-1 a] } #1 c=1", {{"b0", 0}, {"c0", 1}}},  // brackets after '.' balance
        {"#1{ [ . D\x83\x7D; ] b=1 } #1 c=1", {{"b0", 0}, {"c0", 1}}},   // two-byte aware
        {"a=1 . b=1", {{"a0", 1}, {"b0", 0}}},                            // outside a subroutine: the end
    };
    for (const Case& c : table) ExpectCase(c);
    EXPECT_EQ(RunProgram("#1{ [ [ . ] ] } #1").depth, 0u);
}

TEST(Statements, Pointers) {
    const Case table[] = {
        {"@:a @=10", {{"a0", 10}}},
        {"@:b5 @=3", {{"b5", 3}}},
        {"@:a @=10 @+10 c=@", {{"a0", 20}, {"c0", 20}}},
        {"@:a @>5 @=1", {{"a5", 1}}},
        {"@:a5 @<2 @=1", {{"a3", 1}}},
        {"b=3 @:a a3=7 c=@(b", {{"c0", 7}}},
        {"@:a a7=4 c=@(7", {{"c0", 4}}},
        {"@:a @(2=9", {{"a2", 9}}},
        {"@:b @(-1=5", {{"a999", 5}}},
        {"@:a @=3 @(0<5", {{"a0", 1}}},  // a comparison on the cell at the base
        {"@>25999 @=1", {{"z999", 1}}},
        {"@:b @=4 a=@", {{"a0", 4}}},
        {"@:a @>b5 @=2 b5=1", {{"a0", 2}}},  // the amount is an operand (b5 was 0)
        {"b5=4 @:a @>b5 @=2", {{"a4", 2}}},
        {"c=5 @:c @>@ @=1", {{"c5", 1}}},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Statements, HostCommandArguments) {
    const Case table[] = {
        {"D a;", {}, {" a"}},  // the blank belongs to the argument
        {"D5;", {}, {"5"}},
        {"a=3 Dabc;", {}, {"3"}},  // the operand reading stops after "a"
        {"D12", {}, {"12"}},       // no ';' at the end of the text
        {"a=CC1+1;b=a", {{"b0", 2}}},
        {"x=1 D\"%d %s\";", {}, {"\"%d %s\""}},
        {"D1;D2; D3;", {}, {"1", "2", "3"}},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(Statements, TerminatorAfterLeadByteDoesNotEndTheArgument) {
    const auto r = RunProgram("Q\x81;b=1; c=2", [](CScriptEngine& e) {
        e.SetHost('Q', [](CScriptEngine*, const char*) { return 0; });
    });
    EXPECT_EQ(std::string(gHostArgument), "\x81;b=1");
    EXPECT_EQ(r.Cell("b0"), 0);
    EXPECT_EQ(r.Cell("c0"), 2);
    kestrel::Engine().SetHost('Q', NonCodeHost);
}

TEST(Statements, LongArgumentIsCutAndTheRestRunsAsStatements) {
    const std::string program = "D\"" + std::string(1500, 'q') + "b=5;";
    const auto r = RunProgram(program);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0], "\"" + std::string(1022, 'q'));  // 1,023 bytes
    // After the cut the next statement starts inside the q's: 'q...' is the
    // variable q0 followed by more q's, so it runs as no-ops up to "b=5".
    EXPECT_EQ(r.Cell("b0"), 5);
    EXPECT_EQ(r.stop, 0);
}

TEST(Statements, TwoByteCharacterAtTheLimitIsCopiedWhole) {
    const std::string program = "D\"" + std::string(1021, 'q') + "\x82\xA0" "b=5;";
    const auto r = RunProgram(program);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0], "\"" + std::string(1021, 'q') + "\xE3\x81\x82");  // あ in UTF-8
    EXPECT_EQ(std::strlen(gHostArgument), 1024u);
    EXPECT_EQ(r.Cell("b0"), 5);
}

TEST(Statements, LoneLeadByteAtTheEndIsTheWholeArgument) {
    const auto r = RunProgram("Q\x81", [](CScriptEngine& e) {
        e.SetHost('Q', [](CScriptEngine*, const char*) { return 0; });
    });
    EXPECT_EQ(std::string(gHostArgument), "\x81");
    EXPECT_EQ(r.stop, 0);
    kestrel::Engine().SetHost('Q', NonCodeHost);
}

TEST(Statements, SkippedCommandIsNotCopied) {
    // 'x[ RS; ]' with x0 = 0: the command never runs, so its argument is never copied.
    std::strcpy(gHostArgument, "untouched");
    RunProgram("x[ RS; ]");
    EXPECT_EQ(std::string(gHostArgument), "untouched");
}

TEST(Statements, EmptyTextsExecuteNothing) {
    for (const char* program : {"", "   ", "// comment only", " ; ;; ", "\t\r\n"}) {
        CScriptEngine& e = kestrel::Engine();
        headless::Reset();
        kestrel::Preprocess(e, program);
        EXPECT_EQ(e.ExecuteStatement(), 0) << '\'' << program << '\'';
        EXPECT_TRUE(headless::Boxes().empty());
    }
}

TEST(Statements, StatementsReturnOneUntilTheEnd) {
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    kestrel::Preprocess(e, "a a=1 b");
    EXPECT_EQ(e.ExecuteStatement(), 1);  // "a"
    EXPECT_EQ(e.ExecuteStatement(), 1);  // "a=1"
    EXPECT_EQ(e.ExecuteStatement(), 1);  // "b"
    EXPECT_EQ(e.ExecuteStatement(), 0);
    EXPECT_EQ(e.memory[0], 1);
}

TEST(Statements, LabelFromLongerEarlierTextEndsTheProgram) {
    // Labels outlive their text. A position past the end of the current text
    // must end the program, not run the stale bytes left behind in the buffer.
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    kestrel::Preprocess(e, "c=1c=1c=1c=1c=1#1{a=5}");
    kestrel::RunPrepared(e);
    ASSERT_EQ(e.labels[1], 18u);
    const std::string next = "#1";
    e.LoadText(next.data(), 2);
    e.readPos = 0;
    e.stackDepth = 0;
    const auto r = kestrel::RunPrepared(e);
    EXPECT_EQ(e.memory[0], 0);
    EXPECT_EQ(r.stop, 0);
    EXPECT_TRUE(r.boxes.empty());
}

// A statement decoded and run in a longer text stays in the buffer past the
// end of a shorter one loaded after it; a call that leads there ends the
// program, however often it runs.
TEST(Statements, DecodedStatementPastTheEndOfAShorterTextIsNotRun) {
    CScriptEngine& e = kestrel::Engine();
    for (auto mode : {kestrel::Mode::kPerCall, kestrel::Mode::kBatched}) {
        headless::Reset();
        kestrel::Preprocess(e, "#1{a+1}#1#1");
        kestrel::RunPrepared(e, 100, mode);
        ASSERT_EQ(e.memory[0], 2);
        ASSERT_EQ(e.labels[1], 3u);
        e.LoadText("#1", 2);
        for (int pass = 0; pass < 3; ++pass) {  // later passes find the call decoded
            e.readPos = 0;
            e.stackDepth = 0;
            const auto r = kestrel::RunPrepared(e, 100, mode);
            EXPECT_EQ(e.memory[0], 2) << pass;
            EXPECT_EQ(r.stop, 0);
            EXPECT_TRUE(r.boxes.empty());
        }
    }
}

}  // namespace

namespace {

// Statements are decoded once per position; a change of the text at that
// position (or of the byte after what was decoded) must be seen at once.
TEST(Statements, DecodedStatementsFollowChangesOfTheText) {
    CScriptEngine& e = kestrel::Engine();
    for (auto mode : {kestrel::Mode::kPerCall, kestrel::Mode::kBatched}) {
        headless::Reset();
        kestrel::Preprocess(e, "a=12b=3");
        auto again = [&e, mode] {
            e.readPos = 0;
            e.stopFlag = 0;
            return kestrel::RunPrepared(e, 100, mode);
        };
        again();
        again();
        EXPECT_EQ(e.memory[ScriptCell('a', 0)], 12);
        e.text[3] = '5';  // inside the number
        again();
        EXPECT_EQ(e.memory[ScriptCell('a', 0)], 15);
        e.text[4] = '9';  // the byte after the number: "a=159=3"
        const auto r = again();
        EXPECT_EQ(e.memory[ScriptCell('a', 0)], 159);
        EXPECT_EQ(r.boxes, kestrel::Boxes{"Error(pos=4): 9=3"});
        // The same bytes in another text are decoded for that text.
        std::vector<uint8_t> other = {'a', '=', '7', 0};
        uint8_t* own = e.text;
        const int32_t ownLength = e.textLength;
        e.text = other.data();
        e.textLength = 3;
        again();
        EXPECT_EQ(e.memory[ScriptCell('a', 0)], 7);
        other[2] = '8';
        again();
        EXPECT_EQ(e.memory[ScriptCell('a', 0)], 8);
        e.text = own;
        e.textLength = ownLength;
    }
}

TEST(Statements, RunsOfStatementsStopWhereTheLoopWould) {
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    kestrel::Preprocess(e, "a=1000000 [a-1 a] b=1");
    bool ended = true;
    EXPECT_EQ(e.RunStatements(101, &ended), 101);  // the limit
    EXPECT_FALSE(ended);
    int32_t total = 101;
    while (!ended) total += e.RunStatements(1000, &ended);
    EXPECT_EQ(total, 1 + 1 + 2000000 + 1);  // "a=1000000", "[", the passes, "b=1"
    EXPECT_EQ(e.memory[ScriptCell('b', 0)], 1);
    EXPECT_EQ(e.RunStatements(5, &ended), 0);  // at the end of the text
    EXPECT_TRUE(ended);
    kestrel::Preprocess(e, "a=1 Q; b=1");
    EXPECT_EQ(e.RunStatements(10, &ended), 2);  // the error report stops the run
    EXPECT_TRUE(ended);
    EXPECT_EQ(e.stopFlag, 1);
    kestrel::Preprocess(e, "a=0 a[b=1");
    EXPECT_EQ(e.RunStatements(10, &ended), 2);  // a statement giving 0 ends it
    EXPECT_TRUE(ended);
    EXPECT_EQ(e.RunStatements(0, &ended), 0);
}

}  // namespace

namespace {

// A skipped block takes a lead byte together with the byte after it, counts
// '[' and ']', and passes every other byte: each byte value at every offset.
TEST(Statements, SkippedBlockClassifiesEveryByte) {
    CScriptEngine& e = kestrel::Engine();
    for (int b = 0; b < 256; ++b) {
        for (int k : {0, 5, 15, 16, 17, 31, 40}) {
            std::string body = std::string(size_t(k), 'q') + char(b) + "]" + std::string(20, 'q') + "]" +
                               std::string(20, 'q') + "]";
            e.Reset();
            e.LoadText(body.data(), int32_t(body.size()));
            e.readPos = 0;
            ASSERT_EQ(e.SkipBlock(), 1);
            const bool lead = IsScriptLeadByte(uint8_t(b));
            uint32_t expected;
            if (b == ']')
                expected = uint32_t(k) + 1;  // the byte itself closes the block
            else if (lead || b == '[')
                expected = uint32_t(k) + 23;  // past the second ']'
            else
                expected = uint32_t(k) + 2;  // past the first ']'
            EXPECT_EQ(e.readPos, expected) << "byte " << b << " at " << k;
            // SkipPast('}') on the same idea.
            std::string label = std::string(size_t(k), 'q') + char(b) + "}" + std::string(20, 'q') + "}";
            e.LoadText(label.data(), int32_t(label.size()));
            e.readPos = 0;
            ASSERT_EQ(e.SkipPast('}'), 1);
            EXPECT_EQ(e.readPos, b == '}' ? uint32_t(k) + 1 : lead ? uint32_t(k) + 23 : uint32_t(k) + 2)
                << "byte " << b << " at " << k;
        }
    }
}

}  // namespace

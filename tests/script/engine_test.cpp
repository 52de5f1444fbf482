// The engine object: its fresh state, reset, host slots, error reports, the
// borrowed-text operand readers and the captions of its boxes.
#include <memory>
#include <string>

#include "engine/input.h"
#include "script/calculator.h"
#include "script/host_commands.h"
#include "tests/script/harness.h"

using kestrel::RunProgram;

namespace {

// Ignores both arguments, so a 7 in a cell can only come from the host slot having been called.
int32_t ReturnSeven(CScriptEngine*, const char*) { return 7; }

TEST(ScriptEngine, NewEngineIsEmptyWithTheBaseCommands) {
    // Allocated on the heap because an engine is about 2 MB. It is a new object and not the shared
    // one, whose memory and slots other tests have already changed.
    std::unique_ptr<CScriptEngine> e(new CScriptEngine);
    EXPECT_EQ(e->readPos, 0u);
    EXPECT_EQ(e->pointerBase, 0);
    EXPECT_EQ(e->textLength, 0);
    EXPECT_EQ(e->stackDepth, 0u);
    EXPECT_EQ(e->stopFlag, 0);
    EXPECT_EQ(e->text, e->textBuffer);
    for (int32_t v : e->memory) ASSERT_EQ(v, 0);
    for (uint32_t v : e->labels) ASSERT_EQ(v, 0u);
    EXPECT_EQ(e->hosts['C' - 'A'], &HostCalc);
    EXPECT_EQ(e->hosts['D' - 'A'], &HostPrint);
    EXPECT_EQ(e->hosts['G' - 'A'], &HostGraphics);
    EXPECT_EQ(e->hosts['K' - 'A'], &HostKeys);
    EXPECT_EQ(e->hosts['S' - 'A'], &HostSound);
    EXPECT_STREQ(e->caption, "Kestrel Language");
    EXPECT_STREQ(gScriptFileName, "Kestrel.txt");
}

TEST(ScriptEngine, EveryOtherLetterReportsNonCode) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // These five letters have base commands; the other 21 must reach the non-code report,
        // which also sets the stop flag.
        if (std::string("CDGKS").find(letter) != std::string::npos) continue;
        const std::string program = std::string(1, letter) + "x;";
        const auto r = RunProgram(program);
        EXPECT_EQ(r.boxes, kestrel::Boxes{"Non code (pos=0): " + program}) << letter;
        EXPECT_EQ(r.stop, 1) << letter;
    }
}

TEST(ScriptEngine, ResetKeepsHostsAndClearsTheRest) {
    CScriptEngine& e = kestrel::Engine();
    e.SetHost('Q', ReturnSeven);
    // Dirties each kind of state that the reset must clear: cells, a label, the pointer base, and
    // two open blocks that leave two stack entries.
    RunProgram("a=5 b9=3 #4{} @:c [ [");
    ASSERT_EQ(e.memory[0], 5);
    ASSERT_NE(e.labels[4], 0u);
    ASSERT_EQ(e.stackDepth, 2u);
    ASSERT_NE(e.pointerBase, 0);
    // Set by hand, so that the reset has a raised flag to lower.
    e.stopFlag = 1;
    e.Reset();
    EXPECT_EQ(e.memory[0], 0);
    EXPECT_EQ(e.memory[ScriptCell('b', 9)], 0);
    EXPECT_EQ(e.labels[4], 0u);
    EXPECT_EQ(e.stackDepth, 0u);
    EXPECT_EQ(e.pointerBase, 0);
    EXPECT_EQ(e.stopFlag, 0);
    EXPECT_EQ(e.textLength, 0);
    EXPECT_EQ(e.text[0], 0);
    EXPECT_EQ(e.hosts['Q' - 'A'], &ReturnSeven);
    // Preprocess resets the engine once more, so the 7 shows that the slot outlives repeated
    // resets and is still callable, not merely stored.
    kestrel::Preprocess(e, "a=Q;");
    kestrel::RunPrepared(e);
    EXPECT_EQ(e.memory[0], 7);
    // The engine is shared by the whole test program: left in place, ReturnSeven would break any
    // later test that expects Q to report non code.
    e.SetHost('Q', NonCodeHost);
}

TEST(ScriptEngine, ReportShowsSixteenBytesFromTheClampedPosition) {
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    kestrel::Preprocess(e, "abcdefghijklmnopqrstuvwxyz");
    // A position of -1 is raised to 0 and shows a to p; 3 shows the sixteen letters d to s.
    e.ReportError(-1);
    e.ReportError(3);
    e.ReportError(20);  // near the end: only the bytes up to the NUL
    e.ReportNonCode(25);
    // 26 is the text length, so the position is still printed but no bytes follow it.
    e.ReportError(26);
    const auto& b = headless::Boxes();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].text, "Error(pos=0): abcdefghijklmnop");
    EXPECT_EQ(b[1].text, "Error(pos=3): defghijklmnopqrs");
    EXPECT_EQ(b[2].text, "Error(pos=20): uvwxyz");
    EXPECT_EQ(b[3].text, "Non code (pos=25): z");
    EXPECT_EQ(b[4].text, "Error(pos=26): ");
    EXPECT_EQ(e.stopFlag, 1);
}

TEST(ScriptEngine, ReportNeverReadsPastTheEndOfAShortText) {
    // A text of three bytes in a block of exactly that size: a report must not
    // copy the 16 bytes it would otherwise show.
    std::unique_ptr<char[]> small(new char[3]{'a', 'b', 0});
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    // The shared engine only borrows the small block. Its own pointer and length must go back
    // before the block is freed at the end of the test, or later runs would use freed memory.
    uint8_t* kept = e.text;
    const int32_t keptLength = e.textLength;
    e.text = reinterpret_cast<uint8_t*>(small.get());
    e.textLength = 2;
    e.ReportError(1);
    // Position 40 lies outside the block: the number is printed unchanged, and nothing may be read
    // from there.
    e.ReportError(40);
    e.text = kept;
    e.textLength = keptLength;
    const auto& b = headless::Boxes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].text, "Error(pos=1): b");
    EXPECT_EQ(b[1].text, "Error(pos=40): ");
}

TEST(ScriptEngine, OperandListReadsCommaSeparatedOperands) {
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    // Leaves x at 11, the pointer base on b with b0 at 22, and d at 1. In the last row @(0
    // therefore reads b0, and a(d reads a1, which is still 0.
    kestrel::Preprocess(e, "x=11 @:b @=22 d=1");
    kestrel::RunPrepared(e);
    struct Row {
        const char* text;
        int32_t n;
        int32_t count;
        std::vector<int32_t> values;
        int32_t endOffset;
    };
    // A comma is consumed only when another operand is wanted. "1,2,3,4" with n = 2 ends at offset
    // 3, before the second comma, while "1, 2" ends at 2, past the comma, although no operand was
    // found there.
    const Row table[] = {
        {"3,x,@", 3, 3, {3, 11, 22}, 5},
        {"3x", 3, 1, {3}, 1},          // stops when no ',' follows
        {"1, 2", 3, 1, {1}, 2},        // blanks are not skipped
        {"1,2,3,4", 2, 2, {1, 2}, 3},  // at most n
        {"1,,2", 3, 1, {1}, 2},        // a missing operand ends the list after its ','
        {"-4,@(0,a(d", 3, 3, {-4, 22, 0}, 10},
    };
    for (const Row& r : table) {
        int32_t values[8] = {};
        const char* end = nullptr;
        EXPECT_EQ(e.EvaluateOperandList(r.text, values, r.n, &end), r.count) << r.text;
        for (size_t i = 0; i < r.values.size(); ++i) EXPECT_EQ(values[i], r.values[i]) << r.text << " #" << i;
        EXPECT_EQ(end - r.text, r.endOffset) << r.text;
    }
    // With no operand at all the end pointer is not written, so a caller has to give it a value
    // beforehand or check the count first.
    const char* untouched = "kept";
    const char* end = untouched;
    int32_t v[2];
    EXPECT_EQ(e.EvaluateOperandList("", v, 2, &end), 0);
    EXPECT_EQ(end, untouched);
}

TEST(ScriptEngine, OperandTextReadsOneOperandAndRestoresTheEngine) {
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    kestrel::Preprocess(e, "a=9 b=1 c=2");
    // Running one statement puts 9 in a and moves the read position off 0, so a reader that merely
    // zeroed the position would be caught below.
    e.ExecuteStatement();
    const uint32_t pos = e.readPos;
    uint8_t* text = e.text;
    int32_t v = -1;
    EXPECT_EQ(e.EvaluateOperandText("5abc", &v), 1);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(e.EvaluateOperandText("abc", &v), 1);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(e.EvaluateOperandText("-12,", &v), 3);
    EXPECT_EQ(v, -12);
    // A result of 0 means no operand was read, and the output keeps its old value; 77 makes a
    // stray write visible.
    v = 77;
    EXPECT_EQ(e.EvaluateOperandText("", &v), 0);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(e.EvaluateOperandText("\"x", &v), 0);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(e.readPos, pos);
    EXPECT_EQ(e.text, text);
    // The blanks are gone after preprocessing: "a=9b=1c=2" is 9 bytes.
    EXPECT_EQ(e.textLength, 9);
}

TEST(ScriptEngine, ErrorsInsideAnArgumentCountFromTheArgument) {
    // The operand reader reports in the argument text it borrowed.
    const auto r = RunProgram("a=1 Da1000;");
    // Position 4 is the last 0 of "a1000". Counted in the program "a=1Da1000;" it would be the
    // second a. The print command still shows its text after the two reports, though the stop flag
    // is set.
    EXPECT_EQ(r.boxes, (kestrel::Boxes{"Error: Mem number [ 1000 ]", "Error(pos=4): 0", "a1000"}));
    EXPECT_EQ(r.stop, 1);
}

TEST(ScriptEngine, PrintShowsProgramTextLiterally) {
    // Used as a format string, this text would make %s and %d fetch values that were not passed,
    // and %n write to memory.
    const auto r = RunProgram("D\"50% off %s %d %n\";");
    EXPECT_EQ(r.boxes, kestrel::Boxes{"\"50% off %s %d %n\""});
}

TEST(ScriptEngine, BoxesCarryTheCaptionOfTheRunningEngine) {
    std::unique_ptr<CScriptEngine> game(new CScriptEngine);
    game->caption = "MQ Language";
    auto runOn = [](CScriptEngine& e, const char* program) {
        kestrel::Preprocess(e, program);
        return kestrel::RunPrepared(e);
    };
    headless::Reset();
    const auto a = runOn(kestrel::Engine(), "D1;");
    const auto b = runOn(*game, "Q;");
    // Returning to the first engine shows that the caption is chosen for each run and does not
    // stick from the engine that ran last.
    const auto c = runOn(kestrel::Engine(), "D2;");
    EXPECT_EQ(a.captions, kestrel::Boxes{"Kestrel Language"});
    EXPECT_EQ(b.captions, kestrel::Boxes{"MQ Language"});
    EXPECT_EQ(c.captions, kestrel::Boxes{"Kestrel Language"});
    EXPECT_EQ(headless::Boxes()[1].type, 0u);  // one OK button, no icon
}

TEST(ScriptEngine, MessageClearsTheInput) {
    headless::Reset();
    // Keys held when the box opens must not still count as held after it closes.
    gHeldKeys = kKeySpace | kKeyEnter;
    gHeldDirs = kDir8;
    ScriptPrint("%s", "x");
    EXPECT_EQ(gHeldKeys, 0);
    EXPECT_EQ(gHeldDirs, 0);
}

TEST(ScriptEngine, MessageIsCutAtItsBufferSize) {
    headless::Reset();
    const std::string big(3000, 'm');
    ScriptPrint("%s", big.c_str());
    ASSERT_EQ(headless::Boxes().size(), 1u);
    // 1027 letters and the closing NUL take 1028 bytes.
    EXPECT_EQ(headless::Boxes()[0].text, std::string(1027, 'm'));
}

TEST(ScriptEngine, LeadByteClasses) {
    std::string lead;
    for (int c = 0; c < 256; ++c) lead += IsScriptLeadByte(uint8_t(c)) ? '1' : '0';
    std::string expected;
    for (int c = 0; c < 256; ++c) {
        // All other values count as lead bytes, including NUL, 127 and most control codes. A scan
        // that steps over two bytes after a lead byte must therefore test for the end of the text
        // first.
        const bool single = c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 126) || (c >= 161 && c <= 223);
        expected += single ? '0' : '1';
    }
    EXPECT_EQ(lead, expected);
}

TEST(ScriptEngine, NumberReadingTable) {
    // At most 11 characters are read, sign included, and the value is then clamped to the int32_t
    // range: "123456789012" uses 11 digits and gives 2147483647. A lone "-" counts as one
    // character used and gives 0.
    struct Row {
        const char* text;
        int used;
        int32_t value;
    };
    const Row table[] = {
        {"-12x", 3, -12},
        {"123456789012", 11, 2147483647},
        {"-123456789012", 11, -1234567890},  // the sign counts as one of the 11
        {"-99999999999", 11, -2147483648},
        {"-", 1, 0},
        {"--5", 1, 0},
        {"x", 0, 99},
        {"007", 3, 7},
        {"2147483648", 10, 2147483647},
        {"-2147483649", 11, -2147483648},
    };
    for (const Row& r : table) {
        // 99 is the value that must survive when no character is used, as in the row "x".
        int32_t v = 99;
        EXPECT_EQ(ParseNumberText(r.text, &v), r.used) << r.text;
        EXPECT_EQ(v, r.value) << r.text;
    }
}

}  // namespace

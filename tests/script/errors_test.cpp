// Error reports of statements: the verbatim messages in order, with the
// positions (in the preprocessed text) and the 16 bytes shown from there.
#include <climits>
#include <string>

#include "tests/script/harness.h"

using kestrel::Case;
using kestrel::ExpectCase;
using kestrel::RunProgram;

namespace {

TEST(StatementErrors, ByteThatBeginsNoForm) {
    const Case table[] = {
        {"5", {}, {"Error(pos=0): 5"}, 1},  // position -1 is shown as 0
        {"(", {}, {"Error(pos=0): ("}, 1},
        {"a=1;5", {{"a0", 1}}, {"Error(pos=3): ;5"}, 1},
        {"a=1;=2", {}, {"Error(pos=3): ;=2"}, 1},
        {"b=1{", {}, {"Error(pos=2): 1{"}, 1},
        {"a=5-3", {{"a0", 5}}, {"Error(pos=2): 5-3"}, 1},  // no expressions: '-3' starts a statement
        {"a=123456789012", {{"a0", INT_MAX}}, {"Error(pos=12): 12"}, 1},
        {"5aaaaaaaaaaaaaaaaaaaaaaaa", {}, {"Error(pos=0): 5aaaaaaaaaaaaaaa"}, 1},  // 16 bytes shown
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(StatementErrors, LabelNumbers) {
    const Case table[] = {
        {"#", {}, {"Error(pos=0): #"}, 1},
        {"#;", {}, {"Error(pos=0): #;"}, 1},
        {"#1000{a=1}", {}, {"Error(pos=4): 0{a=1}"}, 1},
        {"#-1", {}, {"Error(pos=2): 1"}, 1},
        {"a=1000 #a", {}, {"Error(pos=7): a"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(StatementErrors, VariableIndexes) {
    const Case table[] = {
        // Digit form out of range: the message, then the variable reading's
        // report, then the statement's, both after the digits.
        {"a1000=1", {{"a0", 0}, {"b0", 0}},
         {"Error: Mem number [ 1000 ]", "Error(pos=4): 0=1", "Error(pos=4): 0=1"}, 1},
        {"b=a1000", {}, {"Error: Mem number [ 1000 ]", "Error(pos=6): 0", "Error(pos=6): 0"}, 1},
        // '(' without a letter: both reports at the '('.
        {"a(5=1", {}, {"Error(pos=1): (5=1", "Error(pos=1): (5=1"}, 1},
        // The letter-index form's own index out of range: message only, index 0, the program goes on.
        {"a(b1000=3 c=1", {{"a0", 3}, {"c0", 1}}, {"Error: Mem number [ 1000 ]"}, 0},
        // A letter-index cell outside memory is refused like a digit index.
        {"b=30000 a(b=1", {{"a0", 0}}, {"Error: Mem number [ 30000 ]", "Error(pos=9): b=1", "Error(pos=9): b=1"}, 1},
        {"b=1000 z(b=1", {}, {"Error: Mem number [ 1000 ]", "Error(pos=8): b=1", "Error(pos=8): b=1"}, 1},
        {"b=-1 a(b=1", {}, {"Error: Mem number [ -1 ]", "Error(pos=6): b=1", "Error(pos=6): b=1"}, 1},
        {"b=-2147483648 c=a(b", {}, {"Error: Mem number [ -2147483648 ]", "Error(pos=17): b", "Error(pos=17): b"}, 1},
        {"b=999 z(b=1", {{"z999", 1}}, {}, 0},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(StatementErrors, IndirectCells) {
    const Case table[] = {
        // As an operand the other operand kinds are tried after it, and fail.
        {"a=@(30000", {}, {"Error(pos=7): 00", "Error(pos=8): 0"}, 1},
        {"@(30000=1", {}, {"Error(pos=5): 00=1"}, 1},
        {"@(-1=1", {}, {"Error(pos=2): -1=1"}, 1},
        {"b=26000 @(b=1", {}, {"Error(pos=8): (b=1"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(StatementErrors, PointerBase) {
    const Case table[] = {
        {"@<1", {}, {"Error(pos=2): 1"}, 1},
        {"@>26000", {}, {"Error(pos=6): 0"}, 1},
        {"@:z999 @>1", {}, {"Error(pos=8): 1"}, 1},
        {"@>-2147483648 @>-2147483648", {}, {"Error(pos=12): 8@>-2147483648"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
    // The base keeps the value it was moved to.
    EXPECT_EQ(kestrel::Engine().pointerBase, INT_MIN);
}

TEST(StatementErrors, MissingOperand) {
    const Case table[] = {
        {"a=", {}, {"Error(pos=1): ="}, 1},
        {"a+;b=1", {{"b0", 0}}, {"Error(pos=1): +;b=1"}, 1},
        {"@:", {}, {"Error(pos=1): :"}, 1},
        {"@<", {}, {"Error(pos=1): <"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(StatementErrors, Stack) {
    const Case table[] = {
        {"}", {}, {"Error: Stack zero", "Error(pos=0): }"}, 1},
        {"]", {}, {"Error: Stack zero", "Error(pos=0): ]"}, 1},
        {"a=1 a]", {}, {"Error: Stack zero", "Error(pos=4): ]"}, 1},
        {"a]", {}, {"Error: Stack zero", "Error(pos=1): ]"}, 1},
        {".}", {}, {"Error: Stack zero", "Error(pos=1): }"}, 1},
        // The scan of "." pops for each ']' and reports at the one that finds the stack empty.
        {".[]]}", {}, {"Error: Stack zero", "Error(pos=3): ]}"}, 1},
        // A '[' after "." is pushed at its own position; the '}' returns there.
        {"a=1 . [ } b=1", {{"b0", 0}}, {"Error: Stack zero", "Error(pos=5): }b=1"}, 1},
        // "." outside a subroutine with a later definition: its '}' pops the empty stack.
        {"a=1 . #2{b=1} c=1", {{"b0", 0}, {"c0", 0}}, {"Error: Stack zero", "Error(pos=10): }c=1"}, 1},
        // Endless recursion fills the 262,144 entries.
        {"#1{#1}#1", {}, {"Error: Stack over", "Error(pos=4): 1}#1"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(StatementErrors, UnassignedHostLetters) {
    const Case table[] = {
        {"Q;", {}, {"Non code (pos=0): Q;"}, 1},
        {"a=1 Q12; b=2", {{"b0", 0}}, {"Non code (pos=4): 12;b=2"}, 1},
        {"a=Q;", {}, {"Non code (pos=1): =Q;"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
}

TEST(StatementErrors, EndsWithoutReport) {
    const Case table[] = {
        {"a=0 a[b=1", {{"b0", 0}}, {}, 0},  // skipped block without ']'
        {"#77", {}, {}, 0},                 // calling an undefined label restarts the text: no error
        {"a=1 . b=1", {{"b0", 0}}, {}, 0},
    };
    for (const Case& c : table) {
        const auto r = RunProgram(c.program, nullptr, 1000);
        EXPECT_EQ(r.boxes, c.boxes) << c.program;
        EXPECT_EQ(r.stop, c.stop) << c.program;
    }
}

TEST(StatementErrors, StatementWithErrorReturnsZero) {
    CScriptEngine& e = kestrel::Engine();
    headless::Reset();
    kestrel::Preprocess(e, "a1000=1");
    EXPECT_EQ(e.ExecuteStatement(), 0);
    EXPECT_EQ(e.stopFlag, 1);
}

}  // namespace

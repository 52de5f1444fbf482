// The two preprocessing passes: comments and layout characters to blanks,
// then blanks and their ';' cut out with host-command texts kept verbatim.
#include <string>

#include "tests/script/harness.h"

using kestrel::Compacted;
using kestrel::Engine;

namespace {

struct Golden {
    std::string in;
    std::string out;
};

std::string Pass1(const std::string& text) {
    CScriptEngine& e = Engine();
    e.Reset();
    e.LoadText(text.data(), int32_t(text.size()));
    e.StripComments();
    return std::string(reinterpret_cast<const char*>(e.text), size_t(e.textLength));
}

TEST(Preprocess, BothPassesGoldens) {
    const Golden table[] = {
        {"a=1 ; b=2;  RS; x", "a=1b=2;RS;x"},
        {"D a b;", "D a b;"},
        {"a=1 ;b=2", "a=1b=2"},
        {"a = 1 // one", "a=1"},
        {"a\tb\nc\r\nd", "abcd"},
        {"a=1;b=2", "a=1;b=2"},        // a ';' after no blank stays
        {"a=1 ;; ; b", "a=1b"},       // one run of blanks and ';'
        {"a=1   ", "a=1"},            // a run that reaches the end is cut
        {"  a", "a"},
        {"DA; DB;", "DA;DB;"},        // a capital right after a ';' starts the next command
        {"DA;DB; c", "DA;DB;c"},
        {"D x  ", "D x  "},           // a command without ';' keeps the rest of the text
        {"a=1//x\r\nb=2", "a=1b=2"},  // CR LF ends a comment
        {"a//x\rb", "ab"},            // CR alone ends it too
        {"a//x\nb", "ab"},
        {"a//\x81\nb", "a"},          // the LF is the second byte of a two-byte character: still a comment
        {"a=1//xyz", "a=1"},          // a comment to the end of the text
        {"a=8/2 b", "a=8/2b"},        // a single '/' stays
        {"D\"a//b\";c=1", std::string("D\"a") + std::string(8, ' ')},  // "//" inside a text is a comment
        {"a=1\x81\x40" "b=2", "a=1\x81\x40" "b=2"},                       // the full-width space is no blank
        {"D \x82\xA0 ;  x", "D \x82\xA0 ;x"},                               // two-byte text kept verbatim
        {"", ""},
        {"   ; ;  // only a comment\n  ", ""},
    };
    for (const Golden& g : table) EXPECT_EQ(Compacted(g.in), g.out) << "input: " << g.in;
}

TEST(Preprocess, FirstPassTurnsLayoutIntoBlanksAndKeepsLength) {
    const Golden table[] = {
        {"a\rb", "a b"},  // a CR without LF becomes a blank; the byte after it stays
        {"a\r\nb", "a  b"},
        {"x//c\r\ny", "x     y"},
        {"/", "/"},
        {"a/b", "a/b"},
    };
    for (const Golden& g : table) EXPECT_EQ(Pass1(g.in), g.out) << "input: " << g.in;
}

TEST(Preprocess, PassesLeaveReadingPositionAtZeroAndCloseWithNul) {
    CScriptEngine& e = Engine();
    const std::string text = "a=1   b=2    ";
    e.Reset();
    e.LoadText(text.data(), int32_t(text.size()));
    e.readPos = 7;
    e.StripComments();
    EXPECT_EQ(e.readPos, 0u);
    e.readPos = 5;
    e.CompactProgram();
    EXPECT_EQ(e.readPos, 0u);
    EXPECT_EQ(e.textLength, 6);
    EXPECT_EQ(e.text[6], 0);
}

// The literal in-place form of the second pass: every removal moves the rest
// of the text down. The engine's pass must give the same text.
std::string CompactByRemoval(std::string t) {
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c >= 'A' && c <= 'Z') {
            const size_t semi = t.find(';', i);
            if (semi == std::string::npos) break;
            i = semi + 1;
        } else if (c == ' ') {
            size_t q = i;
            while (q < t.size() && (t[q] == ' ' || t[q] == ';')) ++q;
            if (q >= t.size()) {
                t.resize(i);
                break;
            }
            t.erase(i, q - i);
        } else {
            ++i;
        }
    }
    return t;
}

TEST(Preprocess, LargeMixedProgramCompactsLikeInPlaceRemoval) {
    const char* pieces[] = {"a=1 ", " ; ", "D x ;", "b(c ", "  ", ";", "GT1,2,\"h i\"; ", "Q", "\x83\x5D ", "[a-1 a]"};
    std::string text;
    uint32_t state = 12345;
    while (text.size() < 40000) {
        state = state * 1103515245u + 12345u;
        text += pieces[(state >> 16) % 10];
    }
    EXPECT_EQ(Compacted(text), CompactByRemoval(text));
}

TEST(Preprocess, ProgramOfOneMegabyteIsCompactedWhole) {
    // Half blanks: the pass removes 524,288 runs of one byte each.
    std::string text;
    for (int i = 0; i < kScriptMaxProgram / 2; ++i) text += "a ";
    const std::string out = Compacted(text);
    EXPECT_EQ(out, std::string(kScriptMaxProgram / 2, 'a'));
}

}  // namespace

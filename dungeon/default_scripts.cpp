// The MQ programs the game brings along: the built-in programs of the
// monster kinds (one line each) and the default programs of the invader
// classes, assembled from shared subroutine lines. They are data: the editor
// shows them and the engine runs them exactly as written here.
#include <cstdio>
#include <cstring>

#include "dungeon/game_script.h"
#include "dungeon/human_block.h"

namespace {

// Built-in programs of kinds 0..11; kinds 0, 1, 9, 10 and 11 have none.
const char* const kMonsterPrograms[12] = {
    "",
    "",
    "#1{a=CR; a%100 a<10 a[a=CR; a%8 RRa;][RR;]}a=CR; a%100 a<30 a[RS;]a=AA; a[RAa;]a=A+; a[R+;]a=CR; a%100 a<10 "
    "a[a=AE; a[A_Xa; b=AM; b[RM;]]]#1",
    "#1{a=CR; a%100 a<15 a[a=CR; a%8 RRa;][RR;]}a=CR; a%100 a<40 a[RS;]a=AA; a[RAa;]#1",
    "#1{a=CR; a%100 a<30 a[a=CR; a%8 RRa;][RR;]}#14{a=AI; a=A_Pa; a<35 a[a=AE; a[A_Xa; a=AP; a+4 a%8 RRa;]]}a=CR; "
    "a%100 a<10 a[RS;]#14a=AA; a[RAa;]#1",
    "#1{a=CR; a%100 a<20 a[a=CR; a%8 RRa;][RR;]}#14{a=AI; a=A_Pa; a<20 a[a=AE; a[A_Xa; a=AP; a+4 a%8 RRa;]]}a=CR; "
    "a%100 a<25 a[RS;]#20{i=8 n=7 [ARn; c=MC; c[a=A_Tc; a[RAc;]] n-1 i-1 i]}#20a=CR; a%100 a<10 a[a=AA; a[RAa;]]#14#1",
    "#1{a=CR; a%100 a<20 a[a=CR; a%8 RRa;][RR;]}a=AA; a[RAa;]a=CR; a%100 a<80 a[RS;]#1",
    "#1{a=CR; a%100 a<20 a[a=CR; a%8 RRa;][RR;]}#14{a=AI; a=A_Pa; a<15 a[a=AE; a[A_Xa; a=AP; a+4 a%8 RRa;]]}#13{a=AE; "
    "a[A_Xa; b=AM; b[RM;]]}a=A+; a[R+;]#20{i=8 n=7 [ARn; c=MC; c[a=A_Tc; a[RAc;]] n-1 i-1 i]}#20a=CR; a%100 a<5 "
    "a[RS;]a=CR; a%100 a<10 a[a=AA; a[RAa;]]#14#13#1",
    "#1{a=CR; a%100 a<15 a[a=CR; a%8 RRa;][RR;]}#13{a=AE; a[A_Xa; b=AM; b[RM;]]}a=A+; a[a=CR; a%100 a<60 "
    "a[R+;][RS;]]a=CR; a%100 a<20 a[RS;]#20{i=8 n=7 [ARn; c=MC; c[a=A_Tc; a[RAc;]] n-1 i-1 i]}#20a=CR; a%100 a<10 "
    "a[a=AA; a[RAa;]]a=CR; a%100 a<40 a[RS;]#13#1",
    "",
    "",
    "",
};

// Subroutine lines of the invader programs: code, then a TAB and the comment.
// Line 6(p) carries the chance p of its random walk to the chest.
enum Sub {
    // The values index kSubLines, so both lists must keep the same order: k1 is row 0, k5X row 5,
    // k9E row 13. Letters mark variants of one subroutine number, and a class takes at most one
    // variant of each number.
    k1, k2, k3, k4, k5, k5X, k6p, k6X, k7E, k7S, k8, k9M, k9H, k9E,
};

struct SubLine {
    // For the other lines this is the whole code text.
    const char* code;  // for k6p: the text before and after the number
    // Null marks a line without a number. CopyDefaultScript inserts the chance only where a tail
    // is present.
    const char* codeTail;
    const char* comment;
};

// Each text opens with the number that the main lines call it by, so two variants such as k5 and
// k5X both define #5 and cannot stand in one program.
const SubLine kSubLines[] = {
    {"#1{a=CR; a%100 a<30 a[a=CR; a%8 RRa;][RR;]}", nullptr, "// random move"},
    {"#2{a=CR; a%100 a<10 a[RS;]}", nullptr, "// random stop"},
    {"#3{a=AA; a[RAa;]}", nullptr, "// attack"},
    {"#4{a=A+; a[R+;]}", nullptr, "// auto move"},
    {"#5{a=AE; a[A_Xa; b=AM; b[RM;]]}", nullptr, "// auto attack"},
    {"#5{a=AE; a[A_Xa; b=AM; b[RM;]][AQE; x[RM;]]}", nullptr, "// auto attack EX"},
    {"#6{AG; x[a=AM; a[RM;]] a=CR; a%100 a<", " a[AQ; x[RM;]}", "// search treasure"},
    {"#6{AG; x[a=AM; a[RM;]] AQ; x[RM;]}", nullptr, "// search treasure EX"},
    {"#7{a=AI; a=A_Pa; a<26 a[a=AE; a[A_Xa; a=AP; a+4 a%8 RRa;]]}", nullptr, "// hp25% escape"},
    {"#7{i=8 n=7 [ARn; c=MC; c[a=A_Tc; a<1 a[RAc;]] n-1 i-1 i]}", nullptr, "// sword attack"},
    {"#8{a=AI; n=A_Ha; n[a=A_Pa; a<31 a[RI;]]}", nullptr, "// HP30% heal"},
    {"#9{n1=AFN; n2=AEN; n1>n2 n1[.][a=AF; a[A_Xa; b=AM; b[RM;]]]}", nullptr, "// EX move"},
    {"#9{a=AI; a=A_Ma; a[c=AF; c[a=A_Pc; a<31 a[RHc;]] c=AI; a=A_Pc; a<31 a[RHc;]]}", nullptr, "// magic heal"},
    {"#9{a=AI; a=A_Pa; a<26 a[a=AE; a[A_Xa; a=AP; a+4 a%8 RRa;]]}", nullptr, "// hp25% escape"},
};

struct ClassProgram {
    // Unused places are zero, which is also the value of k1, so only subCount tells where the list
    // ends.
    Sub subs[9];
    int subCount;
    // Read only for a class that lists k6p; the classes with k6X leave it at 0.
    int treasureChance;  // p of line 6(p)
    // The main part, one text per line, calling only subroutines listed in subs. Places past
    // mainCount are null and must not reach TextOut::Put, which measures its text with strlen.
    const char* main[4];
    int mainCount;
};

// Classes 12..25 in order.
const ClassProgram kClassPrograms[14] = {
    {{k1, k2, k3, k4, k5, k6p, k7E, k8}, 8, 40,
     {"#4 #2 #8 #3 #7", "a=CR; a%100 a<25 a[#1]", "a=CR; a%100 a<50 a[#5] #6 #1"}, 3},
    {{k1, k2, k3, k4, k5, k6p, k8}, 7, 40,
     {"#4 #2 #8 #3", "a=CR; a%100 a<15 a[#1]", "a=CR; a%100 a<55 a[#5] #6 #1"}, 3},
    {{k1, k2, k3, k4, k5, k6p, k8}, 7, 45,
     {"#4 #8 #3 #2", "a=CR; a%100 a<20 a[#1]", "a=CR; a%100 a<60 a[#5] #6 #1"}, 3},
    {{k1, k2, k3, k4, k5, k6p, k8}, 7, 45,
     {"#4 #8 #3 #2", "a=CR; a%100 a<10 a[#1]", "a=CR; a%100 a<60 a[#5] #6 #1"}, 3},
    {{k1, k3, k4, k5, k6X, k7E, k8, k9M}, 8, 0,
     {"#4 #8 #7", "a=CR; a%100 a<40 a[#9]", "#3", "a=CR; a%100 a<10 a[#5] #6 #1"}, 4},
    {{k1, k3, k4, k5X, k6X, k8, k9M}, 7, 0,
     {"#4 #8", "a=CR; a%100 a<40 a[#9]", "#3", "a=CR; a%100 a<15 a[#5] #6 #1"}, 4},
    {{k1, k3, k4, k5, k6X, k7S, k8}, 7, 0,
     {"#4 #8 #7", "a=CR; a%100 a<10 a[#3]\t\t// magic attack", "a=CR; a%100 a<10 a[#5] #6 #1"}, 3},
    {{k1, k2, k3, k4, k5, k6p, k7E, k8, k9H}, 9, 40,
     {"#4 #2 #8 #9 #3 #7", "a=CR; a%100 a<20 a[#5] #6 #1"}, 2},
    {{k1, k2, k3, k4, k5, k6p, k7S, k8, k9E}, 9, 40,
     {"#4 #2 #8 #7 #9", "a=CR; a%100 a<10 a[#3]\t\t// magic attack", "a=CR; a%100 a<50 a[#5] #6 #1"}, 3},
    {{k1, k2, k3, k4, k5, k6p, k7S, k8, k9E}, 9, 50,
     {"#4 #2 #8 #7 #9", "a=CR; a%100 a<10 a[#3]\t\t// magic attack", "a=CR; a%100 a<40 a[#5] #6 #1"}, 3},
    {{k1, k3, k4, k5, k6p, k8, k9H}, 7, 60, {"#4 #8 #9 #3", "a=CR; a%100 a<50 a[#5] #6 #1"}, 2},
    {{k1, k2, k3, k4, k5, k6p, k8}, 7, 45, {"#4 #8 #2 #3", "a=CR; a%100 a<50 a[#5] #6 #1"}, 2},
    {{k1, k3, k4, k5, k6p, k7S, k8, k9H}, 8, 65,
     {"#4 #8 #9 #7", "a=CR; a%100 a<8 a[#3]\t\t// magic attack", "a=CR; a%100 a<50 a[#5] #6 #1"}, 3},
    {{k1, k3, k4, k5X, k6p, k8}, 6, 60, {"#4 #8 #3", "a=CR; a%100 a<55 a[#5][#6] #1"}, 2},
};

// Appends to a text of at most kScriptSlotBytes - 1 bytes.
struct TextOut {
    char* out;
    // Never exceeds kScriptSlotBytes - 1, so the subtraction in Put cannot wrap and the closing
    // NUL always has a place.
    size_t used = 0;
    void Put(const char* s) {
        const size_t n = std::strlen(s);
        const size_t room = size_t(kScriptSlotBytes) - 1 - used;
        // Text that does not fit is cut without notice, even inside a line: with one byte of room
        // a CR LF leaves only the CR. Once the buffer is full, further calls add nothing.
        const size_t take = n < room ? n : room;
        std::memcpy(out + used, s, take);
        used += take;
        out[used] = 0;
    }
};

}  // namespace

// The destination must hold kScriptSlotBytes bytes, whatever the length of the program. Monster
// kinds get their single line as it stands; invader classes get their subroutine lines, an empty
// line and then the main lines.
void CopyDefaultScript(int32_t kind, char* destination) {
    // Emptied before the kind is examined, so a kind without a program leaves an empty text and
    // not the previous one.
    destination[0] = 0;
    if (kind >= 0 && kind < 12) {
        TextOut t{destination};
        t.Put(kMonsterPrograms[kind]);
        return;
    }
    if (kind < kKindFirstClass || kind > kKindLastDefaultClass) return;
    // The table has one entry per class in order of kind. A new class needs its entry at the
    // matching place, and the range test above must agree with the table's length.
    const ClassProgram& p = kClassPrograms[kind - kKindFirstClass];
    TextOut t{destination};
    for (int i = 0; i < p.subCount; ++i) {
        const SubLine& line = kSubLines[p.subs[i]];
        t.Put(line.code);
        // The number goes between the two halves: a chance of 40 turns "a%100 a<" and " a[AQ;"
        // into "a%100 a<40 a[AQ;".
        if (line.codeTail) {
            char number[12];
            std::snprintf(number, sizeof number, "%d", p.treasureChance);
            t.Put(number);
            t.Put(line.codeTail);
        }
        // The TAB stands between code and comment, as it does in the main lines that carry a
        // comment of their own.
        t.Put("\t");
        t.Put(line.comment);
        t.Put("\r\n");
    }
    // This empty line separates the subroutines from the main part.
    t.Put("\r\n");
    for (int i = 0; i < p.mainCount; ++i) {
        t.Put(p.main[i]);
        t.Put("\r\n");
    }
}

// Goes through the rows of the wave, not the slots, so a slot that no row uses keeps its text.
// When rows of different kinds share a slot, the last of them decides the program.
void ResetAllHumanScripts() {
    int32_t count = gHumanBlock.count;
    // The count is a signed value from the wave block. Limiting it to 0 to kWaveRows keeps the
    // loop inside the rows array.
    if (count < 0) count = 0;
    if (count > kWaveRows) count = kWaveRows;
    for (int32_t i = 0; i < count; ++i) {
        const WaveEntry& row = gHumanBlock.rows[i];
        // Kind 0 marks a row without an invader. Going on with it would empty the script of slot
        // scriptSlot.
        if (row.kind == 0) continue;
        // A slot number outside the script table is passed over, since the copy would write beyond
        // the block.
        if (row.scriptSlot >= kWaveRows) continue;
        CopyDefaultScript(row.kind, gHumanBlock.scripts[row.scriptSlot].text);
    }
}

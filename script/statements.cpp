// Statement execution straight from the program text, and the readers of
// numbers, variables, "@" operands and host-command arguments.
//
// Every text the engine reads ends with a NUL at textLength, so readers that
// stop at the first byte that cannot continue them never pass the end.
#include "script/calculator.h"
#include "script/script_engine.h"
#include "script/text_reading.h"

using namespace script_text;

// Executes statements directly from the text bytes. ExecuteFromText chooses the form by the first
// byte; a form that starts with a cell resolves that cell first and then applies the operator
// behind it. The Parse methods read at readPos, move it on and give 0 when they get no value. One
// position stack holds both block starts and return positions, so brackets and calls must nest.
// Host arguments pass through the one global gHostArgument, which the next host command
// overwrites.
char gHostArgument[kHostArgumentSize];

int IsScriptLeadByte(uint8_t c) { return kLead.lead[c]; }

int ParseNumberText(const char* text, int32_t* value) {
    return ReadNumber(reinterpret_cast<const uint8_t*>(text), value);
}

int ParseMemIndex(const char* text, int32_t* index) {
    *index = 0;
    // The digit test keeps out '-', which ParseNumberText would accept. Without a digit the index
    // is 0 and no character is used, so a bare letter means its cell 0.
    if (!IsDigit(uint8_t(text[0]))) return 0;
    int32_t n = 0;
    const int used = ParseNumberText(text, &n);
    if (n < 0 || n > 999) {
        ScriptPrint("Error: Mem number [ %d ]", n);
        n = 0;
    }
    *index = n;
    // The digits count as used even when refused: "1000" gives index 0 and returns 4.
    return used;
}

int CopyArgumentText(char* destination, const char* source, uint8_t terminator) {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(source);
    int i = 0;
    int out = 0;
    while (i < kHostArgumentMax) {
        const uint8_t c = s[i];
        if (c == 0) break;
        if (c == terminator) {
            ++i;
            break;
        }
        destination[out++] = char(c);
        ++i;
        // The trail byte is copied unexamined, so one equal to the terminator does not end the
        // argument. A pair split by the limit fills indexes 1022 and 1023, and the NUL goes to
        // 1024, still inside kHostArgumentSize.
        if (kLead.lead[c]) {
            if (s[i] == 0) break;
            destination[out++] = char(s[i]);
            ++i;
        }
    }
    destination[out] = 0;
    return i;
}

int CScriptEngine::SkipBlanks() {
    const uint32_t n = textLength > 0 ? uint32_t(textLength) : 0;
    uint32_t p = readPos;
    while (p < n && (text[p] == ' ' || text[p] == ';')) ++p;
    if (p >= n) {
        readPos = n;
        return 0;
    }
    readPos = p;
    return 1;
}

// Past the next byte b, two-byte characters taken whole (a trail byte equal
// to b does not end the scan).
int CScriptEngine::SkipPast(uint8_t b) {
    const uint32_t n = textLength > 0 ? uint32_t(textLength) : 0;
    const uint8_t* t = text;
    uint32_t p = readPos;
    while ((p = NextSpecial(t, p, n, b)) < n) {
        const uint8_t c = t[p];
        if (c == b) {
            readPos = p + 1;
            return 1;
        }
        // A lead byte at the very end takes p to n + 1; NextSpecial then returns n, so the scan
        // still ends.
        p += 1 + kLead.lead[c];
    }
    readPos = n;
    return 0;
}

// Past the ']' closing the block that starts at the reading position; nesting
// counted on '[' and ']', two-byte characters taken whole.
int CScriptEngine::SkipBlock() {
    const uint32_t n = textLength > 0 ? uint32_t(textLength) : 0;
    uint32_t after;
    // The opening '[' must already be behind readPos. In "[a[b]c]d" the scan starts at 1, the
    // inner pair cancels out, and reading goes on at 7, the 'd'.
    if (FindBlockEnd(text, readPos, n, &after)) {
        readPos = after;
        return 1;
    }
    readPos = n;
    return 0;
}

int CScriptEngine::PushPosition(uint32_t position) {
    if (stackDepth >= uint32_t(kScriptStackSize)) {
        ScriptPrint("Error: Stack over");
        ReportError(int32_t(readPos) - 1);
        return 0;
    }
    stack[stackDepth++] = position;
    return 1;
}

int CScriptEngine::PopChecked(uint32_t* position) {
    if (stackDepth == 0) {
        ScriptPrint("Error: Stack zero");
        ReportError(int32_t(readPos) - 1);
        *position = 0;
        return 0;
    }
    *position = stack[--stackDepth];
    return 1;
}

// An empty stack also gives 0, which looks like a stored position 0; the statements use PopChecked
// to tell the two apart.
uint32_t CScriptEngine::PopPosition() {
    uint32_t p;
    PopChecked(&p);
    return p;
}

int CScriptEngine::ParseNumber(int32_t* value) {
    const int used = ReadNumber(text + readPos, value);
    readPos += uint32_t(used);
    return used;
}

// Reads "a", "a12" or "a(b3", where no closing ')' is consumed. When no lower-case letter stands
// here it gives 0 silently and leaves readPos alone; the other failures move readPos and report.
int CScriptEngine::ParseVariable(int32_t* cell, int32_t* value) {
    const uint8_t* t = text;
    uint32_t p = readPos;
    const uint8_t c = t[p];
    if (!IsLower(c)) return 0;
    const int32_t row = (c - 'a') * 1000;
    ++p;
    const uint8_t d = t[p];
    int32_t index = 0;
    if (IsDigit(d)) {
        p += uint32_t(ReadNumber(t + p, &index));
        if (uint32_t(index) > 999) {
            readPos = p;
            ScriptPrint("Error: Mem number [ %d ]", index);
            ReportError(int32_t(p) - 1);
            return 0;
        }
    } else if (d == '(') {
        ++p;
        const uint8_t e = t[p];
        if (!IsLower(e)) {
            readPos = p;
            ReportError(int32_t(p) - 1);
            return 0;
        }
        ++p;
        int32_t sub;
        p += uint32_t(ParseMemIndex(reinterpret_cast<const char*>(t + p), &sub));
        // sub is 0 to 999 whatever the text held, so this read stays inside memory. The index
        // found may pass 999 and run into later letters: "a(b" with b0 holding 1500 is cell 1500,
        // the same as b500.
        index = memory[(e - 'a') * 1000 + sub];
        // The index comes from a cell: refuse cells outside memory.
        if (index < 0 || index > kScriptCells - 1 - row) {
            readPos = p;
            ScriptPrint("Error: Mem number [ %d ]", index);
            ReportError(int32_t(p) - 1);
            return 0;
        }
    }
    readPos = p;
    *cell = row + index;
    *value = memory[row + index];
    return 1;
}

int CScriptEngine::ParseIndirect(int32_t* cell, int32_t* value) {
    const uint8_t* t = text;
    uint32_t p = readPos;
    if (t[p] != '@') return 0;
    ++p;
    if (t[p] != '(') {
        readPos = p;
        if (uint32_t(pointerBase) >= uint32_t(kScriptCells)) {  // only after an earlier error
            ReportError(int32_t(p) - 1);
            return 0;
        }
        *cell = pointerBase;
        *value = memory[pointerBase];
        return 1;
    }
    ++p;
    readPos = p;
    // The offset stays 0 when neither a number nor a cell follows, so "@(" alone means the base
    // cell.
    int32_t offset = 0;
    const int used = ReadNumber(t + p, &offset);
    if (used) {
        readPos = p + uint32_t(used);
    } else if (IsLower(t[p])) {
        int32_t c2;
        if (!ParseVariable(&c2, &offset)) return 0;
    }
    // Added in 64 bits so that a large offset cannot overflow before the range test. With base
    // 100, "@(-3" is cell 97.
    const int64_t n = int64_t(pointerBase) + offset;
    if (n < 0 || n >= kScriptCells) {
        ReportError(int32_t(readPos) - 2);
        return 0;
    }
    *cell = int32_t(n);
    *value = memory[n];
    return 1;
}

int CScriptEngine::ParseOperand(int32_t* value) {
    int32_t cell;
    const uint8_t c = text[readPos];
    if (c == '@' && ParseIndirect(&cell, value)) return 1;
    if (ParseNumber(value)) return 1;
    // At a capital letter this gives 0 and leaves readPos on it, which lets an assignment try a
    // host command next.
    return ParseVariable(&cell, value);
}

void CScriptEngine::CopyHostArgument() {
    readPos += uint32_t(CopyArgumentText(gHostArgument, reinterpret_cast<const char*>(text + readPos), ';'));
}

// Runs the host command whose letter stands at the reading position.
int32_t CScriptEngine::RunHostAt() {
    const uint8_t letter = text[readPos];
    ++readPos;
    // readPos is past the argument and its ';' before the host runs; HostSound reports errors
    // relative to that position.
    CopyHostArgument();
    // The letter must be 'A' to 'Z' to index the 26 hosts; the callers below test it with IsUpper.
    const ScriptHostFn host = hosts[letter - 'A'];
    if (host != HostCalc) ++hostCalls_;
    return host(this, gHostArgument);
}

int CScriptEngine::DispatchHostCommand(int32_t* result) {
    if (!IsUpper(text[readPos])) return 0;
    *result = RunHostAt();
    return 1;
}

// The statement at p, read from the text.
int32_t CScriptEngine::ExecuteFromText(uint32_t p) {
    const uint8_t* t = text;
    readPos = p;
    const uint8_t first = t[p];
    int32_t cell = 0;
    int32_t value = 0;

    switch (first) {
    case '#': {
        readPos = p + 1;
        int32_t n;
        if (!ParseOperand(&n) || uint32_t(n) > 999) {
            ReportError(int32_t(readPos) - 1);
            return 0;
        }
        if (t[readPos] == '{') {
            // A definition takes effect when execution reaches it, so it must run before the first
            // call. "#5{a=1}" at position 0 stores 3 in labels[5] and goes on at 7, past the '}'.
            labels[n] = readPos + 1;
            ++readPos;
            SkipPast('}');
            return 1;
        }
        // readPos is already behind the operand, so the matching '}' continues after the call.
        if (!PushPosition(readPos)) return 0;
        readPos = labels[n];
        return 1;
    }
    case '}': {
        readPos = p + 1;
        uint32_t back;
        if (!PopChecked(&back)) return 0;
        readPos = back;
        return 1;
    }
    case '.': {
        // Early return: brackets balance on the way to the '}' of the subroutine.
        const uint32_t n = uint32_t(textLength);
        ++p;
        // Blocks opened and closed on the way cancel out, while the ']' of a block already open
        // drops that block's start. This leaves the return position on top for the '}' to pop.
        while ((p = NextSpecial(t, p, n, '}')) < n) {
            const uint8_t c = t[p];
            if (c == '[') {
                readPos = p + 1;
                if (!PushPosition(p)) return 0;
            } else if (c == ']') {
                readPos = p + 1;
                uint32_t dropped;
                if (!PopChecked(&dropped)) return 0;
            } else if (c == '}') {
                readPos = p + 1;
                uint32_t back;
                if (!PopChecked(&back)) return 0;
                readPos = back;
                return 1;
            }
            p += 1 + kLead.lead[c];
        }
        readPos = n;
        return 1;
    }
    case '[':
        readPos = p + 1;
        return PushPosition(p + 1);
    case ']': {
        readPos = p + 1;
        uint32_t dropped;
        if (!PopChecked(&dropped)) return 0;
        // In "a[b=1][b=2]" a nonzero a runs the first block, and this skips the second. With a at
        // 0 the first is skipped, and the second then opens as a plain block.
        if (t[readPos] == '[') {
            ++readPos;
            return SkipBlock();
        }
        return 1;
    }
    case '@': {
        const uint8_t second = t[p + 1];
        if (second == ':' || second == '<' || second == '>') {
            readPos = p + 2;
            int64_t base;
            if (second == ':') {
                if (!ParseVariable(&cell, &value)) {
                    ReportError(int32_t(readPos) - 1);
                    return 0;
                }
                // ':' takes the cell's number, not its content: "@:b5" sets the base to 1005.
                base = cell;
            } else {
                if (!ParseOperand(&value)) {
                    ReportError(int32_t(readPos) - 1);
                    return 0;
                }
                base = second == '<' ? WrapSub(pointerBase, value) : WrapAdd(pointerBase, value);
            }
            // Stored before the range test, so a refused base remains; ParseIndirect therefore
            // tests the base again.
            pointerBase = int32_t(base);
            if (base < 0 || base >= kScriptCells) {
                ReportError(int32_t(readPos) - 1);
                return 0;
            }
            return 1;
        }
        if (!ParseIndirect(&cell, &value)) return 0;
        break;
    }
    default:
        if (IsUpper(first)) {
            RunHostAt();
            // The host's value is dropped here; only the stop flag tells whether the run may go
            // on.
            return stopFlag == kScriptRunning ? 1 : 0;
        }
        if (IsLower(first)) {
            // Fast path of the plain forms "a" and "a12".
            const uint8_t d = t[p + 1];
            // Only the bare letter is handled here; "a12" and "a(b" go on to ParseVariable.
            if (d != '(' && !IsDigit(d)) {
                cell = (first - 'a') * 1000;
                readPos = p + 1;
                value = memory[cell];
                break;
            }
        }
        if (!ParseVariable(&cell, &value)) {
            ReportError(int32_t(readPos) - 1);
            return 0;
        }
        break;
    }

    // The target is read: the operator follows.
    p = readPos;
    const uint8_t op = t[p];
    switch (op) {
    case '=': case '+': case '-': case '*': case '/': case '%': case '<': case '>': {
        readPos = p + 1;
        int32_t v;
        const uint8_t c = t[p + 1];
        const int used = ReadNumber(t + p + 1, &v);
        if (used && c != '@') {
            readPos += uint32_t(used);
        } else if (!ParseOperand(&v)) {
            if (!IsUpper(text[readPos])) {
                ReportError(int32_t(readPos) - 1);
                return 0;
            }
            v = RunHostAt();
            // The cell is read again after the host has run, so a change the host made to it
            // counts. The result is stored even when the host stopped the program.
            memory[cell] = Apply(op, memory[cell], v);
            return stopFlag == kScriptRunning ? 1 : 0;
        }
        // '<' and '>' also store: with a at 3, "a<5" sets a to 1. Dividing by 0 leaves the cell as
        // it was.
        memory[cell] = Apply(op, memory[cell], v);
        return 1;
    }
    case '[':
        readPos = p + 1;
        if (value == 0) return SkipBlock();
        return PushPosition(p + 1);
    case ']':
        readPos = p + 1;
        if (value != 0) {
            if (stackDepth == 0) {
                ScriptPrint("Error: Stack zero");
                ReportError(int32_t(readPos) - 1);
                return 0;
            }
            // The start is read without popping, so it serves the next pass too: "[a-1a]" with a
            // at 3 subtracts three times, and the pass that reaches 0 drops it.
            readPos = stack[stackDepth - 1];
            return 1;
        } else {
            uint32_t dropped;
            if (!PopChecked(&dropped)) return 0;
            if (t[readPos] == '[') {
                ++readPos;
                return SkipBlock();
            }
            return 1;
        }
    default:
        // A cell without an operator changes nothing, and the byte after it starts the next
        // statement.
        return 1;
    }
}

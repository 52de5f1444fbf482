// Decoded statements: the common statement forms decoded once per position
// and kept with the bytes they were read from, and the fast ways of running
// them (one statement per call, or runs of statements).
#include <bit>
#include <cstring>

#include "script/script_engine.h"
#include "script/text_reading.h"

using namespace script_text;

// The common forms (assignments and comparisons with a
// fixed cell or the base cell as target and a number, a fixed cell or the base
// cell as operand; block and loop brackets; calls, returns and label
// definitions with a number; early returns; pointer moves) are decoded once
// per position and kept with the bytes they were read from. Each decoded form does exactly what
// the text reading does; when it meets anything that would need a report
// (a base outside memory, a full or empty stack) it hands the statement to the
// text reading before changing anything, so reports and positions stay the same.

namespace {

enum : uint8_t {
    kFromText = 0,
    kAssign,      // target op operand, op one of = + - * / % < >
    kIf,          // target [
    kLoopEnd,     // target ]
    kTargetOnly,  // target followed by a byte that is no operator
    kBlockStart,  // [
    kBlockEnd,    // ]
    kReturn,      // }
    kCall,        // #n
    kLabel,       // #n{
    kSetBase,     // @:v
    kMoveBase,    // @<v, @>v
    kEarlyReturn, // .
};
enum : uint8_t { kArgConst = 0, kArgCell = 1, kArgBase = 2, kElseFollows = 1 };

// The forms the fast steps run, each kind split by what it needs to look at.
enum : uint8_t {
    kFastNone = 0,  // always the whole way
    kFastAssign,    // any assignment
    kFastSetConst,  // fixed cell = number
    kFastAddConst,
    kFastSubConst,
    kFastSetCell,   // fixed cell = fixed cell
    kFastAddCell,
    kFastSubCell,
    kFastLoopEnd,   // fixed cell ]
    kFastIf,        // fixed cell [
    kFastBlockStart,
    kFastCall,
    kFastReturn,
    kFastSetBase,
    kFastMoveBase,  // by a number
    kFastEarlyReturn,
};

uint8_t FastForm(uint8_t kind, int32_t cell, uint8_t op, uint8_t argKind) {
    switch (kind) {
    case kAssign:
        if (cell >= 0 && argKind != kArgBase && (op == '=' || op == '+' || op == '-')) {
            const uint8_t first = argKind == kArgConst ? kFastSetConst : kFastSetCell;
            return uint8_t(first + (op == '=' ? 0 : op == '+' ? 1 : 2));
        }
        return kFastAssign;
    case kLoopEnd: return cell >= 0 ? kFastLoopEnd : kFastNone;
    case kIf: return cell >= 0 ? kFastIf : kFastNone;
    case kBlockStart: return kFastBlockStart;
    case kCall: return kFastCall;
    case kReturn: return kFastReturn;
    case kSetBase: return kFastSetBase;
    case kMoveBase: return argKind == kArgConst ? kFastMoveBase : kFastNone;
    case kEarlyReturn: return kFastEarlyReturn;
    default: return kFastNone;
    }
}

struct Operand {
    uint8_t kind;
    int32_t value;  // constant or cell
    uint32_t end;   // position after the operand
    uint32_t seen;  // last position the text reading looks at
};

// A plain variable ("a", "a12") read as the text reading reads it; false for
// every other form and for indexes that would need a report.
bool DecodeVariable(const uint8_t* t, uint32_t q, Operand* out) {
    const uint8_t c = t[q];
    if (!IsLower(c)) return false;
    const uint8_t d = t[q + 1];
    int32_t index = 0;
    uint32_t end = q + 1;
    if (IsDigit(d)) {
        end += uint32_t(ReadNumber(t + q + 1, &index));
        if (uint32_t(index) > 999) return false;
    } else if (d == '(') {
        return false;
    }
    *out = {kArgCell, (c - 'a') * 1000 + index, end, end};
    return true;
}

// An operand as the text reading reads it: "@" alone, a number or a plain variable.
bool DecodeOperand(const uint8_t* t, uint32_t q, Operand* out) {
    if (t[q] == '@') {
        if (t[q + 1] == '(') return false;
        *out = {kArgBase, 0, q + 1, q + 1};
        return true;
    }
    int32_t v;
    if (const int used = ReadNumber(t + q, &v)) {
        *out = {kArgConst, v, q + uint32_t(used), q + uint32_t(used)};
        return true;
    }
    return DecodeVariable(t, q, out);
}

constexpr uint64_t LowBytes(uint32_t n) {
    if (n >= 8) return ~uint64_t(0);
    if constexpr (std::endian::native == std::endian::little)
        return (uint64_t(1) << (8 * n)) - 1;
    else
        return n ? ~uint64_t(0) << (64 - 8 * n) : 0;
}

// Consecutive positions of one text take consecutive slots; other texts start elsewhere.
inline uint32_t SlotOf(const uint8_t* t, uint32_t p) {
    return (p + uint32_t(uintptr_t(t) >> 6)) & uint32_t(kScriptDecodedSlots - 1);
}

// The same as a distance in bytes from the start of the table.
inline uint32_t SlotAt(const uint8_t* t, uint32_t p) { return SlotOf(t, p) * uint32_t(sizeof(ScriptDecoded)); }

inline ScriptDecoded& DecodedAt(ScriptDecoded* table, uint32_t at) {
    return *reinterpret_cast<ScriptDecoded*>(reinterpret_cast<char*>(table) + at);
}

// Which bytes of the two compared words count, by span.
struct SpanMasks {
    uint64_t m[17][2];
    constexpr SpanMasks() : m() {
        for (uint32_t s = 0; s <= 16; ++s) {
            m[s][0] = LowBytes(s);
            m[s][1] = s > 8 ? LowBytes(s - 8) : 0;
        }
    }
};
constexpr SpanMasks kSpanMasks;

void Load16(const uint8_t* from, uint32_t span, uint64_t out[2]) {
    uint8_t b[16] = {};
    std::memcpy(b, from, span);
    std::memcpy(out, b, 16);
}

inline bool InMemory(int32_t cell) { return uint32_t(cell) < uint32_t(kScriptCells); }

}  // namespace

void CScriptEngine::Decode(ScriptDecoded& d, const uint8_t* t, uint32_t p) {
    d.text = t;
    d.pos = p;
    d.kind = kFromText;
    d.argKind = 0;
    d.cell = 0;
    d.arg = 0;
    d.next = p;
    uint32_t last = p;
    uint8_t kind = kFromText;
    uint32_t q = 0;  // operator position after a target
    Operand target = {};
    const uint8_t first = t[p];

    switch (first) {
    case '[':
        kind = kBlockStart;
        break;
    case ']':
        kind = kBlockEnd;
        d.argKind = t[p + 1] == '[' ? kElseFollows : 0;
        last = p + 1;
        break;
    case '}':
        kind = kReturn;
        break;
    case '.':
        kind = kEarlyReturn;
        break;
    case '#': {
        int32_t n;
        const int used = ReadNumber(t + p + 1, &n);
        if (!used || uint32_t(n) > 999) break;
        const uint32_t after = p + 1 + uint32_t(used);
        kind = t[after] == '{' ? kLabel : kCall;
        d.arg = n;
        d.next = kind == kLabel ? after + 1 : after;
        last = after;
        break;
    }
    case '@': {
        const uint8_t second = t[p + 1];
        if (second == ':') {
            Operand v;
            if (!DecodeVariable(t, p + 2, &v)) break;
            kind = kSetBase;
            d.cell = v.value;
            d.next = v.end;
            last = v.seen;
        } else if (second == '<' || second == '>') {
            Operand v;
            if (!DecodeOperand(t, p + 2, &v)) break;
            kind = kMoveBase;
            d.op = second;
            d.argKind = v.kind;
            d.arg = v.value;
            d.next = v.end;
            last = v.seen;
        } else if (second != '(') {
            target = {kArgBase, -1, p + 1, p + 1};
            q = p + 1;
        }
        break;
    }
    default:
        if (IsLower(first) && DecodeVariable(t, p, &target)) q = target.end;
        break;
    }

    if (q) {
        d.cell = target.kind == kArgBase ? -1 : target.value;
        last = q;
        const uint8_t op = t[q];
        d.op = op;
        switch (op) {
        case '=': case '+': case '-': case '*': case '/': case '%': case '<': case '>': {
            Operand v;
            if (!DecodeOperand(t, q + 1, &v)) break;
            kind = kAssign;
            d.argKind = v.kind;
            d.arg = v.value;
            d.next = v.end;
            last = v.seen;
            break;
        }
        case '[':
            kind = kIf;
            d.next = q + 1;
            break;
        case ']':
            kind = kLoopEnd;
            d.next = q + 1;
            d.argKind = t[q + 1] == '[' ? kElseFollows : 0;
            last = q + 1;
            break;
        default:
            kind = kTargetOnly;
            d.next = q;
            break;
        }
    }

    uint32_t span = last - p + 1;
    if (kind == kFromText || span > 16) {
        kind = kFromText;
        span = 1;
    }
    d.kind = kind;
    d.span = uint8_t(span);
    Load16(t + p, span, d.bytes);
    d.checkedIn = 0;
    d.fast = FastForm(kind, d.cell, d.op, d.argKind);
    d.nextAt = SlotAt(t, kind == kBlockStart ? p + 1 : d.next);
}

// Every statement that can show a message passes here or through
// ExecuteChecked, which make this engine's caption the one in force.
__attribute__((noinline)) int32_t CScriptEngine::ExecuteDecoded(const ScriptDecoded& d, uint32_t p) {
    gScriptCaption = caption;
    const bool full = stackDepth >= uint32_t(kScriptStackSize);
    switch (d.kind) {
    case kAssign: {
        int32_t cell = d.cell;
        if (cell < 0) {
            if (!InMemory(pointerBase)) break;
            cell = pointerBase;
        }
        int32_t v = d.arg;
        if (d.argKind == kArgCell) {
            v = memory[d.arg];
        } else if (d.argKind == kArgBase) {
            if (!InMemory(pointerBase)) break;
            v = memory[pointerBase];
        }
        memory[cell] = Apply(d.op, memory[cell], v);
        readPos = d.next;
        return 1;
    }
    case kIf: {
        if (d.cell < 0 && !InMemory(pointerBase)) break;
        const int32_t value = memory[d.cell < 0 ? pointerBase : d.cell];
        if (value != 0 && full) break;
        readPos = d.next;
        if (value == 0) return SkipBlock();
        stack[stackDepth++] = d.next;
        return 1;
    }
    case kLoopEnd: {
        if ((d.cell < 0 && !InMemory(pointerBase)) || stackDepth == 0) break;
        const int32_t value = memory[d.cell < 0 ? pointerBase : d.cell];
        if (value != 0) {
            readPos = stack[stackDepth - 1];
            return 1;
        }
        --stackDepth;
        readPos = d.next;
        if (d.argKind == kElseFollows) {
            ++readPos;
            return SkipBlock();
        }
        return 1;
    }
    case kTargetOnly:
        if (d.cell < 0 && !InMemory(pointerBase)) break;
        readPos = d.next;
        return 1;
    case kBlockStart:
        if (full) break;
        readPos = p + 1;
        stack[stackDepth++] = p + 1;
        return 1;
    case kBlockEnd:
        if (stackDepth == 0) break;
        --stackDepth;
        readPos = p + 1;
        if (d.argKind == kElseFollows) {
            ++readPos;
            return SkipBlock();
        }
        return 1;
    case kReturn:
        if (stackDepth == 0) break;
        readPos = stack[--stackDepth];
        return 1;
    case kCall:
        if (full) break;
        stack[stackDepth++] = d.next;
        readPos = labels[d.arg];
        return 1;
    case kLabel:
        labels[d.arg] = d.next;
        readPos = d.next;
        SkipPast('}');
        return 1;
    case kSetBase:
        pointerBase = d.cell;
        readPos = d.next;
        return 1;
    case kMoveBase: {
        int32_t v = d.arg;
        if (d.argKind == kArgCell) {
            v = memory[d.arg];
        } else if (d.argKind == kArgBase) {
            if (!InMemory(pointerBase)) break;
            v = memory[pointerBase];
        }
        const int32_t base = d.op == '<' ? WrapSub(pointerBase, v) : WrapAdd(pointerBase, v);
        if (!InMemory(base)) break;
        pointerBase = base;
        readPos = d.next;
        return 1;
    }
    default:
        break;
    }
    return ExecuteFromText(p);
}

// The whole way: blanks, the end of the text, the decoded form checked
// against the text (decoded anew when it differs), then executed.
__attribute__((noinline)) int32_t CScriptEngine::ExecuteChecked() {
    gScriptCaption = caption;
    const uint8_t* t = text;
    const uint32_t n = textLength > 0 ? uint32_t(textLength) : 0;
    uint32_t p = readPos;
    while (p < n && (t[p] == ' ' || t[p] == ';')) ++p;
    if (p >= n) {
        readPos = n;
        return 0;
    }
    if (!useDecoded) return ExecuteFromText(p);
    ScriptDecoded& d = decoded[SlotOf(t, p)];
    bool same = d.pos == p && d.text == t;
    if (same) {
        // The bytes the decoded form was read from must still be there.
        const uint32_t readable = t == textBuffer ? uint32_t(kScriptTextBufferSize) : n + 1;
        uint64_t w[2];
        if (p + 16 <= readable) {
            std::memcpy(w, t + p, 16);
        } else if (p + d.span <= n + 1) {
            Load16(t + p, d.span, w);
        } else {
            same = false;
        }
        const uint64_t* m = kSpanMasks.m[d.span];
        same = same && (w[0] & m[0]) == d.bytes[0] && (w[1] & m[1]) == d.bytes[1];
    }
    if (!same) Decode(d, t, p);
    return ExecuteDecoded(d, p);
}

// The commonest kinds as the fast steps run them: a decoded form already found
// matching the text at p, when it has nothing to report. Moves p (and the slot
// at) and returns true; false leaves everything as it was for the whole way.
__attribute__((always_inline)) inline bool CScriptEngine::FastExecute(const ScriptDecoded& d, const uint8_t* t,
                                                                      uint32_t& p, uint32_t& at,
                                                                      uint32_t& depth, int32_t& base) {
    switch (d.fast) {
    case kFastSetConst:
        memory[d.cell] = d.arg;
        break;
    case kFastAddConst:
        memory[d.cell] = WrapAdd(memory[d.cell], d.arg);
        break;
    case kFastSubConst:
        memory[d.cell] = WrapSub(memory[d.cell], d.arg);
        break;
    case kFastSetCell:
        memory[d.cell] = memory[d.arg];
        break;
    case kFastAddCell:
        memory[d.cell] = WrapAdd(memory[d.cell], memory[d.arg]);
        break;
    case kFastSubCell:
        memory[d.cell] = WrapSub(memory[d.cell], memory[d.arg]);
        break;
    case kFastAssign: {
        int32_t cell = d.cell;
        if (cell < 0) {
            cell = base;
            if (!InMemory(cell)) return false;
        }
        int32_t v;
        if (d.argKind == kArgConst) {
            v = d.arg;
        } else if (d.argKind == kArgCell) {
            v = memory[d.arg];
        } else {
            if (!InMemory(base)) return false;
            v = memory[base];
        }
        memory[cell] = Apply(d.op, memory[cell], v);
        break;
    }
    case kFastLoopEnd:
        if (depth != 0 && memory[d.cell] != 0) {
            p = stack[depth - 1];
            at = SlotAt(t, p);
            return true;
        }
        return false;
    case kFastIf:
        if (memory[d.cell] == 0) {
            uint32_t after;
            if (!FindBlockEnd(t, d.next, uint32_t(textLength), &after)) return false;
            p = after;
            at = SlotAt(t, p);
            return true;
        }
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = d.next;
            break;
        }
        return false;
    case kFastBlockStart:
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = p + 1;
            p = p + 1;
            at = d.nextAt;
            return true;
        }
        return false;
    case kFastCall:
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = d.next;
            p = labels[d.arg];
            at = SlotAt(t, p);
            return true;
        }
        return false;
    case kFastReturn:
        if (depth != 0) {
            p = stack[--depth];
            at = SlotAt(t, p);
            return true;
        }
        return false;
    case kFastSetBase:
        base = d.cell;
        break;
    case kFastMoveBase: {
        const int32_t moved = d.op == '<' ? WrapSub(base, d.arg) : WrapAdd(base, d.arg);
        if (!InMemory(moved)) return false;
        base = moved;
        break;
    }
    case kFastEarlyReturn: {
        // Brackets balance on the way to the '}' of the subroutine. Pushes
        // are written as they come: when a report stops the scan, the whole
        // way writes the same values to the same places again.
        const uint32_t n = uint32_t(textLength);
        uint32_t q = p + 1;
        uint32_t dd = depth;
        while ((q = NextSpecial(t, q, n, '}')) < n) {
            const uint8_t c = t[q];
            if (c == '[') {
                if (dd >= uint32_t(kScriptStackSize)) return false;
                stack[dd++] = q;
            } else if (c == ']' || c == '}') {
                if (dd == 0) return false;
                --dd;
                if (c == '}') {
                    p = stack[dd];
                    depth = dd;
                    at = SlotAt(t, p);
                    return true;
                }
            }
            q += 1 + kLead.lead[c];
        }
        p = n;
        depth = dd;
        at = SlotAt(t, p);
        return true;
    }
    case kFastNone:
        return false;
    default:
        __builtin_unreachable();  // FastForm gives nothing else
    }
    p = d.next;
    at = d.nextAt;
    return true;
}

// The decoded form in the slot at at, read from t at p, when it still matches
// the text there; nullptr otherwise.
static inline ScriptDecoded* MatchingDecoded(ScriptDecoded* decoded, const uint8_t* t, uint32_t length,
                                             uint32_t readable, uint32_t p, uint32_t at) {
    // Decoded forms start at a byte that is no blank and no ';', so p is a statement's start.
    if (p >= length) return nullptr;
    ScriptDecoded& d = DecodedAt(decoded, at);
    if (d.pos != p || d.text != t || p + 16 > readable) return nullptr;
    uint64_t w[2];
    std::memcpy(w, t + p, 16);
    const uint64_t* m = kSpanMasks.m[d.span];
    if (((w[0] & m[0]) ^ d.bytes[0]) | ((w[1] & m[1]) ^ d.bytes[1])) return nullptr;
    return &d;
}

int32_t CScriptEngine::ExecuteStatement() {
    const int32_t length = textLength;
    if (useDecoded && length > 0) {
        const uint8_t* t = text;
        const uint32_t readable = t == textBuffer ? uint32_t(kScriptTextBufferSize) : uint32_t(length) + 1;
        uint32_t p = readPos;
        uint32_t depth = stackDepth;
        int32_t base = pointerBase;
        uint32_t at = SlotAt(t, p);
        const ScriptDecoded* d = MatchingDecoded(decoded, t, uint32_t(length), readable, p, at);
        if (d && FastExecute(*d, t, p, at, depth, base)) {
            readPos = p;
            stackDepth = depth;
            pointerBase = base;
            return 1;
        }
    }
    return ExecuteChecked();
}

int32_t CScriptEngine::RunStatements(int32_t limit, bool* ended) {
    int32_t count = 0;
    bool stopped = false;
    while (count < limit) {
        if (readPos >= uint32_t(textLength) || textLength <= 0 || stopFlag != kScriptRunning) {
            stopped = true;
            break;
        }
        if (useDecoded) {
            // Statements that need no reports run here with the position, stack
            // depth and base in registers.
            const uint8_t* t = text;
            const uint32_t length = uint32_t(textLength);
            const uint32_t readable = t == textBuffer ? uint32_t(kScriptTextBufferSize) : length + 1;
            uint32_t p = readPos;
            uint32_t depth = stackDepth;
            int32_t base = pointerBase;
            uint32_t at = SlotAt(t, p);
            if (++fastRun_ == 0) {
                // Marks of runs this long ago could be taken for this run's.
                for (ScriptDecoded& d : decoded) d.checkedIn = 0;
                fastRun_ = 1;
            }
            // Within one run nothing can change the text or the decoded forms,
            // so a form found matching at a position (always below length)
            // stays so; its mark holds the run and that position.
            const uint64_t run = uint64_t(fastRun_) << 32;
            int32_t left = limit - count;
            for (;;) {
                ScriptDecoded* d = &DecodedAt(decoded, at);
                if (__builtin_expect(d->checkedIn != (run | p), 0)) {
                    d = MatchingDecoded(decoded, t, length, readable, p, at);
                    if (!d) break;
                    d->checkedIn = run | p;
                }
                if (!FastExecute(*d, t, p, at, depth, base)) break;
                ++count;
                if (--left == 0) break;
            }
            readPos = p;
            stackDepth = depth;
            pointerBase = base;
            if (count >= limit) break;
            if (p >= length) continue;
        }
        ++count;
        if (!ExecuteChecked()) {
            stopped = true;
            break;
        }
    }
    if (ended) *ended = stopped;
    return count;
}

// Decoded statements: the common statement forms decoded once per position
// and kept with the bytes they were read from, and the fast ways of running
// them (one statement per call, or runs of statements).
#include <algorithm>
#include <bit>
#include <cstring>

#include "script/calculator.h"
#include "script/script_engine.h"
#include "script/text_reading.h"

using namespace script_text;

// The common forms (assignments and comparisons with a
// fixed cell or the base cell as target and a number, a fixed cell or the base
// cell as operand; block and loop brackets; calls, returns and label
// definitions with a number; early returns; pointer moves; host commands, as
// statements and as operands, and among them "CC" expressions and "CH"
// tests compiled) are
// decoded once per position and kept with the bytes they were read from. Each
// decoded form does exactly what the text reading does; when it meets anything
// that would need a report (a base outside memory, a full or empty stack, an
// operand of an expression outside memory) it hands the statement to the text
// reading before changing anything, so reports and positions stay the same.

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
    kHost,        // X argument;
    kHostAssign,  // target op X argument;
    kCalc,        // target op CC expression; or target op CH operands; compiled
};
enum : uint8_t { kArgConst = 0, kArgCell = 1, kArgBase = 2, kElseFollows = 1 };

// The forms the fast steps run, each kind split by what it needs to look at.
enum : uint8_t {
    kFastNone = 0,  // always the whole way
    // Assignments by "*", "/", "%", "<" and ">" (any target and operand):
    // kFastApply + the operator's place in kApplyOps.
    kFastApply,
    // "=", "+" and "-" by target (fixed cell, base cell) and operand (number,
    // fixed cell, base cell): kFastMove + target * 9 + operator * 3 + operand.
    kFastMove = kFastApply + 5,
    kFastLoopEnd = kFastMove + 18,   // fixed cell ]
    kFastIf,        // fixed cell [
    kFastBlockStart,
    kFastBlockEnd,
    kFastCall,
    kFastReturn,
    kFastSetBase,
    kFastMoveBase,  // by a number
    kFastEarlyReturn,
    kFastCalc,      // a compiled "CC" or "CH", while C is the calculator
    kFastLabel,
};

constexpr char kApplyOps[] = "*/%<>";

uint8_t FastForm(uint8_t kind, int32_t cell, uint8_t op, uint8_t argKind) {
    switch (kind) {
    case kAssign:
        if (op == '=' || op == '+' || op == '-')
            return uint8_t(kFastMove + (cell < 0 ? 9 : 0) + (op == '=' ? 0 : op == '+' ? 3 : 6) + argKind);
        return uint8_t(kFastApply + (std::strchr(kApplyOps, op) - kApplyOps));
    case kLoopEnd: return cell >= 0 ? kFastLoopEnd : kFastNone;
    case kIf: return cell >= 0 ? kFastIf : kFastNone;
    case kBlockStart: return kFastBlockStart;
    case kBlockEnd: return kFastBlockEnd;
    case kCall: return kFastCall;
    case kReturn: return kFastReturn;
    case kSetBase: return kFastSetBase;
    case kMoveBase: return argKind == kArgConst ? kFastMoveBase : kFastNone;
    case kEarlyReturn: return kFastEarlyReturn;
    case kCalc: return kFastCalc;
    case kLabel: return kFastLabel;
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

// Consecutive positions of one text take consecutive slots, from a place that
// a hash of the text's address picks, so that many texts share the table alike.
inline uint32_t SlotStart(const uint8_t* t) {
    return uint32_t((uint64_t(uintptr_t(t)) * 0x9E3779B97F4A7C15ull) >> 40);
}
inline uint32_t SlotOf(const uint8_t* t, uint32_t p) { return (p + SlotStart(t)) & uint32_t(kScriptDecodedSlots - 1); }

// The same as a distance in bytes from the start of the table, from the text's start.
inline uint32_t SlotFrom(uint32_t start, uint32_t p) {
    return ((p + start) & uint32_t(kScriptDecodedSlots - 1)) * uint32_t(sizeof(ScriptDecoded));
}
inline uint32_t SlotAt(const uint8_t* t, uint32_t p) { return SlotFrom(SlotStart(t), p); }

static_assert(kScriptDecodedSlots <= 65536, "slot numbers are kept in 16 bits");
static_assert(sizeof(ScriptDecoded) == 64, "one slot, one cache line");

// The slot of a jump's target, kept with the last target the statement d
// jumped to (in hint), so that a jump to the same place again waits for no
// arithmetic on the position.
inline uint32_t HintedSlot(ScriptDecoded& d, uint32_t& hint, uint32_t start, uint32_t target) {
    if (__builtin_expect(target == hint, 1)) return uint32_t(d.hintSlot) * uint32_t(sizeof(ScriptDecoded));
    const uint32_t at = SlotFrom(start, target);
    hint = target;
    d.hintSlot = uint16_t(at / uint32_t(sizeof(ScriptDecoded)));
    return at;
}

// Where the statement decoded at p goes on when it runs straight on: at goOn.
inline void SetNext(ScriptDecoded& d, const uint8_t* t, uint32_t p, uint32_t goOn) {
    d.nextSlot = uint16_t(SlotOf(t, goOn));
    d.step = goOn - p <= uint32_t(kScriptStepMax) ? uint8_t(goOn - p) : 0;
}

inline ScriptDecoded& DecodedAt(ScriptDecoded* table, uint32_t at) {
    return *reinterpret_cast<ScriptDecoded*>(reinterpret_cast<char*>(table) + at);
}

// Which bytes of the two compared words count, by span.
struct alignas(16) SpanMasks {
    uint64_t m[17][2];
    constexpr SpanMasks() : m() {
        for (uint32_t s = 0; s <= 16; ++s) {
            m[s][0] = LowBytes(s);
            m[s][1] = s > 8 ? LowBytes(s - 8) : 0;
        }
    }
};
constexpr SpanMasks kSpanMasks;

// Whether the 16 bytes at from hold the bytes d was decoded from, as far as
// its span goes. A long form never does: its masks are 0, and what it keeps
// in bytes[1] (its span) is not.
inline bool SameBytes(const uint8_t* from, const ScriptDecoded& d) {
#if defined(__SSE2__)
    static_assert(std::endian::native == std::endian::little, "the masks are byte masks");
    const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(kSpanMasks.m[d.span])));
    const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d.bytes));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, kept)) == 0xFFFF;
#else
    uint64_t w[2];
    std::memcpy(w, from, 16);
    const uint64_t* m = kSpanMasks.m[d.span];
    return !(((w[0] & m[0]) ^ d.bytes[0]) | ((w[1] & m[1]) ^ d.bytes[1]));
#endif
}

void Load16(const uint8_t* from, uint32_t span, uint64_t out[2]) {
    uint8_t b[16] = {};
    std::memcpy(b, from, span);
    std::memcpy(out, b, 16);
}

inline bool InMemory(int32_t cell) { return uint32_t(cell) < uint32_t(kScriptCells); }

// The pool entry of a long form: this header, the bytes compared, and the
// compiled form of a kCalc.
struct PoolHeader {
    uint32_t argAt;      // the argument: its offset from the statement's first byte
    uint32_t argLength;  // and its length as copied
    uint32_t programAt;  // offset of the compiled form in the entry
    uint32_t spare;
};

constexpr uint32_t Align8(uint32_t n) { return (n + 7) & ~7u; }

// A known early return: the positions its scan pops, and whether it found
// the '}' whose position it returns to.
enum : uint32_t { kReturnFound = 0x80000000u };

// The scans of the fast steps, kept out of the run loop so that its position,
// slot, depth and base stay in registers.
constexpr uint32_t kNoEnd = ~0u;

// The position after the ']' closing the block that starts at p, or kNoEnd.
__attribute__((noinline)) uint32_t BlockEndAfter(const uint8_t* t, uint32_t p, uint32_t n) {
    uint32_t after;
    return FindBlockEnd(t, p, n, &after) ? after : kNoEnd;
}

// The position after the first '}' from q (two-byte characters taken whole), or n.
__attribute__((noinline)) uint32_t PastBrace(const uint8_t* t, uint32_t q, uint32_t n) {
    while ((q = NextSpecial(t, q, n, '}')) < n && t[q] != '}') q += 1 + kLead.lead[t[q]];
    return q < n ? q + 1 : n;
}

// An early return's scan from p with the stack at depth: brackets balance on
// the way to the '}' of the subroutine; pushes are written as they come.
// ok false when a full or empty stack needs the whole way. A scan that met
// no '[' only pops: how many, and whether it ended at a '}', go to keep.
struct ReturnScan {
    bool ok;
    uint32_t p, depth;
};
__attribute__((noinline)) ReturnScan ScanEarlyReturn(const uint8_t* t, uint32_t n, uint32_t* stack, uint32_t p,
                                                     uint32_t depth, ScriptDecoded* keep) {
    uint32_t q = p + 1;
    uint32_t dd = depth;
    bool pushed = false;
    while ((q = NextSpecial(t, q, n, '}')) < n) {
        const uint8_t c = t[q];
        if (c == '[') {
            if (dd >= uint32_t(kScriptStackSize)) return {false, p, depth};
            stack[dd++] = q;
            pushed = true;
        } else if (c == ']' || c == '}') {
            if (dd == 0) return {false, p, depth};
            --dd;
            if (c == '}') {
                if (keep && !pushed) {
                    keep->known = (depth - dd) | kReturnFound;
                    keep->knownIn = 1;
                }
                return {true, stack[dd], dd};
            }
        }
        q += 1 + kLead.lead[c];
    }
    if (keep && !pushed) {
        keep->known = depth - dd;
        keep->knownIn = 1;
    }
    return {true, n, dd};
}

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
        d.next = p + 1;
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
        if (IsUpper(first)) {
            if (DecodeHost(d, t, p, p, false)) return;
            break;
        }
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
            if (!DecodeOperand(t, q + 1, &v)) {
                if (IsUpper(t[q + 1]) && DecodeHost(d, t, p, q + 1, true)) return;
                break;
            }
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
    d.knownIn = 0;
    d.known = ~0u;  // no jump target seen yet
    if (kind == kLoopEnd) d.arg = -1;
    d.fast = FastForm(kind, d.cell, d.op, d.argKind);
    SetNext(d, t, p, kind == kBlockStart ? p + 1 : d.next);
}

// A host command at letterAt, as a statement or (target) as the operand of
// the statement at p, decoded as a long form: the bytes up to the one after
// its argument go into the pool, a "CC" or "CH" compiled with them. False
// when the text ends before that byte.
bool CScriptEngine::DecodeHost(ScriptDecoded& d, const uint8_t* t, uint32_t p, uint32_t letterAt, bool target) {
    char argument[kHostArgumentSize];
    const uint32_t argAt = letterAt + 1;
    const uint32_t consumed = uint32_t(CopyArgumentText(argument, reinterpret_cast<const char*>(t + argAt), ';'));
    const uint32_t span = argAt + consumed + 1 - p;
    const uint32_t length = textLength > 0 ? uint32_t(textLength) : 0;
    if (p + span > length + 1) return false;
    const bool calc = target && t[letterAt] == 'C' && (argument[0] == 'C' || argument[0] == 'H');
    // The whole room is taken before writing: entries it covers are gone.
    const uint32_t room = uint32_t(sizeof(PoolHeader)) + Align8(span) + (calc ? uint32_t(kCalcProgramMaxBytes) : 0u);
    uint64_t v = poolHead_;
    if ((v & (kScriptPoolBytes - 1)) + room > kScriptPoolBytes) v = (v | (kScriptPoolBytes - 1)) + 1;
    poolHead_ = v + room;
    uint8_t* entry = pool_ + (v & (kScriptPoolBytes - 1));
    auto* header = reinterpret_cast<PoolHeader*>(entry);
    *header = {argAt - p, uint32_t(std::strlen(argument)), 0, 0};
    std::memcpy(entry + sizeof(PoolHeader), t + p, span);
    uint32_t used = uint32_t(sizeof(PoolHeader)) + Align8(span);
    uint8_t kind = target ? kHostAssign : kHost;
    if (calc) {
        if (const uint32_t bytes = CalcCompile(argument, memory, entry + used, kCalcProgramMaxBytes)) {
            header->programAt = used;
            used += bytes;
            kind = kCalc;
        }
    }
    poolHead_ = v + Align8(used);  // the rest of the room is untouched
    d.kind = kind;
    d.arg = t[letterAt] - 'A';
    d.next = argAt + consumed;
    d.span = 0;
    d.bytes[0] = v;
    d.bytes[1] = span;
    d.checkedIn = 0;
    d.knownIn = 0;
    d.fast = FastForm(kind, d.cell, d.op, d.argKind);
    SetNext(d, t, p, d.next);
    return true;
}

bool CScriptEngine::LongMatches(const ScriptDecoded& d, const uint8_t* t, uint32_t p, uint32_t length) const {
    const uint64_t v = d.bytes[0];
    const uint32_t span = uint32_t(d.bytes[1]);
    if (poolHead_ > v + kScriptPoolBytes || p + span > length + 1) return false;
    const uint8_t* entry = pool_ + (v & (kScriptPoolBytes - 1));
    return std::memcmp(entry + sizeof(PoolHeader), t + p, span) == 0;
}

// Whether the decoded form d was read from t at p and its bytes are still there.
inline bool CScriptEngine::Matches(const ScriptDecoded& d, const uint8_t* t, uint32_t p, uint32_t length,
                                   uint32_t readable) const {
    if (d.pos != p || d.text != t) return false;
    if (d.span == 0) return LongMatches(d, t, p, length);
    uint64_t w[2];
    if (p + 16 <= readable) [[likely]] {
        std::memcpy(w, t + p, 16);
    } else if (p + d.span <= length + 1) {
        Load16(t + p, d.span, w);
    } else {
        return false;
    }
    const uint64_t* m = kSpanMasks.m[d.span];
    return !(((w[0] & m[0]) ^ d.bytes[0]) | ((w[1] & m[1]) ^ d.bytes[1]));
}

// Runs the host command of a long form as the text reading does, its
// argument copied from the (unchanged) text.
int32_t CScriptEngine::RunDecodedHost(const ScriptDecoded& d, uint32_t p) {
    const auto& header = *reinterpret_cast<const PoolHeader*>(PoolEntry(d));
    std::memcpy(gHostArgument, text + p + header.argAt, header.argLength);
    gHostArgument[header.argLength] = 0;
    readPos = d.next;
    const ScriptHostFn host = hosts[d.arg];
    if (host != HostCalc) ++hostCalls_;
    return host(this, gHostArgument);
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
    case kCalc:
        if (hosts['C' - 'A'] == HostCalc) {
            int32_t cell = d.cell;
            if (cell < 0) {
                if (!InMemory(pointerBase)) break;
                cell = pointerBase;
            }
            int32_t v;
            if (!CalcRun(PoolEntry(d) + reinterpret_cast<const PoolHeader*>(PoolEntry(d))->programAt, memory,
                         pointerBase, &v))
                break;
            memory[cell] = Apply(d.op, memory[cell], v);
            readPos = d.next;
            return 1;
        }
        [[fallthrough]];  // another C: an ordinary host command
    case kHostAssign: {
        int32_t cell = d.cell;
        if (cell < 0) {
            if (!InMemory(pointerBase)) break;
            cell = pointerBase;
        }
        const uint8_t op = d.op;  // the host may run statements that decode this slot anew
        const int32_t v = RunDecodedHost(d, p);
        memory[cell] = Apply(op, memory[cell], v);
        return stopFlag == kScriptRunning ? 1 : 0;
    }
    case kHost:
        RunDecodedHost(d, p);
        return stopFlag == kScriptRunning ? 1 : 0;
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
    const uint32_t readable = t == textBuffer ? uint32_t(kScriptTextBufferSize) : n + 1;
    if (!Matches(d, t, p, n, readable)) Decode(d, t, p);
    return ExecuteDecoded(d, p);
}

// "=", "+" or "-" (op 0, 1, 2) into a fixed cell or the base cell (target 0,
// 1) of a number, a fixed cell or the base cell (operand 0, 1, 2); false when
// the base lies outside memory.
template <int kTarget, int kOp, int kOperand>
__attribute__((always_inline)) inline bool Move(int32_t* memory, const ScriptDecoded& d, int32_t base) {
    int32_t cell = d.cell;
    if constexpr (kTarget == 1) {
        if (!InMemory(base)) return false;
        cell = base;
    }
    int32_t v;
    if constexpr (kOperand == 0) {
        v = d.arg;
    } else if constexpr (kOperand == 1) {
        v = memory[d.arg];
    } else {
        if constexpr (kTarget == 0)
            if (!InMemory(base)) return false;
        v = memory[base];
    }
    if constexpr (kOp == 0) memory[cell] = v;
    else if constexpr (kOp == 1) memory[cell] = WrapAdd(memory[cell], v);
    else memory[cell] = WrapSub(memory[cell], v);
    return true;
}

// An assignment by the operator op ("*", "/", "%", "<" or ">"); false when
// the base lies outside memory. Inlined, a constant op folds Apply's choice away.
__attribute__((always_inline)) inline bool ApplyTo(int32_t* memory, const ScriptDecoded& d, int32_t base, uint8_t op) {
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
    memory[cell] = Apply(op, memory[cell], v);
    return true;
}

// The position after the block that starts at from, skipped by the statement
// d; in a run it is found once and kept in d. False when the block has no end.
template <int kMode>
inline bool CScriptEngine::SkipKnown(ScriptDecoded& d, const uint8_t* t, uint32_t from, uint32_t* after) {
    constexpr bool kInRun = kMode == kFastInRun;
    if (kInRun && d.knownIn) {
        *after = d.known;
        return true;
    }
    *after = BlockEndAfter(t, from, uint32_t(textLength));
    if (*after == kNoEnd) return false;
    if (kInRun) {
        d.known = *after;
        d.knownIn = 1;
    }
    return true;
}

// The commonest kinds as the fast steps run them: a decoded form already found
// matching the text at p, when it has nothing to report. Moves p (and the slot
// at) and returns true; false leaves everything as it was for the whole way.
// In a run (kFastInRun) the text stays as it was when d was found matching,
// so what a scan of it finds is kept in d for the rest of the run. The light
// way (kFastLight) gives kFastHeavy, changing nothing, for the forms that
// scan the text or evaluate expressions.
template <int kMode>
__attribute__((always_inline)) inline int CScriptEngine::FastExecute(ScriptDecoded& d, const uint8_t* t,
                                                                     uint32_t start, uint32_t& p, uint32_t& at,
                                                                     uint32_t& depth, int32_t& base) {
    constexpr bool kInRun = kMode == kFastInRun;
    constexpr bool kLight = kMode == kFastLight;
    switch (d.fast) {
#define KESTREL_MOVE(target, op, operand)                                                   \
    case kFastMove + target * 9 + op * 3 + operand:                                         \
        if (!Move<target, op, operand>(memory, d, base)) return false;                      \
        break;
#define KESTREL_MOVES(target, op) KESTREL_MOVE(target, op, 0) KESTREL_MOVE(target, op, 1) KESTREL_MOVE(target, op, 2)
    KESTREL_MOVES(0, 0) KESTREL_MOVES(0, 1) KESTREL_MOVES(0, 2)
    KESTREL_MOVES(1, 0) KESTREL_MOVES(1, 1) KESTREL_MOVES(1, 2)
#undef KESTREL_MOVES
#undef KESTREL_MOVE
    case kFastApply: case kFastApply + 1: case kFastApply + 2: case kFastApply + 3: case kFastApply + 4:
        if (!ApplyTo(memory, d, base, d.op)) return false;
        break;
    case kFastLoopEnd:
        if (depth == 0) return false;
        if (memory[d.cell] != 0) {
            p = stack[depth - 1];
            at = HintedSlot(d, reinterpret_cast<uint32_t&>(d.arg), kLight ? SlotStart(t) : start, p);
            return true;
        }
        if (d.argKind == kElseFollows) {
            uint32_t after;
            if (kLight) return kFastHeavy;
            if (!SkipKnown<kMode>(d, t, d.next + 1, &after)) return false;
            --depth;
            p = after;
            at = SlotFrom(start, p);
            return true;
        }
        --depth;
        break;
    case kFastIf:
        if (memory[d.cell] == 0) {
            uint32_t after;
            if (kLight) return kFastHeavy;
            if (!SkipKnown<kMode>(d, t, d.next, &after)) return false;
            p = after;
            at = SlotFrom(start, p);
            return true;
        }
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = d.next;
            break;
        }
        return false;
    case kFastBlockEnd:
        if (depth == 0) return false;
        if (d.argKind == kElseFollows) {
            uint32_t after;
            if (kLight) return kFastHeavy;
            if (!SkipKnown<kMode>(d, t, d.next + 1, &after)) return false;
            --depth;
            p = after;
            at = SlotFrom(start, p);
            return true;
        }
        --depth;
        break;
    case kFastBlockStart:
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = p + 1;
            p = p + 1;
            at = uint32_t(d.nextSlot) * uint32_t(sizeof(ScriptDecoded));
            return true;
        }
        return false;
    case kFastCall:
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = d.next;
            p = labels[d.arg];
            at = HintedSlot(d, d.known, kLight ? SlotStart(t) : start, p);
            return true;
        }
        return false;
    case kFastReturn:
        if (depth != 0) {
            p = stack[--depth];
            at = HintedSlot(d, d.known, kLight ? SlotStart(t) : start, p);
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
        // way writes the same values to the same places again. A scan that
        // met no '[' only pops: how many, and whether it ended at a '}', is
        // kept for the run.
        if (kLight) return kFastHeavy;
        const uint32_t n = uint32_t(textLength);
        if (kInRun && d.knownIn) {
            const uint32_t pops = d.known & ~kReturnFound;
            if (depth < pops) return false;
            depth -= pops;
            p = d.known & kReturnFound ? stack[depth] : n;
            at = SlotFrom(start, p);
            return true;
        }
        const ReturnScan r = ScanEarlyReturn(t, n, stack, p, depth, kInRun ? &d : nullptr);
        if (!r.ok) return false;
        p = r.p;
        depth = r.depth;
        at = SlotFrom(start, p);
        return true;
    }
    case kFastCalc: {
        if (kLight) return kFastHeavy;
        if (hosts['C' - 'A'] != HostCalc) return false;
        int32_t cell = d.cell;
        if (cell < 0) {
            cell = base;
            if (!InMemory(cell)) return false;
        }
        int32_t v;
        uint8_t* entry = PoolEntry(d);
        if (!CalcRun(entry + reinterpret_cast<const PoolHeader*>(entry)->programAt, memory, base, &v)) return false;
        memory[cell] = Apply(d.op, memory[cell], v);
        break;
    }
    case kFastLabel: {
        // The label takes the position after its '{'; the statement goes on
        // past the first '}' (two-byte characters taken whole), or to the end.
        if (kLight) return kFastHeavy;
        labels[d.arg] = d.next;
        if (kInRun && d.knownIn) {
            p = d.known;
        } else {
            p = PastBrace(t, d.next, uint32_t(textLength));
            if (kInRun) {
                d.known = p;
                d.knownIn = 1;
            }
        }
        at = SlotFrom(start, p);
        return true;
    }
    case kFastNone:
        return false;
    default:
        __builtin_unreachable();  // FastForm gives nothing else
    }
    p = d.next;
    at = uint32_t(d.nextSlot) * uint32_t(sizeof(ScriptDecoded));
    return true;
}

// One statement the light way failed to run: the decoded form at at, found
// matching the text at the reading position, run with everything it needs.
__attribute__((noinline)) int32_t CScriptEngine::ExecuteOnce(ScriptDecoded& d, uint32_t at) {
    uint32_t p = readPos;
    uint32_t depth = stackDepth;
    int32_t base = pointerBase;
    if (!FastExecute<kFastOnce>(d, text, SlotStart(text), p, at, depth, base)) return ExecuteChecked();
    readPos = p;
    stackDepth = depth;
    pointerBase = base;
    hintPos_ = p;
    hintAt_ = at;
    return 1;
}

int32_t CScriptEngine::ExecuteStatement() {
    const uint8_t* const t = text;
    const uint32_t p = readPos;
    // The slot of the position this way of running left last, kept so that
    // finding the next statement waits for no arithmetic on the position.
    uint32_t at = hintAt_;
    if (__builtin_expect(p != hintPos_, 0)) at = SlotAt(t, p);
    ScriptDecoded& d = DecodedAt(decoded, at);
    // Positions below end lie in the text and have 16 bytes to read there
    // (the text and its NUL, or the engine's buffer).
    const int64_t length = textLength;
    const int64_t end = t == textBuffer ? std::min<int64_t>(length, kScriptTextBufferSize - 15) : length - 14;
    // Decoded forms start at a byte that is no blank and no ';', so p is a
    // statement's start. The last bytes of a text other than the engine's own
    // go the whole way, and so do long forms.
    if (d.pos == p && d.text == t && useDecoded && int64_t(p) < end) {
        if (SameBytes(t + p, d)) {
            uint32_t next = p;
            uint32_t nextAt = at;
            // The light forms change the stack depth and the base only as they run.
            // (The light way finds the table place of the text only when it needs it.)
            const int done = FastExecute<kFastLight>(d, t, 0, next, nextAt, stackDepth, pointerBase);
            if (done == 1) {
                readPos = next;
                hintPos_ = next;
                hintAt_ = nextAt;
                return 1;
            }
            if (done == kFastHeavy) return ExecuteOnce(d, at);
        }
    }
    return ExecuteChecked();
}

// A statement met for the first time in the run: whether its decoded form
// matches the text at p, which it then does for the rest of the run.
inline bool CScriptEngine::CheckInRun(ScriptDecoded& d, uint32_t p, uint64_t run) {
    const uint32_t length = uint32_t(textLength);
    const uint32_t readable = text == textBuffer ? uint32_t(kScriptTextBufferSize) : length + 1;
    if (p >= length || !Matches(d, text, p, length, readable)) return false;
    d.checkedIn = run | p;
    d.knownIn = 0;
    return true;
}

// The run loop proper: the fast steps of FastExecute<kFastInRun> as a
// threaded dispatch (each form jumps on to the next one by itself), for at
// most left statements, with the position, slot, stack depth and base in
// registers; only scans and expressions call out. A form that goes on by a
// known step moves the position and the slot by it through a jump of its
// own, so finding the next slot waits for no read of the slot before. Returns
// the statements executed; stops, changing nothing, before a long form not
// yet checked in this run, a statement whose decoded form no longer matches,
// and one that the fast steps cannot run at all.
__attribute__((noinline)) int32_t CScriptEngine::RunThreaded(uint32_t start, uint64_t run, RunState* s,
                                                          int32_t left) {
    constexpr uint32_t kSlotBytes = uint32_t(sizeof(ScriptDecoded));
    constexpr uint64_t kTableMask = uint64_t(kScriptDecodedSlots) * kSlotBytes - 1;
    // The run and the position, as the marks of slots checked in the run hold them.
    uint64_t key = run | s->p;
    uint64_t at = s->at;
    uint32_t depth = s->depth;
    int32_t base = s->base;
    const int32_t total = left;
    // Positions below this have 16 readable bytes and lie in the text.
    const uint32_t length = uint32_t(textLength);
    const uint32_t readable = text == textBuffer ? uint32_t(kScriptTextBufferSize) : length + 1;
    const uint32_t checkEnd = std::min(length, readable > 15 ? readable - 15 : 0u);
    ScriptDecoded* d;
#define KESTREL_P uint32_t(key)
#define KESTREL_GOTO(position) key = run | (position)

#define KESTREL_MOVE_LABEL(target, op, operand) &&move_##target##op##operand,
#define KESTREL_MOVE_LABELS(target, op) \
    KESTREL_MOVE_LABEL(target, op, 0) KESTREL_MOVE_LABEL(target, op, 1) KESTREL_MOVE_LABEL(target, op, 2)
    static const void* const kForms[] = {
        &&leave, &&mul, &&div, &&mod, &&less, &&more,
        KESTREL_MOVE_LABELS(0, 0) KESTREL_MOVE_LABELS(0, 1) KESTREL_MOVE_LABELS(0, 2)
        KESTREL_MOVE_LABELS(1, 0) KESTREL_MOVE_LABELS(1, 1) KESTREL_MOVE_LABELS(1, 2)
        &&loopEnd, &&ifStart, &&blockStart, &&blockEnd, &&call, &&ret, &&setBase, &&moveBase,
        &&earlyReturn, &&calc, &&label,
    };
#undef KESTREL_MOVE_LABELS
#undef KESTREL_MOVE_LABEL
    static_assert(sizeof(kForms) / sizeof(kForms[0]) == kFastLabel + 1, "one label per fast form");
    static const void* const kSteps[] = {
        &&stepFar, &&step1, &&step2, &&step3, &&step4, &&step5, &&step6, &&step7, &&step8,
        &&step9, &&step10, &&step11, &&step12, &&step13, &&step14, &&step15, &&step16,
    };
    static_assert(sizeof(kSteps) / sizeof(kSteps[0]) == kScriptStepMax + 1, "one label per step");

#define KESTREL_DISPATCH()                                          \
    do {                                                            \
        d = reinterpret_cast<ScriptDecoded*>(reinterpret_cast<char*>(decoded) + at); \
        if (__builtin_expect(d->checkedIn != key, 0)) goto check;   \
        goto* kForms[d->fast];                                      \
    } while (0)
// After a statement that went on at next.
#define KESTREL_ON() goto* kSteps[d->step]
// After a statement that moved p and at itself.
#define KESTREL_JUMPED()             \
    do {                             \
        if (--left == 0) goto leave; \
        KESTREL_DISPATCH();          \
    } while (0)
#define KESTREL_STEP(k)                          \
    step##k:                                     \
    key += k;                                    \
    at = (at + k * kSlotBytes) & kTableMask;     \
    KESTREL_JUMPED();

    KESTREL_DISPATCH();

#define KESTREL_MOVE(target, op, operand)                          \
    move_##target##op##operand:                                    \
    if (!Move<target, op, operand>(memory, *d, base)) goto leave;  \
    KESTREL_ON();
#define KESTREL_MOVES(target, op) KESTREL_MOVE(target, op, 0) KESTREL_MOVE(target, op, 1) KESTREL_MOVE(target, op, 2)
    KESTREL_MOVES(0, 0) KESTREL_MOVES(0, 1) KESTREL_MOVES(0, 2)
    KESTREL_MOVES(1, 0) KESTREL_MOVES(1, 1) KESTREL_MOVES(1, 2)
#undef KESTREL_MOVES
#undef KESTREL_MOVE

#define KESTREL_APPLY(name, op)                              \
    name:                                                    \
    if (!ApplyTo(memory, *d, base, uint8_t(op))) goto leave;          \
    KESTREL_ON();
    KESTREL_APPLY(mul, '*') KESTREL_APPLY(div, '/') KESTREL_APPLY(mod, '%')
    KESTREL_APPLY(less, '<') KESTREL_APPLY(more, '>')
#undef KESTREL_APPLY
loopEnd:
    if (depth == 0) goto leave;
    if (__builtin_expect(memory[d->cell] != 0, 1)) {  // loops mostly go round
        // The slot from the position (read from the stack, not from this
        // slot), so that finding it does not wait for this slot's fields.
        const uint32_t to = stack[depth - 1];
        KESTREL_GOTO(to);
        at = SlotFrom(start, to);
        KESTREL_JUMPED();
    }
    if (d->argKind == kElseFollows) {
        uint32_t to;
        if (!SkipKnown<kFastInRun>(*d, text, d->next + 1, &to)) goto leave;
        --depth;
        KESTREL_GOTO(to);
        at = SlotFrom(start, to);
        KESTREL_JUMPED();
    }
    --depth;
    KESTREL_ON();
ifStart:
    if (memory[d->cell] == 0) {
        uint32_t to;
        if (!SkipKnown<kFastInRun>(*d, text, d->next, &to)) goto leave;
        KESTREL_GOTO(to);
        at = SlotFrom(start, to);
        KESTREL_JUMPED();
    }
    if (depth >= uint32_t(kScriptStackSize)) goto leave;
    stack[depth++] = d->next;
    KESTREL_ON();
blockEnd:
    if (depth == 0) goto leave;
    if (d->argKind == kElseFollows) {
        uint32_t to;
        if (!SkipKnown<kFastInRun>(*d, text, d->next + 1, &to)) goto leave;
        --depth;
        KESTREL_GOTO(to);
        at = SlotFrom(start, to);
        KESTREL_JUMPED();
    }
    --depth;
    KESTREL_ON();
blockStart:
    if (depth >= uint32_t(kScriptStackSize)) goto leave;
    key += 1;
    stack[depth++] = KESTREL_P;
    at = (at + kSlotBytes) & kTableMask;
    KESTREL_JUMPED();
call: {
    if (depth >= uint32_t(kScriptStackSize)) goto leave;
    stack[depth++] = d->next;
    const uint32_t to = labels[d->arg];
    KESTREL_GOTO(to);
    at = HintedSlot(*d, d->known, start, to);
    KESTREL_JUMPED();
}
ret: {
    if (depth == 0) goto leave;
    const uint32_t to = stack[--depth];
    KESTREL_GOTO(to);
    at = SlotFrom(start, to);
    KESTREL_JUMPED();
}
setBase:
    base = d->cell;
    KESTREL_ON();
moveBase: {
    const int32_t moved = d->op == '<' ? WrapSub(base, d->arg) : WrapAdd(base, d->arg);
    if (!InMemory(moved)) goto leave;
    base = moved;
    KESTREL_ON();
}
earlyReturn: {
    // As in FastExecute: the scan, or what it found the first time in the run.
    if (d->knownIn) {
        const uint32_t pops = d->known & ~kReturnFound;
        if (depth < pops) goto leave;
        depth -= pops;
        const uint32_t to = d->known & kReturnFound ? stack[depth] : length;
        KESTREL_GOTO(to);
        at = SlotFrom(start, to);
        KESTREL_JUMPED();
    }
    const ReturnScan r = ScanEarlyReturn(text, length, stack, KESTREL_P, depth, d);
    if (!r.ok) goto leave;
    depth = r.depth;
    KESTREL_GOTO(r.p);
    at = SlotFrom(start, r.p);
    KESTREL_JUMPED();
}
calc: {
    if (hosts['C' - 'A'] != HostCalc) goto leave;
    int32_t cell = d->cell;
    if (cell < 0) {
        cell = base;
        if (!InMemory(cell)) goto leave;
    }
    int32_t v;
    uint8_t* entry = PoolEntry(*d);
    if (!CalcRun(entry + reinterpret_cast<const PoolHeader*>(entry)->programAt, memory, base, &v)) goto leave;
    memory[cell] = Apply(d->op, memory[cell], v);
    KESTREL_ON();
}
label: {
    labels[d->arg] = d->next;
    if (!d->knownIn) {
        d->known = PastBrace(text, d->next, length);
        d->knownIn = 1;
    }
    const uint32_t to = d->known;
    KESTREL_GOTO(to);
    at = SlotFrom(start, to);
    KESTREL_JUMPED();
}

stepFar:
    KESTREL_GOTO(d->next);
    at = uint32_t(d->nextSlot) * kSlotBytes;
    KESTREL_JUMPED();
    KESTREL_STEP(1) KESTREL_STEP(2) KESTREL_STEP(3) KESTREL_STEP(4)
    KESTREL_STEP(5) KESTREL_STEP(6) KESTREL_STEP(7) KESTREL_STEP(8)
    KESTREL_STEP(9) KESTREL_STEP(10) KESTREL_STEP(11) KESTREL_STEP(12)
    KESTREL_STEP(13) KESTREL_STEP(14) KESTREL_STEP(15) KESTREL_STEP(16)
#undef KESTREL_STEP
#undef KESTREL_JUMPED
#undef KESTREL_ON
#undef KESTREL_DISPATCH
#undef KESTREL_GOTO

check: {
    // A slot met for the first time in the run: a short form still matching
    // the text is marked here; everything else goes to CheckInRun.
    // (Long forms fail the comparison: their masks are 0, their bytes[1] is not.)
    const uint32_t p = KESTREL_P;
    if (d->pos != p || d->text != text || p >= checkEnd || !SameBytes(text + p, *d)) goto leave;
    d->checkedIn = key;
    d->knownIn = 0;
    goto* kForms[d->fast];
}

leave:
    s->p = KESTREL_P;
#undef KESTREL_P
    s->at = uint32_t(at);
    s->depth = depth;
    s->base = base;
    return total - left;
}

void CScriptEngine::ForgetRuns() {
    for (KeptRun& k : keptRuns_) k = {};
}

void CScriptEngine::SetTextsFixed(bool fixed) {
    textsFixed_ = fixed ? 1 : 0;
    ForgetRuns();
}

// The run in which the statements of text t are checked from now on: a new
// one, or while texts are fixed the one t had when nothing since can have
// made its checks stale (no entry of the pool overwritten, the same length).
uint32_t CScriptEngine::RunOf(const uint8_t* t, int32_t length) {
    KeptRun* kept = nullptr;
    if (textsFixed_) {
        kept = &keptRuns_[(uint64_t(uintptr_t(t)) * 0x9E3779B97F4A7C15ull) >> 56];
        if (kept->text == t && kept->length == length && kept->poolHead == poolHead_ && kept->run != 0)
            return kept->run;
    }
    if (++fastRun_ == 0) {
        // Marks of runs this long ago could be taken for this run's.
        for (ScriptDecoded& d : decoded) d.checkedIn = 0;
        ForgetRuns();
        fastRun_ = 1;
    }
    if (kept) *kept = {t, length, fastRun_, poolHead_};
    return fastRun_;
}

int32_t CScriptEngine::RunStatements(int32_t limit, bool* ended) {
    int32_t count = 0;
    const int32_t outerDone = runDone_;  // a host may run statements of this engine
    bool stopped = false;
    // Whatever ran before this call may have changed the text: a new run
    // (or, while texts are fixed, the text's kept one).
    bool fresh = true;
    uint32_t runNow = 0;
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
            const uint32_t start = SlotStart(t);
            RunState s = {readPos, SlotFrom(start, readPos), stackDepth, pointerBase};
            if (fresh) runNow = RunOf(t, textLength);
            fresh = false;
            // Within one run nothing can change the text, its length or the
            // pool, so a form found matching at a position (always below
            // length) stays so; its mark holds the run and that position.
            const uint64_t run = uint64_t(runNow) << 32;
            for (;;) {
                count += RunThreaded(start, run, &s, limit - count);
                if (count == limit) break;
                // A statement the run loop stopped at: checked (long forms),
                // then run the fast way, or left to the whole way.
                ScriptDecoded& d = DecodedAt(decoded, s.at);
                if (d.checkedIn != (run | s.p) && !CheckInRun(d, s.p, run)) break;
                if (!FastExecute<kFastInRun>(d, t, start, s.p, s.at, s.depth, s.base)) break;
                if (++count == limit) break;
            }
            readPos = s.p;
            stackDepth = s.depth;
            pointerBase = s.base;
            if (count >= limit) break;
            if (s.p >= length) continue;
        }
        // The run goes on after a statement that ran no host command other
        // than the calculator, showed no message and wrote nothing into the pool.
        const uint32_t calls = hostCalls_;
        const uint32_t prints = gScriptPrints;
        const uint64_t head = poolHead_;
        runDone_ = count++;
        if (!ExecuteChecked()) {
            stopped = true;
            break;
        }
        fresh = calls != hostCalls_ || prints != gScriptPrints || head != poolHead_;
    }
    runDone_ = outerDone;
    if (ended) *ended = stopped;
    return count;
}

// Statement execution straight from the program text, and the readers of
// numbers, variables, "@" operands and host-command arguments.
//
// Every text the engine reads ends with a NUL at textLength, so readers that
// stop at the first byte that cannot continue them never pass the end.
#include <bit>
#include <climits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

#include "script/script_engine.h"

namespace {

// Bytes 0-8, 11, 12, 14-31, 127-160 and 224-255.
constexpr bool LeadByteValue(int c) {
    return c <= 8 || c == 11 || c == 12 || (c >= 14 && c <= 31) || (c >= 127 && c <= 160) || c >= 224;
}

struct LeadTable {
    uint8_t lead[256];
    constexpr LeadTable() : lead() {
        for (int c = 0; c < 256; ++c) lead[c] = LeadByteValue(c) ? 1 : 0;
    }
};
constexpr LeadTable kLead;

// The first position from p (below n) of a lead byte, '[', ']' or extra; n
// when there is none. Scans skip everything else one byte at a time, so this
// only finds where the next byte that matters to them lies.
inline uint32_t NextSpecial(const uint8_t* t, uint32_t p, uint32_t n, uint8_t extra) {
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(0x1F), tab = _mm_set1_epi8(9), lf = _mm_set1_epi8(10),
                  cr = _mm_set1_epi8(13), del = _mm_set1_epi8(0x7F), midSpan = _mm_set1_epi8(0x21),
                  high = _mm_set1_epi8(char(0xE0)), open = _mm_set1_epi8('['), close = _mm_set1_epi8(']'),
                  other = _mm_set1_epi8(char(extra));
    while (p + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p));
        const __m128i control = _mm_andnot_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr)),
            _mm_cmpeq_epi8(_mm_min_epu8(v, low), v));
        const __m128i shifted = _mm_sub_epi8(v, del);
        const __m128i mid = _mm_cmpeq_epi8(_mm_min_epu8(shifted, midSpan), shifted);
        const __m128i top = _mm_cmpeq_epi8(_mm_max_epu8(v, high), v);
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)),
                                           _mm_cmpeq_epi8(v, other));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, mid), _mm_or_si128(top, marks)));
        if (mask) return p + uint32_t(__builtin_ctz(unsigned(mask)));
        p += 16;
    }
#endif
    while (p < n) {
        const uint8_t c = t[p];
        if (kLead.lead[c] || c == '[' || c == ']' || c == extra) return p;
        ++p;
    }
    return n;
}

inline bool IsDigit(uint8_t c) { return uint8_t(c - '0') <= 9; }
inline bool IsLower(uint8_t c) { return uint8_t(c - 'a') <= 25; }
inline bool IsUpper(uint8_t c) { return uint8_t(c - 'A') <= 25; }

inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Number reading; inlined into the hot readers.
inline int ReadNumber(const uint8_t* s, int32_t* value) {
    const uint8_t c = s[0];
    const bool negative = c == '-';
    if (!negative && !IsDigit(c)) return 0;
    int64_t acc = negative ? 0 : c - '0';
    int n = 1;
    while (n < 11 && IsDigit(s[n])) {
        acc = acc * 10 + (s[n] - '0');
        ++n;
    }
    if (negative) acc = -acc;
    if (acc > INT32_MAX) acc = INT32_MAX;
    if (acc < INT32_MIN) acc = INT32_MIN;
    *value = int32_t(acc);
    return n;
}

// Applies one of the eight assignment operators.
inline int32_t Apply(uint8_t op, int32_t t, int32_t v) {
    switch (op) {
    case '=': return v;
    case '+': return WrapAdd(t, v);
    case '-': return WrapSub(t, v);
    case '*': return WrapMul(t, v);
    case '/':
        if (v == 0) return t;
        if (v == -1) return WrapSub(0, t);  // INT_MIN / -1 stays INT_MIN
        return t / v;
    case '%':
        if (v == 0) return t;
        if (v == -1) return 0;
        return t % v;
    case '<': return t < v ? 1 : 0;
    default: return t > v ? 1 : 0;  // '>'
    }
}

}  // namespace

char gHostArgument[kHostArgumentSize];

int IsScriptLeadByte(uint8_t c) { return kLead.lead[c]; }

int ParseNumberText(const char* text, int32_t* value) {
    return ReadNumber(reinterpret_cast<const uint8_t*>(text), value);
}

int ParseMemIndex(const char* text, int32_t* index) {
    *index = 0;
    if (!IsDigit(uint8_t(text[0]))) return 0;
    int32_t n = 0;
    const int used = ParseNumberText(text, &n);
    if (n < 0 || n > 999) {
        ScriptPrint("Error: Mem number [ %d ]", n);
        n = 0;
    }
    *index = n;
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
        p += 1 + kLead.lead[c];
    }
    readPos = n;
    return 0;
}

// Past the ']' closing the block that starts at the reading position; nesting
// counted on '[' and ']', two-byte characters taken whole.
int CScriptEngine::SkipBlock() {
    const uint32_t n = textLength > 0 ? uint32_t(textLength) : 0;
    const uint8_t* t = text;
    uint32_t p = readPos;
    uint32_t depth = 0;
    while ((p = NextSpecial(t, p, n, ']')) < n) {
        const uint8_t c = t[p];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth == 0) {
                readPos = p + 1;
                return 1;
            }
            --depth;
        }
        p += 1 + kLead.lead[c];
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
    int32_t offset = 0;
    const int used = ReadNumber(t + p, &offset);
    if (used) {
        readPos = p + uint32_t(used);
    } else if (IsLower(t[p])) {
        int32_t c2;
        if (!ParseVariable(&c2, &offset)) return 0;
    }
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
    return ParseVariable(&cell, value);
}

void CScriptEngine::CopyHostArgument() {
    readPos += uint32_t(CopyArgumentText(gHostArgument, reinterpret_cast<const char*>(text + readPos), ';'));
}

// Runs the host command whose letter stands at the reading position.
int32_t CScriptEngine::RunHostAt() {
    const uint8_t letter = text[readPos];
    ++readPos;
    CopyHostArgument();
    return hosts[letter - 'A'](this, gHostArgument);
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
            labels[n] = readPos + 1;
            ++readPos;
            SkipPast('}');
            return 1;
        }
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
                base = cell;
            } else {
                if (!ParseOperand(&value)) {
                    ReportError(int32_t(readPos) - 1);
                    return 0;
                }
                base = second == '<' ? WrapSub(pointerBase, value) : WrapAdd(pointerBase, value);
            }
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
            return stopFlag == kScriptRunning ? 1 : 0;
        }
        if (IsLower(first)) {
            // Fast path of the plain forms "a" and "a12".
            const uint8_t d = t[p + 1];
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
            memory[cell] = Apply(op, memory[cell], v);
            return stopFlag == kScriptRunning ? 1 : 0;
        }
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
        return 1;
    }
}

// ---------------------------------------------------------------------------
// Decoded statements. The common forms (assignments and comparisons with a
// fixed cell or the base cell as target and a number, a fixed cell or the base
// cell as operand; block and loop brackets; calls, returns and label
// definitions with a number; pointer moves) are decoded once per position and
// kept with the bytes they were read from. Each decoded form does exactly what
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
};
enum : uint8_t { kArgConst = 0, kArgCell = 1, kArgBase = 2, kElseFollows = 1 };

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
    d.nextSlot = SlotOf(t, kind == kBlockStart ? p + 1 : d.next);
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

// The frequent case kept short: a statement that starts at p and whose
// decoded form still matches the text, of one of the commonest kinds, with
// nothing to report. Moves p and returns true; false leaves everything as it
// was for the whole way.
template <bool kInRun>
inline bool CScriptEngine::FastStep(const uint8_t* t, uint32_t length, uint32_t readable, uint32_t& p,
                                    uint32_t& slot, uint32_t& depth, int32_t& base) {
    // Decoded forms start at a byte that is no blank and no ';', and their
    // bytes are checked (or were, in this run), so p is a statement's start.
    if (p >= length) return false;
    ScriptDecoded& d = decoded[slot];
    if (d.pos != p || d.text != t) return false;
    // Within one run nothing can change the text: bytes found unchanged once stay so.
    if (!kInRun || d.checkedIn != fastRun_) {
        if (p + 16 > readable) return false;
        uint64_t w[2];
        std::memcpy(w, t + p, 16);
        const uint64_t* m = kSpanMasks.m[d.span];
        if (((w[0] & m[0]) ^ d.bytes[0]) | ((w[1] & m[1]) ^ d.bytes[1])) return false;
        if (kInRun) d.checkedIn = fastRun_;
    }
    switch (d.kind) {
    case kAssign: {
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
        int32_t& target = memory[cell];
        switch (d.op) {
        case '=': target = v; break;
        case '+': target = WrapAdd(target, v); break;
        case '-': target = WrapSub(target, v); break;
        default: target = Apply(d.op, target, v); break;
        }
        p = d.next;
        slot = d.nextSlot;
        return true;
    }
    case kLoopEnd:
        if (d.cell >= 0 && depth != 0 && memory[d.cell] != 0) {
            p = stack[depth - 1];
            slot = SlotOf(t, p);
            return true;
        }
        return false;
    case kIf:
        if (d.cell >= 0 && memory[d.cell] != 0 && depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = d.next;
            p = d.next;
            slot = d.nextSlot;
            return true;
        }
        return false;
    case kBlockStart:
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = p + 1;
            p = p + 1;
            slot = d.nextSlot;
            return true;
        }
        return false;
    case kCall:
        if (depth < uint32_t(kScriptStackSize)) {
            stack[depth++] = d.next;
            p = labels[d.arg];
            slot = SlotOf(t, p);
            return true;
        }
        return false;
    case kReturn:
        if (depth != 0) {
            p = stack[--depth];
            slot = SlotOf(t, p);
            return true;
        }
        return false;
    case kSetBase:
        base = d.cell;
        p = d.next;
        slot = d.nextSlot;
        return true;
    case kMoveBase:
        if (d.argKind == kArgConst) {
            const int32_t moved = d.op == '<' ? WrapSub(base, d.arg) : WrapAdd(base, d.arg);
            if (InMemory(moved)) {
                base = moved;
                p = d.next;
                slot = d.nextSlot;
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

int32_t CScriptEngine::ExecuteStatement() {
    const int32_t length = textLength;
    if (useDecoded && length > 0) {
        const uint8_t* t = text;
        const uint32_t readable = t == textBuffer ? uint32_t(kScriptTextBufferSize) : uint32_t(length) + 1;
        uint32_t p = readPos;
        uint32_t depth = stackDepth;
        int32_t base = pointerBase;
        uint32_t slot = SlotOf(t, p);
        if (FastStep<false>(t, uint32_t(length), readable, p, slot, depth, base)) {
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
            // Statements that need no reports run here with the reading position in a register.
            const uint8_t* t = text;
            const uint32_t length = uint32_t(textLength);
            const uint32_t readable = t == textBuffer ? uint32_t(kScriptTextBufferSize) : length + 1;
            // The position, stack depth and base stay in registers meanwhile.
            uint32_t p = readPos;
            uint32_t depth = stackDepth;
            int32_t base = pointerBase;
            uint32_t slot = SlotOf(t, p);
            ++fastRun_;
            while (count < limit && p < length && FastStep<true>(t, length, readable, p, slot, depth, base)) ++count;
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

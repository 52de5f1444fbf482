// Host command C. "CC" tokenizes an infix expression into one shared table and
// reduces it in place, level by level from the parentheses down to the logic
// operators; the other sub-commands are small numeric helpers.
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/geometry.h"
#include "engine/base/random.h"
#include "script/calculator.h"
#include "script/script_engine.h"
#include "script/text_reading.h"

CalcToken gCalcTokens[kCalcMaxTokens + 1];
uint8_t gCalcRandomSeeded = 0;

namespace {

int32_t Precedence(int32_t type) {
    switch (type) {
    case kCalcOpen: case kCalcClose: return 6;
    case kCalcMul: case kCalcDiv: case kCalcMod: return 5;
    case kCalcAdd: case kCalcSub: return 4;
    case kCalcLess: case kCalcGreater: case kCalcLessEqual: case kCalcGreaterEqual: return 3;
    case kCalcEqual: case kCalcNotEqual: return 2;
    case kCalcAnd: case kCalcOr: return 1;
    default: return 0;
    }
}

int32_t ApplyOperator(int32_t type, int32_t a, int32_t b) {
    switch (type) {
    case kCalcMul: return int32_t(uint32_t(a) * uint32_t(b));
    case kCalcDiv:
        if (b == 0) return 0;
        if (b == -1) return int32_t(0u - uint32_t(a));  // INT_MIN / -1 stays INT_MIN
        return a / b;
    case kCalcMod:
        if (b == 0 || b == -1) return 0;
        return a % b;
    case kCalcAdd: return int32_t(uint32_t(a) + uint32_t(b));
    case kCalcSub: return int32_t(uint32_t(a) - uint32_t(b));
    case kCalcLess: return a < b;
    case kCalcGreater: return a > b;
    case kCalcLessEqual: return a <= b;
    case kCalcGreaterEqual: return a >= b;
    case kCalcEqual: return a == b;
    case kCalcNotEqual: return a != b;
    case kCalcAnd: return a != 0 && b != 0;
    default: return a != 0 || b != 0;  // kCalcOr
    }
}

void ArgumentError(CScriptEngine* engine) { engine->ReportError(int32_t(engine->readPos) - 4); }

// Truncates a scaled function result; NaN and values outside 32 bits give INT_MIN.
int32_t ScaledResult(double f) {
    const double scaled = double(float(f)) * 100.0;
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return INT32_MIN;
    return int32_t(scaled);
}

int32_t Trig(uint8_t which, int32_t v) {
    const float x = float(v / 100.0);
    switch (which) {
    case 'C': return ScaledResult(std::cos(double(x)));
    case 'S': return ScaledResult(std::sin(double(x)));
    case 'T': return ScaledResult(std::tan(double(x)));
    case 'Q': return ScaledResult(std::sqrt(double(x)));
    default: return 0;
    }
}

// The point d units from a toward b along the major axis (64-bit, so any
// operand values are safe; results wrap to 32 bits).
void LineStep(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t d, int32_t* x, int32_t* y) {
    const int64_t dx = int64_t(bx) - ax;
    const int64_t dy = int64_t(by) - ay;
    if ((dx < 0 ? -dx : dx) <= (dy < 0 ? -dy : dy)) {
        const int64_t s = dy >= 0 ? int64_t(d) : -int64_t(d);
        *y = int32_t(ay + s);
        *x = dy == 0 ? ax : int32_t(ax + s * dx / dy);
    } else {
        const int64_t s = dx >= 0 ? int64_t(d) : -int64_t(d);
        *x = int32_t(ax + s);
        *y = int32_t(ay + s * dy / dx);
    }
}

}  // namespace

void CalcRemoveTokens(int32_t index, int32_t n) {
    for (int32_t j = index; j + n <= kCalcMaxTokens; ++j) {
        gCalcTokens[j] = gCalcTokens[j + n];
        if (gCalcTokens[j].type == kCalcEnd) break;
    }
}

int32_t CalcReduce(int32_t start) {
    CalcToken* const t = gCalcTokens;
    for (int32_t level = 6; level >= 1; --level) {
        int32_t i = start;
        while (i <= kCalcMaxTokens) {
            const int32_t type = t[i].type;
            if (type == kCalcEnd) {
                if (i == start + 1) return t[start].value;
                break;
            }
            if (type == kCalcOpen) {
                CalcRemoveTokens(i, 1);
                CalcReduce(i);
                ++i;
                continue;
            }
            if (type == kCalcClose) {
                if (i == start + 1) {
                    CalcRemoveTokens(i, 1);
                    return t[start].value;
                }
                break;
            }
            // An operator at the very first entry has no left operand: passed over.
            if (type == kCalcOperand || Precedence(type) < level || i == 0) {
                ++i;
                continue;
            }
            // The end token is never consumed as a right operand: its value 0
            // is used and it stays, so every scan ends inside the table.
            const bool rightIsEnd = i == kCalcMaxTokens || t[i + 1].type == kCalcEnd;
            const int32_t right = rightIsEnd ? 0 : t[i + 1].value;
            t[i - 1].value = ApplyOperator(type, t[i - 1].value, right);
            CalcRemoveTokens(i, rightIsEnd ? 1 : 2);
        }
    }
    return t[start].value;
}

namespace {

// The same reduction on a linked copy of the table, so that removing tokens
// costs nothing. It follows the table reduction step by step as long as every
// scan stays before the current end token; the one way past it (continuing
// after a parenthesis whose part used up the rest) gives up, and the table
// reduction then runs instead, with its stale entries behind the end.
struct CalcList {
    struct Node {
        int32_t type, value;
        int16_t prev, next;
    };
    Node nodes[kCalcMaxTokens + 1];
    int16_t head = 0;
    bool gaveUp = false;

    void Build(int32_t count) {
        for (int32_t i = 0; i <= count; ++i)
            nodes[i] = {gCalcTokens[i].type, gCalcTokens[i].value, int16_t(i - 1), int16_t(i < count ? i + 1 : -1)};
        head = 0;
    }
    int16_t First(int16_t pred) const { return pred < 0 ? head : nodes[pred].next; }
    void Remove(int16_t n) {
        const Node& x = nodes[n];
        if (x.prev < 0) head = x.next; else nodes[x.prev].next = x.next;
        if (x.next >= 0) nodes[x.next].prev = x.prev;
    }

    // Reduces the part that starts after pred (-1: the whole expression).
    int32_t Reduce(int16_t pred) {
        for (int32_t level = 6; level >= 1; --level) {
            int16_t n = First(pred);
            for (;;) {
                if (n < 0) {
                    gaveUp = true;
                    return 0;
                }
                Node& t = nodes[n];
                if (t.type == kCalcEnd) {
                    if (n == nodes[First(pred)].next) return nodes[First(pred)].value;
                    break;
                }
                if (t.type == kCalcOpen) {
                    const int16_t before = t.prev;
                    Remove(n);
                    Reduce(before);
                    if (gaveUp) return 0;
                    n = nodes[First(before)].next;
                    continue;
                }
                if (t.type == kCalcClose) {
                    if (n == nodes[First(pred)].next) {
                        Remove(n);
                        return nodes[First(pred)].value;
                    }
                    break;
                }
                if (t.type == kCalcOperand || Precedence(t.type) < level || n == head) {
                    n = t.next;
                    continue;
                }
                const int16_t right = t.next;
                const bool rightIsEnd = nodes[right].type == kCalcEnd;
                nodes[t.prev].value = ApplyOperator(t.type, nodes[t.prev].value, rightIsEnd ? 0 : nodes[right].value);
                const int16_t next = rightIsEnd ? right : nodes[right].next;
                Remove(n);
                if (!rightIsEnd) Remove(right);
                n = next;
            }
        }
        return nodes[First(pred)].value;
    }
};

}  // namespace

namespace {

// Operator-precedence parsing of a well-formed token sequence in one pass:
// operands and results on one stack, operators and open parentheses on the
// other; an operator first applies every operator before it of its level or
// above, so the levels bind as the reduction binds them and operators of one
// level apply from left to right. Leaf(i) gives the value of the operand token
// at i, Combine(type, left, right) the value of an operator. Types reads the
// token type at i (i runs up to the end token, kCalcMaxTokens at most).
template <class Value, class Types, class Leaf, class Combine>
bool ParseWellFormed(Types type_at, Leaf leaf, Combine combine, Value* result) {
    Value values[kCalcMaxTokens + 1];
    int32_t ops[kCalcMaxTokens + 1];
    int32_t nv = 0;
    int32_t no = 0;
    auto reduce = [&] {
        const int32_t type = ops[--no];
        const Value right = values[--nv];
        values[nv - 1] = combine(type, values[nv - 1], right);
    };
    bool operand = true;  // an operand (or '(') must come next
    for (int32_t i = 0; i <= kCalcMaxTokens; ++i) {
        const int32_t type = type_at(i);
        if (operand) {
            if (type == kCalcOperand) {
                values[nv++] = leaf(i);
                operand = false;
            } else if (type == kCalcOpen) {
                ops[no++] = kCalcOpen;
            } else {
                return false;
            }
        } else if (type >= kCalcMul && type <= kCalcOr) {
            const int32_t level = Precedence(type);
            while (no > 0 && ops[no - 1] != kCalcOpen && Precedence(ops[no - 1]) >= level) reduce();
            ops[no++] = type;
            operand = true;
        } else if (type == kCalcClose) {
            while (no > 0 && ops[no - 1] != kCalcOpen) reduce();
            if (no == 0) return false;
            --no;
        } else if (type == kCalcEnd) {
            while (no > 0) {
                if (ops[no - 1] == kCalcOpen) return false;
                reduce();
            }
            *result = values[0];
            return true;
        } else {
            return false;
        }
    }
    return false;
}

// Where a compiled operand's value comes from.
enum : uint8_t {
    kSourceConst = 0,   // a number
    kSourceCell,        // a plain variable
    kSourceBase,        // "@": the cell at the pointer base
    kSourceBaseConst,   // "@(n": base + n
    kSourceBaseCell,    // "@(v": base + value of a plain variable
    kSourceIndexed,     // "a(b5": row of a + value of b5
};

struct Source {
    uint8_t kind;
    int32_t a;  // value, cell, offset, offset cell or row
    int32_t b;  // cell holding the index (kSourceIndexed)
};

// Steps of a compiled expression, split by operator: the code is kind * 16 +
// operator type; load and push are kinds 0 and 1 with type 0, which no
// operator has. The accumulator holds the value of the part compiled so far;
// x and y point at cells, constants or run-time values.
enum : uint8_t {
    kStepLoad = 0,   // acc = *x
    kStepPush = 1,   // the stack receives acc
    kStepApply = 1,  // acc = acc op *x
    kStepApplyTo,    // acc = *x op acc
    kStepPair,       // pair = *x op *y
    kStepWithPair,   // acc = acc op pair
    kStepPop,        // acc = popped op acc
};

constexpr uint8_t StepCode(uint8_t kind, int32_t type) { return uint8_t(kind * 16 + type); }

struct Step {
    const int32_t* x;
    int32_t y;  // where y lies, in bytes from x
    uint8_t code;
    const int32_t* Y() const { return reinterpret_cast<const int32_t*>(uintptr_t(x) + uintptr_t(intptr_t(y))); }
};

// ApplyOperator for an operator known when compiling.
template <int32_t kType>
__attribute__((always_inline)) inline int32_t Operate(int32_t a, int32_t b) {
    if constexpr (kType == kCalcMul) return int32_t(uint32_t(a) * uint32_t(b));
    if constexpr (kType == kCalcDiv) return b == 0 ? 0 : b == -1 ? int32_t(0u - uint32_t(a)) : a / b;
    if constexpr (kType == kCalcMod) return b == 0 || b == -1 ? 0 : a % b;
    if constexpr (kType == kCalcAdd) return int32_t(uint32_t(a) + uint32_t(b));
    if constexpr (kType == kCalcSub) return int32_t(uint32_t(a) - uint32_t(b));
    if constexpr (kType == kCalcLess) return a < b;
    if constexpr (kType == kCalcGreater) return a > b;
    if constexpr (kType == kCalcLessEqual) return a <= b;
    if constexpr (kType == kCalcGreaterEqual) return a >= b;
    if constexpr (kType == kCalcEqual) return a == b;
    if constexpr (kType == kCalcNotEqual) return a != b;
    if constexpr (kType == kCalcAnd) return a != 0 && b != 0;
    if constexpr (kType == kCalcOr) return a != 0 || b != 0;
}

#define KESTREL_CALC_OPERATORS(X) \
    X(kCalcMul) X(kCalcDiv) X(kCalcMod) X(kCalcAdd) X(kCalcSub) X(kCalcLess) X(kCalcGreater) \
    X(kCalcLessEqual) X(kCalcGreaterEqual) X(kCalcEqual) X(kCalcNotEqual) X(kCalcAnd) X(kCalcOr)

// A value found at each run: the source and the place the steps read it from.
struct Dynamic {
    uint8_t kind;
    int32_t a, b;
    int32_t value;
};

struct ProgramHeader {
    uint32_t dynamics;
    uint32_t steps;    // steps of an expression; 0 for a rectangle test
    uint32_t stepsAt;  // byte offset of the steps, or of the rectangle test's six operands
};

// "CH": 1 when the point (v0, v1) lies in the rectangle at (v2, v3) of size v4 by v5.
int32_t InRectangle(const int32_t* v) {
    return int64_t(v[2]) <= v[0] && int64_t(v[0]) < int64_t(v[2]) + v[4] && int64_t(v[3]) <= v[1] &&
           int64_t(v[1]) < int64_t(v[3]) + v[5];
}

// Expression tree of a well-formed table: leaves are sources, nodes operators.
struct Tree {
    struct Node {
        int32_t type;  // kCalcOperand for a leaf
        int16_t left, right;
        int16_t source;  // the source of a leaf
    };
    Node nodes[kCalcMaxTokens + 1];
    int32_t count = 0;
    int16_t Leaf(int32_t source) {
        nodes[count] = {kCalcOperand, -1, -1, int16_t(source)};
        return int16_t(count++);
    }
    int16_t Join(int32_t type, int16_t l, int16_t r) {
        nodes[count] = {type, l, r, -1};
        return int16_t(count++);
    }
};

// Writes the steps of a tree, each node's value into the accumulator.
struct StepWriter {
    const Tree& tree;
    const int32_t* const* where;  // where each source's value is read
    Step* steps;
    uint32_t n = 0;
    bool far = false;  // a pair of operands too far apart for a step
    bool IsLeaf(int16_t i) const { return tree.nodes[i].type == kCalcOperand; }
    const int32_t* At(int16_t leaf) const { return where[tree.nodes[leaf].source]; }
    void Put(uint8_t kind, int32_t type, const int32_t* x, const int32_t* y = nullptr) {
        const intptr_t dy = y ? intptr_t(uintptr_t(y) - uintptr_t(x)) : 0;
        if (dy != intptr_t(int32_t(dy))) far = true;
        steps[n++] = {x, int32_t(dy), StepCode(kind, type)};
    }
    void Write(int16_t i) {
        const Tree::Node& node = tree.nodes[i];
        if (node.type == kCalcOperand) {
            Put(kStepLoad, 0, At(i));
            return;
        }
        const Tree::Node& r = tree.nodes[node.right];
        if (IsLeaf(node.right)) {
            Write(node.left);
            Put(kStepApply, node.type, At(node.right));
        } else if (IsLeaf(r.left) && IsLeaf(r.right)) {
            Write(node.left);
            Put(kStepPair, r.type, At(r.left), At(r.right));
            Put(kStepWithPair, node.type, nullptr);
        } else if (IsLeaf(node.left)) {
            Write(node.right);
            Put(kStepApplyTo, node.type, At(node.left));
        } else {
            Write(node.left);
            Put(kStepPush, 0, nullptr);
            Write(node.right);
            Put(kStepPop, node.type, nullptr);
        }
    }
};

// An operand as EvaluateOperandSpan reads it from the start of s, for the forms
// that read without a message; 0 for every other text.
int32_t DecodeSource(const uint8_t* s, Source* out) {
    const uint8_t c = s[0];
    int32_t v = 0;
    if (c == '@') {
        if (s[1] != '(') {
            *out = {kSourceBase, 0, 0};
            return 1;
        }
        if (const int used = script_text::ReadNumber(s + 2, &v)) {
            *out = {kSourceBaseConst, v, 0};
            return 2 + used;
        }
        if (script_text::IsLower(s[2])) {
            Source var;
            const int32_t used = DecodeSource(s + 2, &var);
            if (!used || var.kind != kSourceCell) return 0;
            *out = {kSourceBaseCell, var.a, 0};
            return 2 + used;
        }
        *out = {kSourceBaseConst, 0, 0};
        return 2;
    }
    if (const int used = script_text::ReadNumber(s, &v)) {
        *out = {kSourceConst, v, 0};
        return used;
    }
    if (!script_text::IsLower(c)) return 0;
    const int32_t row = (c - 'a') * 1000;
    const uint8_t d = s[1];
    if (script_text::IsDigit(d)) {
        const int used = script_text::ReadNumber(s + 1, &v);
        if (uint32_t(v) > 999) return 0;
        *out = {kSourceCell, row + v, 0};
        return 1 + used;
    }
    if (d == '(') {
        const uint8_t e = s[2];
        if (!script_text::IsLower(e)) return 0;
        int32_t used = 3;
        int32_t sub = 0;
        if (script_text::IsDigit(s[3])) {
            used += script_text::ReadNumber(s + 3, &sub);
            if (uint32_t(sub) > 999) return 0;
        }
        *out = {kSourceIndexed, row, (e - 'a') * 1000 + sub};
        return used;
    }
    *out = {kSourceCell, row, 0};
    return 1;
}

constexpr uint32_t Align8(uint32_t n) { return (n + 7) & ~7u; }

// Writes the header's count of run-time values, those values' sources and the
// constants into buffer, and where each operand token's value is read into
// where; returns the (8-byte aligned) offset after them.
uint32_t PlaceOperands(const int32_t* types, const Source* sources, int32_t count, const int32_t* memory,
                       void* buffer, const int32_t** where) {
    uint32_t nd = 0, nc = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (types[i] != kCalcOperand) continue;
        if (sources[i].kind == kSourceConst) ++nc;
        else if (sources[i].kind != kSourceCell) ++nd;
    }
    uint8_t* const out = static_cast<uint8_t*>(buffer);
    auto* dynamics = reinterpret_cast<Dynamic*>(out + Align8(sizeof(ProgramHeader)));
    auto* constants = reinterpret_cast<int32_t*>(dynamics + nd);
    reinterpret_cast<ProgramHeader*>(out)->dynamics = nd;
    nd = nc = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (types[i] != kCalcOperand) continue;
        const Source& s = sources[i];
        if (s.kind == kSourceConst) {
            constants[nc] = s.a;
            where[i] = &constants[nc++];
        } else if (s.kind == kSourceCell) {
            where[i] = &memory[s.a];
        } else {
            dynamics[nd] = {s.kind, s.a, s.b, 0};
            where[i] = &dynamics[nd++].value;
        }
    }
    return Align8(uint32_t(reinterpret_cast<uint8_t*>(constants + nc) - out));
}

// Compiles count tokens (types, with a source per operand token) into buffer.
// Layout: header, run-time values, constants, steps.
uint32_t CompileTokens(const int32_t* types, const Source* sources, int32_t count, const int32_t* memory,
                       void* buffer, uint32_t capacity) {
    Tree tree;
    int16_t root = -1;
    const bool ok = ParseWellFormed<int16_t>(
        [&](int32_t i) { return i < count ? types[i] : i == count ? int32_t(kCalcEnd) : -1; },
        [&](int32_t i) { return tree.Leaf(i); },
        [&](int32_t type, int16_t l, int16_t r) { return tree.Join(type, l, r); }, &root);
    if (!ok) return 0;
    uint32_t operands = 0;
    for (int32_t i = 0; i < count; ++i) operands += types[i] == kCalcOperand;
    // A leaf takes at most one step, an operator (one fewer than the leaves) at most two.
    const int32_t* where[kCalcMaxTokens];
    const uint32_t stepsAt = PlaceOperands(types, sources, count, memory, buffer, where);
    if (stepsAt + (3 * operands - 2) * sizeof(Step) > capacity) return 0;
    uint8_t* const out = static_cast<uint8_t*>(buffer);
    StepWriter writer{tree, where, reinterpret_cast<Step*>(out + stepsAt)};
    writer.Write(root);
    if (writer.far) return 0;
    auto* header = reinterpret_cast<ProgramHeader*>(out);
    header->steps = writer.n;
    header->stepsAt = stepsAt;
    return stepsAt + writer.n * uint32_t(sizeof(Step));
}

// "CH" with six operands separated by single ',' bytes, read as
// EvaluateOperandList reads them (what follows the sixth is not read).
uint32_t CompileRectangle(const uint8_t* s, const int32_t* memory, void* buffer) {
    int32_t types[6] = {};
    Source sources[6];
    int32_t i = 0;
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t used = DecodeSource(s + i, &sources[k]);
        if (used <= 0) return 0;
        i += used;
        if (k < 5 && s[i++] != ',') return 0;
    }
    const int32_t* where[6];
    const uint32_t at = PlaceOperands(types, sources, 6, memory, buffer, where);
    uint8_t* const out = static_cast<uint8_t*>(buffer);
    std::memcpy(out + at, where, sizeof where);
    auto* header = reinterpret_cast<ProgramHeader*>(out);
    header->steps = 0;
    header->stepsAt = at;
    return at + uint32_t(sizeof where);
}

// The operator that starts at s, with n tokens read before it (so that a '+' or
// '-' first in the text signs an operand): its length in bytes with *type set,
// 0 when an operand starts there, -1 for a '!', '=', '&' or '|' not doubled
// as the language writes it.
inline int32_t ScanCalcOperator(const uint8_t* s, int32_t n, int32_t* type) {
    const uint8_t c = s[0];
    const uint8_t d = s[1];
    switch (c) {
    case '!': case '=': case '&': case '|':
        if (d != (c == '!' ? '=' : c)) return -1;
        *type = c == '!' ? kCalcNotEqual : c == '=' ? kCalcEqual : c == '&' ? kCalcAnd : kCalcOr;
        return 2;
    case '<': case '>':
        *type = c == '<' ? (d == '=' ? kCalcLessEqual : kCalcLess) : (d == '=' ? kCalcGreaterEqual : kCalcGreater);
        return d == '=' ? 2 : 1;
    case '*': *type = kCalcMul; return 1;
    case '/': *type = kCalcDiv; return 1;
    case '%': *type = kCalcMod; return 1;
    case '(': *type = kCalcOpen; return 1;
    case ')': *type = kCalcClose; return 1;
    case '+': case '-':
        if (n == 0) return 0;
        *type = c == '+' ? kCalcAdd : kCalcSub;
        return 1;
    default: return 0;
    }
}

}  // namespace

bool CalcEvaluateWellFormed(int32_t* value) {
    const CalcToken* t = gCalcTokens;
    return ParseWellFormed<int32_t>([t](int32_t i) { return t[i].type; }, [t](int32_t i) { return t[i].value; },
                                    ApplyOperator, value);
}

uint32_t CalcCompileTable(const CalcToken* table, void* buffer, uint32_t capacity) {
    int32_t types[kCalcMaxTokens];
    Source sources[kCalcMaxTokens];
    int32_t count = 0;
    while (count < kCalcMaxTokens && table[count].type != kCalcEnd) {
        types[count] = table[count].type;
        sources[count] = {kSourceConst, table[count].value, 0};
        ++count;
    }
    if (table[count].type != kCalcEnd) return 0;
    return CompileTokens(types, sources, count, nullptr, buffer, capacity);
}

uint32_t CalcCompile(const char* argument, int32_t* memory, void* buffer, uint32_t capacity) {
    if (capacity < kCalcProgramMaxBytes) return 0;
    if (argument[0] == 'H') return CompileRectangle(reinterpret_cast<const uint8_t*>(argument + 1), memory, buffer);
    if (argument[0] != 'C') return 0;
    // Tokenizes as CalcEvaluate does, keeping where each operand comes from.
    const char* text = argument + 1;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    const int32_t length = int32_t(std::strlen(text));
    int32_t types[kCalcMaxTokens];
    Source sources[kCalcMaxTokens];
    int32_t i = 0;
    int32_t n = 0;
    while (i < length && n < kCalcMaxTokens) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        int32_t type = kCalcOperand;
        const int32_t op = ScanCalcOperator(s + i, n, &type);
        if (op < 0) return 0;
        if (op > 0) {
            i += op;
        } else {
            const int32_t used = DecodeSource(s + i, &sources[n]);
            if (used <= 0) return 0;
            i += used;
        }
        types[n++] = type;
    }
    return CompileTokens(types, sources, n, memory, buffer, capacity);
}

bool CalcRun(void* program, const int32_t* memory, int32_t base, int32_t* value) {
    uint8_t* const p = static_cast<uint8_t*>(program);
    const ProgramHeader& header = *reinterpret_cast<const ProgramHeader*>(p);
    Dynamic* const dynamics = reinterpret_cast<Dynamic*>(p + Align8(sizeof(ProgramHeader)));
    for (uint32_t i = 0; i < header.dynamics; ++i) {
        Dynamic& d = dynamics[i];
        int64_t cell;
        switch (d.kind) {
        case kSourceBase: cell = base; break;
        case kSourceBaseConst: cell = int64_t(base) + d.a; break;
        case kSourceBaseCell: cell = int64_t(base) + memory[d.a]; break;
        default: {  // kSourceIndexed: a negative index is refused even inside memory
            const int32_t index = memory[d.b];
            if (index < 0) return false;
            cell = int64_t(d.a) + index;
            break;
        }
        }
        if (cell < 0 || cell >= kScriptCells) return false;
        d.value = memory[cell];
    }
    if (header.steps == 0) {
        const int32_t* const* where = reinterpret_cast<const int32_t* const*>(p + header.stepsAt);
        const int32_t v[6] = {*where[0], *where[1], *where[2], *where[3], *where[4], *where[5]};
        *value = InRectangle(v);
        return true;
    }
    const Step* s = reinterpret_cast<const Step*>(p + header.stepsAt);
    const Step* const end = s + header.steps;
    int32_t stack[kCalcMaxTokens];
    int32_t depth = 0;
    int32_t acc = 0;
    int32_t pair = 0;
    for (; s != end; ++s) {
        switch (s->code) {
        case StepCode(kStepLoad, 0): acc = *s->x; break;
        case StepCode(kStepPush, 0): stack[depth++] = acc; break;
#define KESTREL_CALC_STEPS(type)                                                        \
        case StepCode(kStepApply, type): acc = Operate<type>(acc, *s->x); break;        \
        case StepCode(kStepApplyTo, type): acc = Operate<type>(*s->x, acc); break;      \
        case StepCode(kStepPair, type): pair = Operate<type>(*s->x, *s->Y()); break;    \
        case StepCode(kStepWithPair, type): acc = Operate<type>(acc, pair); break;      \
        case StepCode(kStepPop, type): acc = Operate<type>(stack[--depth], acc); break;
        KESTREL_CALC_OPERATORS(KESTREL_CALC_STEPS)
#undef KESTREL_CALC_STEPS
        default: __builtin_unreachable();  // the compiler writes no other code
        }
    }
    *value = acc;
    return true;
}

int32_t CalcEvaluate(CScriptEngine* engine, const char* text) {
    std::memset(gCalcTokens, 0, sizeof gCalcTokens);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    const int32_t length = int32_t(std::strlen(text));
    int32_t i = 0;
    int32_t n = 0;
    while (i < length && n < kCalcMaxTokens) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        int32_t type = kCalcOperand;
        int32_t value = 0;
        int32_t used = ScanCalcOperator(s + i, n, &type);
        if (used == 0) used = engine->EvaluateOperandSpan(text + i, length - i, &value);
        if (used <= 0) {
            ArgumentError(engine);
            return 0;
        }
        i += used;
        gCalcTokens[n].type = type;
        gCalcTokens[n].value = value;
        ++n;
    }
    gCalcTokens[n] = {kCalcEnd, 0};
    int32_t value;
    if (CalcEvaluateWellFormed(&value)) return value;
    return CalcReduceLinked();
}

int32_t CalcReduceLinked() {
    int32_t count = 0;
    while (count < kCalcMaxTokens && gCalcTokens[count].type != kCalcEnd) ++count;
    static CalcList list;
    list.gaveUp = false;
    list.Build(count);
    const int32_t result = list.Reduce(-1);
    return list.gaveUp ? CalcReduce(0) : result;
}

int32_t AngleToDirection8(float angle) {
    const float v = angle + 0.7863982f;
    if (v < 1.5707964f) return 4;
    if (v < 2.3561945f) return 5;
    if (v < 3.1415927f) return 6;
    if (v < 3.926991f) return 7;
    if (v < 4.712389f) return 0;
    if (v < 5.497787f) return 1;
    if (v < 6.2831855f) return 2;
    return 3;
}

int32_t HostCalc(CScriptEngine* engine, const char* argument) {
    int32_t v[6];
    switch (argument[0]) {
    case 'C':
        return CalcEvaluate(engine, argument + 1);
    case 'H':
        if (engine->EvaluateOperandList(argument + 1, v, 6) != 6) {
            ArgumentError(engine);
            return 0;
        }
        return InRectangle(v);
    case 'L': {
        if (engine->EvaluateOperandList(argument + 1, v, 5) != 5) {
            ArgumentError(engine);
            return 0;
        }
        int32_t x, y;
        LineStep(v[0], v[1], v[2], v[3], v[4], &x, &y);
        engine->memory[ScriptCell('x', 0)] = x;
        engine->memory[ScriptCell('y', 0)] = y;
        return AngleToDirection8(AngleTo(float(v[0]), float(v[1]), float(v[2]), float(v[3])));
    }
    case 'R':
        if (!gCalcRandomSeeded) {
            SeedRandomFromClock();
            gCalcRandomSeeded = 1;
        }
        return RandomNext();
    case '_': {
        const uint8_t which = uint8_t(argument[1]);
        if (!which || !engine->EvaluateOperandText(argument + 2, &v[0])) {
            ArgumentError(engine);
            return 0;
        }
        return Trig(which, v[0]);
    }
    default:
        engine->ReportNonCode(int32_t(engine->readPos) - 4);
        return 0;
    }
}

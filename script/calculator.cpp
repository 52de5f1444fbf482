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

int32_t CalcEvaluate(CScriptEngine* engine, const char* text) {
    std::memset(gCalcTokens, 0, sizeof gCalcTokens);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    const int32_t length = int32_t(std::strlen(text));
    int32_t i = 0;
    int32_t n = 0;
    while (i < length && n < kCalcMaxTokens) {
        const uint8_t c = s[i];
        const uint8_t d = s[i + 1];
        int32_t type = kCalcOperand;
        int32_t value = 0;
        switch (c) {
        case ' ':
            ++i;
            continue;
        case '!': case '=': case '&': case '|':
            if (c == '!' && d == '=') type = kCalcNotEqual;
            else if (c == '=' && d == '=') type = kCalcEqual;
            else if (c == '&' && d == '&') type = kCalcAnd;
            else if (c == '|' && d == '|') type = kCalcOr;
            else {
                ArgumentError(engine);
                return 0;
            }
            i += 2;
            break;
        case '<': case '>':
            if (d == '=') {
                type = c == '<' ? kCalcLessEqual : kCalcGreaterEqual;
                i += 2;
            } else {
                type = c == '<' ? kCalcLess : kCalcGreater;
                ++i;
            }
            break;
        case '*': type = kCalcMul; ++i; break;
        case '/': type = kCalcDiv; ++i; break;
        case '%': type = kCalcMod; ++i; break;
        case '(': type = kCalcOpen; ++i; break;
        case ')': type = kCalcClose; ++i; break;
        default:
            if ((c == '+' || c == '-') && n > 0) {
                type = c == '+' ? kCalcAdd : kCalcSub;
                ++i;
                break;
            }
            {
                const int32_t used = engine->EvaluateOperandSpan(text + i, length - i, &value);
                if (used <= 0) {
                    ArgumentError(engine);
                    return 0;
                }
                i += used;
            }
            break;
        }
        gCalcTokens[n].type = type;
        gCalcTokens[n].value = value;
        ++n;
    }
    gCalcTokens[n] = {kCalcEnd, 0};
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
        return int64_t(v[2]) <= v[0] && int64_t(v[0]) < int64_t(v[2]) + v[4] && int64_t(v[3]) <= v[1] &&
               int64_t(v[1]) < int64_t(v[3]) + v[5];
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

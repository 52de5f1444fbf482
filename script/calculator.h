// Host command C: the infix calculator, the rectangle test, the line step,
// random numbers and the scaled trigonometric functions.
#pragma once

#include <cstdint>

class CScriptEngine;

enum : int32_t {
    kCalcOperand = 0,
    kCalcOpen = 1,
    kCalcClose = 2,
    kCalcMul = 3,
    kCalcDiv = 4,
    kCalcMod = 5,
    kCalcAdd = 6,
    kCalcSub = 7,
    kCalcLess = 8,
    kCalcGreater = 9,
    kCalcLessEqual = 10,
    kCalcGreaterEqual = 11,
    kCalcEqual = 12,
    kCalcNotEqual = 13,
    kCalcAnd = 14,
    kCalcOr = 15,
    kCalcEnd = 16,
};

enum : int32_t { kCalcMaxTokens = 256 };

struct CalcToken {
    int32_t type;
    int32_t value;
};

// 256 tokens and the end token; cleared before every expression.
extern CalcToken gCalcTokens[kCalcMaxTokens + 1];
extern uint8_t gCalcRandomSeeded;

int32_t HostCalc(CScriptEngine* engine, const char* argument);
int32_t CalcEvaluate(CScriptEngine* engine, const char* text);
int32_t CalcReduce(int32_t start);
// The value CalcReduce (0) gives, found on a linked copy of the table (the table
// is left as tokenized unless the copy has to give up and CalcReduce runs).
int32_t CalcReduceLinked();
void CalcRemoveTokens(int32_t index, int32_t n);
// Direction 0..7 (0 up, clockwise) of an angle measured from straight down.
int32_t AngleToDirection8(float angle);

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
// The value CalcReduce (0) gives, found in one pass when the table is well
// formed: operand (operator operand)*, where an operand may also be a
// parenthesized well-formed part, up to the end token. False (value left
// alone) for any other table. The table is not changed.
bool CalcEvaluateWellFormed(int32_t* value);

// Compiled forms of "CC" and "CH": a well-formed expression, or the six
// operands of the rectangle test, whose operands are numbers, plain
// variables, letter-index variables and "@" forms, turned into steps over the
// cells they read. Values come from memory at each run, so one compiled form
// serves while the argument's text is unchanged.
enum : uint32_t { kCalcProgramMaxBytes = 12288 };  // room for the compiled form of any 256 tokens
// Compiles the argument of C (the text after the letter, up to its NUL) for
// the given memory into buffer (8-byte aligned, capacity at least
// kCalcProgramMaxBytes). Returns the bytes used, or 0 when it is not
// compiled: another sub-command, a malformed expression, too few operands,
// or reading it would show a message (the reading of the text runs then).
uint32_t CalcCompile(const char* argument, int32_t* memory, void* buffer, uint32_t capacity);
// The same for a token table whose operand tokens stand for their values.
uint32_t CalcCompileTable(const CalcToken* table, void* buffer, uint32_t capacity);
// Runs a compiled form with the pointer base: false when a "@" form or a
// letter-index variable lands outside memory (the reading of the text
// reports that); *value is then left alone.
bool CalcRun(void* program, const int32_t* memory, int32_t base, int32_t* value);
// Direction 0..7 (0 up, clockwise) of an angle measured from straight down.
int32_t AngleToDirection8(float angle);

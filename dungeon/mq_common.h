// Conventions shared by the MQ host commands: argument errors reported at the
// reading position - 4, "x,y" arguments defaulting to x0 and y0, cells of
// pixel positions and directions of any number.
#pragma once

#include <cstdint>

#include "script/script_engine.h"

// HP in percent of the maximum: 0 for a maximum of 0, at least 1 while any is left.
int32_t PercentOf(int32_t maximum, int32_t current);

namespace mq {

enum : int32_t {
    kTrapChestKind = 14,
    // Two occupants for every cell the enemy square can cover (columns 1..54, rows 1..62).
    kEnemyListCapacity = 2 * 54 * 62,
};

inline int32_t& Cell(CScriptEngine* engine, char letter) { return engine->memory[ScriptCell(letter, 0)]; }

// Reports a malformed argument; the value of the command is then 0.
inline int32_t Fail(CScriptEngine* engine) {
    engine->ReportError(int32_t(engine->readPos) - 4);
    return 0;
}

// The cell of a pixel coordinate: whole pixels / 16, both truncated toward zero.
inline int32_t PixelCell(float p) { return int32_t(p) / 16; }

// |n| mod 8 for every n, the most negative one included.
inline int32_t Direction8(int32_t n) {
    const int64_t v = n < 0 ? -int64_t(n) : int64_t(n);
    return int32_t(v % 8);
}

// "x,y": exactly two operands, or none for x0 and y0. False on anything else.
inline bool ReadCellArgument(CScriptEngine* engine, const char* text, int32_t* x, int32_t* y) {
    if (!*text) {
        *x = Cell(engine, 'x');
        *y = Cell(engine, 'y');
        return true;
    }
    int32_t v[2];
    if (engine->EvaluateOperandList(text, v, 2) != 2) return false;
    *x = v[0];
    *y = v[1];
    return true;
}

}  // namespace mq

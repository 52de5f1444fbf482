// Runs Kestrel programs for the tests: a program text goes through both
// preprocessing passes and runs to its end on one shared engine, on a fresh
// headless machine, and the result holds the boxes shown, the stop flag and
// the engine for reading cells.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/random.h"
#include "platform/headless/headless.h"
#include "script/calculator.h"
#include "script/host_commands.h"
#include "script/script_engine.h"

namespace kestrel {

// The engine is 2 MB; one serves the whole test program and each run resets it.
inline CScriptEngine& Engine() {
    static CScriptEngine* engine = new CScriptEngine;
    return *engine;
}

// "a0", "b12", "z999" -> cell number.
inline int32_t CellOf(const std::string& name) {
    return ScriptCell(name[0], std::stoi(name.substr(1)));
}

struct Run {
    std::vector<std::string> boxes;  // texts in UTF-8
    std::vector<std::string> captions;
    uint8_t stop = 0;
    uint32_t depth = 0;
    long statements = 0;
    bool finished = false;  // ended before the statement limit
    int32_t Cell(const std::string& name) const { return Engine().memory[CellOf(name)]; }
};

inline void Preprocess(CScriptEngine& e, const std::string& text) {
    e.Reset();
    e.LoadText(text.data(), int32_t(text.size()));
    e.StripComments();
    e.CompactProgram();
}

inline std::string Compacted(const std::string& text) {
    CScriptEngine& e = Engine();
    Preprocess(e, text);
    return std::string(reinterpret_cast<const char*>(e.text), size_t(e.textLength));
}

// How a program is run: statement by statement, in runs of 101 statements
// (as the run loops batch them), or statement by statement read from the text
// alone, without decoded forms.
enum class Mode { kPerCall, kBatched, kFromText };

// Runs until the end of the text, a stop, a statement result of 0, or the limit.
inline Run RunPrepared(CScriptEngine& e, long limit = 20000000, Mode mode = Mode::kPerCall) {
    Run r;
    const size_t first = headless::Boxes().size();
    e.useDecoded = mode != Mode::kFromText;
    if (mode == Mode::kBatched) {
        bool ended = false;
        while (!ended && r.statements < limit)
            r.statements += e.RunStatements(int32_t(std::min<long>(101, limit - r.statements)), &ended);
        r.finished = ended;
    } else {
        while (e.readPos < uint32_t(e.textLength) && e.stopFlag == 0) {
            if (r.statements >= limit) break;
            ++r.statements;
            if (!e.ExecuteStatement()) break;
        }
        r.finished = r.statements < limit;
    }
    e.useDecoded = 1;
    const auto& boxes = headless::Boxes();
    for (size_t i = first; i < boxes.size(); ++i) {
        r.boxes.push_back(boxes[i].text);
        r.captions.push_back(boxes[i].caption);
    }
    r.stop = e.stopFlag;
    r.depth = e.stackDepth;
    return r;
}

// Everything a run leaves in the engine, for comparing two runs.
inline std::string EngineState(const CScriptEngine& e) {
    std::string s(reinterpret_cast<const char*>(e.memory), sizeof e.memory);
    s.append(reinterpret_cast<const char*>(e.stack), e.stackDepth * sizeof(uint32_t));
    s.append(reinterpret_cast<const char*>(e.labels), sizeof e.labels);
    s += std::to_string(e.readPos) + "/" + std::to_string(e.pointerBase) + "/" + std::to_string(e.stopFlag);
    return s;
}

// Runs the program three ways (see Mode) from the same start and expects the
// same statements, boxes and engine state from each; returns the first run.
inline Run RunProgram(const std::string& text, const std::function<void(CScriptEngine&)>& setup = nullptr,
                      long limit = 20000000) {
    CScriptEngine& e = Engine();
    const uint32_t seed = RandomState();
    const uint8_t seeded = gCalcRandomSeeded;
    const ScriptGraphicsSettings graphics = gScriptGraphics;
    Run first;
    std::string firstState;
    for (Mode mode : {Mode::kPerCall, Mode::kBatched, Mode::kFromText}) {
        headless::Reset();
        SeedRandom(seed);
        gCalcRandomSeeded = seeded;
        gScriptGraphics = graphics;
        Preprocess(e, text);
        if (setup) setup(e);
        Run r = RunPrepared(e, limit, mode);
        if (mode == Mode::kPerCall) {
            first = r;
            firstState = EngineState(e);
            continue;
        }
        const char* name = mode == Mode::kBatched ? "in runs of 101" : "from the text alone";
        EXPECT_EQ(r.statements, first.statements) << name << ": " << text;
        EXPECT_EQ(r.boxes, first.boxes) << name << ": " << text;
        EXPECT_TRUE(EngineState(e) == firstState) << name << ": " << text;
    }
    // Leave the engine as the first run left it.
    headless::Reset();
    SeedRandom(seed);
    gCalcRandomSeeded = seeded;
    gScriptGraphics = graphics;
    Preprocess(e, text);
    if (setup) setup(e);
    return RunPrepared(e, limit, Mode::kPerCall);
}

// A second engine, for running a program beside the shared one.
inline CScriptEngine& SecondEngine() {
    static CScriptEngine* engine = new CScriptEngine;
    return *engine;
}

// Runs the program statement by statement on the shared engine with decoded
// forms and, beside it, on a second engine from the text alone (same hosts),
// and expects the same result, boxes and engine state after every statement,
// up to the limit. The programs must not seed the random generator from the
// clock ("CR" in a program that has not drawn before).
inline void ExpectSameAfterEveryStatement(const std::string& text,
                                          const std::function<void(CScriptEngine&)>& setup = nullptr,
                                          long limit = 5000) {
    SCOPED_TRACE("program: " + text);
    CScriptEngine& a = Engine();
    CScriptEngine& b = SecondEngine();
    headless::Reset();
    std::copy(std::begin(a.hosts), std::end(a.hosts), std::begin(b.hosts));
    for (CScriptEngine* e : {&a, &b}) {
        Preprocess(*e, text);
        if (setup) setup(*e);
    }
    a.useDecoded = 1;
    b.useDecoded = 0;
    // Each engine draws from its own copy of the generator.
    uint32_t seeds[2] = {RandomState(), RandomState()};
    for (long n = 0; n < limit; ++n) {
        const bool runs = a.readPos < uint32_t(a.textLength) && a.stopFlag == 0;
        ASSERT_EQ(runs, b.readPos < uint32_t(b.textLength) && b.stopFlag == 0) << "statement " << n;
        if (!runs) break;
        int32_t results[2];
        std::vector<std::string> shown[2];
        for (int i = 0; i < 2; ++i) {
            const size_t before = headless::Boxes().size();
            SeedRandom(seeds[i]);
            results[i] = (i == 0 ? a : b).ExecuteStatement();
            seeds[i] = RandomState();
            for (size_t k = before; k < headless::Boxes().size(); ++k) shown[i].push_back(headless::Boxes()[k].text);
        }
        ASSERT_EQ(results[0], results[1]) << "statement " << n;
        ASSERT_EQ(shown[0], shown[1]) << "statement " << n;
        ASSERT_TRUE(EngineState(a) == EngineState(b)) << "statement " << n << " at " << b.readPos;
        if (!results[0]) break;
    }
    b.useDecoded = 1;
}

using Cells = std::vector<std::pair<std::string, int32_t>>;
using Boxes = std::vector<std::string>;

// One row of a program table.
struct Case {
    std::string program;
    Cells cells;        // expected values after the run
    Boxes boxes = {};   // expected box texts, in order
    uint8_t stop = 0;   // expected stop flag
};

inline std::ostream& operator<<(std::ostream& os, const Case& c) { return os << '\'' << c.program << '\''; }

inline void ExpectCase(const Case& c) {
    SCOPED_TRACE("program: " + c.program);
    const Run r = RunProgram(c.program);
    ASSERT_TRUE(r.finished) << "did not end";
    EXPECT_EQ(r.boxes, c.boxes);
    EXPECT_EQ(int(r.stop), int(c.stop));
    for (const auto& [name, value] : c.cells) EXPECT_EQ(r.Cell(name), value) << name;
}

}  // namespace kestrel

// Runs Kestrel programs for the tests: a program text goes through both
// preprocessing passes and runs to its end on one shared engine, on a fresh
// headless machine, and the result holds the boxes shown, the stop flag and
// the engine for reading cells.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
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

// Runs until the end of the text, a stop, a statement result of 0, or the limit.
inline Run RunPrepared(CScriptEngine& e, long limit = 20000000) {
    Run r;
    const size_t first = headless::Boxes().size();
    while (e.readPos < uint32_t(e.textLength) && e.stopFlag == 0) {
        if (r.statements >= limit) break;
        ++r.statements;
        if (!e.ExecuteStatement()) break;
    }
    r.finished = r.statements < limit;
    const auto& boxes = headless::Boxes();
    for (size_t i = first; i < boxes.size(); ++i) {
        r.boxes.push_back(boxes[i].text);
        r.captions.push_back(boxes[i].caption);
    }
    r.stop = e.stopFlag;
    r.depth = e.stackDepth;
    return r;
}

inline Run RunProgram(const std::string& text, const std::function<void(CScriptEngine&)>& setup = nullptr,
                      long limit = 20000000) {
    headless::Reset();
    CScriptEngine& e = Engine();
    Preprocess(e, text);
    if (setup) setup(e);
    return RunPrepared(e, limit);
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

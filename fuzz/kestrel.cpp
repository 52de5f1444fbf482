// The Kestrel interpreter on arbitrary program text: both preprocessing passes,
// then execution under a statement budget, with the base host commands and a
// real (headless) main window. Nothing may read or write outside the engine's
// tables, the text or the frame, and every run ends within the budget.
//
// Each program runs three ways from the same start: in runs of 101 statements
// with decoded statements, one statement per call with them, and one per call
// read from the text alone. All three must leave the same engine state and
// show the same boxes after the same number of statements. Then it runs as
// the game's turns do, three times from its start with memory kept: with the
// text kept fixed, in runs of 1, 3 and 101 statements, and read from the text
// alone; both must end the same. The runs of 101 statements also run on a
// copy of the text in a buffer of exactly its length and NUL, so that no
// reading past the end of a text other than the engine's own goes unseen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/startup.h"
#include "platform/headless/headless.h"
#include "script/calculator.h"
#include "script/host_commands.h"
#include "script/script_engine.h"

namespace {

constexpr long kStatementBudget = 10000;

// G draws go to a small view, so that a budget of whole-screen blends stays
// cheap; the clipping is the same code at any size.
uint16_t gSmallView[64 * 36];

// A fresh headless machine with an active main window, so that "GF" frames
// pass their pacing; the recorded boxes start empty again.
void FreshMachine() {
    // The game's hooks and global objects, built once as the program entry builds them.
    static const bool started = (InstallGameHooks(), CreateGlobalObjects(), true);
    (void)started;
    headless::Reset();
    CWindMain& w = gMainWindow;
    if (!w.frame.pixels) w.frame.Create(960, 540);
    gScreenView = SurfaceView();
    gScreenView.pixels = gSmallView;
    gScreenView.pitch = 64;
    gScreenView.height = 36;
    static WindowClass cls;
    if (w.CreateMain(cls, "Morvane2", 0, 0, 960, 540, 0) == 0) gMainWnd = 1;
    PumpMessages();
    ResetInput();
    ResetFrameClock();
    gFramePeriod = 100;  // 1 ms frames: "GF" loops stay cheap under the budget
    InitScriptGraphics();
    SeedRandom(1);
    gCalcRandomSeeded = 0;
}

enum class Mode { kBatched, kOwnBuffer, kPerCall, kFromText, kFixedTurns, kFromTextTurns };

std::string RunOnce(CScriptEngine& e, const uint8_t* data, size_t size, Mode mode) {
    FreshMachine();
    e.Reset();
    e.LoadText(reinterpret_cast<const char*>(data), int32_t(size));
    e.StripComments();
    e.CompactProgram();
    e.useDecoded = mode != Mode::kFromText && mode != Mode::kFromTextTurns;
    long statements = 0;
    std::unique_ptr<uint8_t[]> own;
    if (mode == Mode::kOwnBuffer) {
        own.reset(new uint8_t[size_t(e.textLength) + 1]);
        std::memcpy(own.get(), e.text, size_t(e.textLength) + 1);
        e.text = own.get();
    }
    if (mode == Mode::kBatched || mode == Mode::kOwnBuffer) {
        bool ended = false;
        while (!ended && statements < kStatementBudget)
            statements += e.RunStatements(int32_t(std::min<long>(101, kStatementBudget - statements)), &ended);
    } else if (mode == Mode::kFixedTurns || mode == Mode::kFromTextTurns) {
        e.SetTextsFixed(mode == Mode::kFixedTurns);
        constexpr long kTurn = kStatementBudget / 3;
        for (int turn = 0, k = 0; turn < 3; ++turn) {
            e.readPos = 0;
            e.stackDepth = 0;
            e.pointerBase = 0;
            e.stopFlag = kScriptRunning;
            bool ended = false;
            for (long n = 0; !ended && n < kTurn; ++k) {
                const long batch = mode == Mode::kFromTextTurns ? 101 : k % 3 == 0 ? 1 : k % 3 == 1 ? 3 : 101;
                n += e.RunStatements(int32_t(std::min(batch, kTurn - n)), &ended);
            }
            statements = statements * 7 + long(e.readPos);  // where each turn ended
        }
        e.SetTextsFixed(false);
    } else {
        while (e.readPos < uint32_t(e.textLength) && e.stopFlag == kScriptRunning && statements < kStatementBudget) {
            ++statements;
            if (!e.ExecuteStatement()) break;
        }
    }
    e.useDecoded = 1;
    e.text = e.textBuffer;
    std::string out(reinterpret_cast<const char*>(e.memory), sizeof e.memory);
    out.append(reinterpret_cast<const char*>(e.stack), e.stackDepth * sizeof(uint32_t));
    out.append(reinterpret_cast<const char*>(e.labels), sizeof e.labels);
    out += std::to_string(statements) + "/" + std::to_string(e.readPos) + "/" + std::to_string(e.pointerBase) + "/" +
           std::to_string(e.stopFlag);
    for (const auto& box : headless::Boxes()) out += "\n" + box.caption + ": " + box.text;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CScriptEngine* engine = [] {
        // No data files: "SM" must not find music archives in whatever folder the fuzzer runs in.
        std::strcpy(gExeDir, "/nonexistent-morvane-fuzz/");
        return new CScriptEngine;
    }();
    if (size > size_t(kScriptMaxProgram)) return 0;
    const std::string batched = RunOnce(*engine, data, size, Mode::kBatched);
    const std::string perCall = RunOnce(*engine, data, size, Mode::kPerCall);
    const std::string ownBuffer = RunOnce(*engine, data, size, Mode::kOwnBuffer);
    const std::string fromText = RunOnce(*engine, data, size, Mode::kFromText);
    if (batched != fromText || ownBuffer != fromText || perCall != fromText) __builtin_trap();
    if (RunOnce(*engine, data, size, Mode::kFixedTurns) != RunOnce(*engine, data, size, Mode::kFromTextTurns))
        __builtin_trap();
    return 0;
}

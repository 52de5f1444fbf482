// The Kestrel interpreter on arbitrary program text: both preprocessing passes,
// then execution under a statement budget, with the base host commands and a
// real (headless) main window. Nothing may read or write
// outside the engine's tables, the text or the frame, and every run ends
// within the budget.
#include <cstddef>
#include <cstdint>

#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/os.h"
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CScriptEngine* engine = new CScriptEngine;
    if (size > size_t(kScriptMaxProgram)) return 0;
    FreshMachine();
    CScriptEngine& e = *engine;
    e.Reset();
    e.LoadText(reinterpret_cast<const char*>(data), int32_t(size));
    e.StripComments();
    e.CompactProgram();
    long statements = 0;
    while (e.readPos < uint32_t(e.textLength) && e.stopFlag == kScriptRunning && statements < kStatementBudget) {
        ++statements;
        if (!e.ExecuteStatement()) break;
    }
    return 0;
}

// Start values of engine/.
#include "engine/reset.h"

#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "engine/startup.h"
#include "engine/transitions.h"

// Calls the resets of the start-up, main loop and window first, then clears the input hook, the
// wipe buffer and the play state directly; the range cell returns to -1.
void ResetEngineState() {
    ResetStartupState();
    ResetMainLoopState();
    ResetMainWindowState();
    gAutoRepeatHook = nullptr;
    ReleaseWipeBuffer();

    gPlayKind = 0;
    gEditorFlags = 0;
    gPlayStateBlock = PlayStateBlock();
    gRangeStartCell = -1;
    gPlayTimeStamp = 0;
    gSpecialUnlocks = 0;
}

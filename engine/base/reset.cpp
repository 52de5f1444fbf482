// Start values of engine/base/.
#include "engine/base/reset.h"

#include <cstring>

#include "engine/base/archive.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/global_order.h"
#include "engine/base/input_state.h"
#include "engine/base/lzss.h"
#include "engine/base/memory.h"
#include "engine/base/options.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "engine/base/window_state.h"

// Puts the shared state of engine/base/ back in one pass, by plain assignment, clearing and calls
// to the smaller reset functions. The archive is closed before its object is rebuilt, so the close
// still works on the old object.
void ResetEngineBaseState() {
    CloseDataArchive();
    RebuildObject(gArchive);
    ResetDataPaths();
    memset(gLzssRing, 0, sizeof gLzssRing);
    // A fixed seed, not the clock, so the draws after a reset repeat from run to run.
    SeedRandom(1);
    gErrorFlags = 0;

    gHeldKeys = gHeldDirs = gRepeatKeys = gRepeatDirs = gLastDir = 0;
    gMouseX = gMouseY = gPrevMouseX = gPrevMouseY = 0;
    gMouseMoved = 0;
    gMouseSwapped = 0;
    ResetTouchState();
    // ResetTouchState leaves the ripples alone, so they are cleared here.
    memset(gTapEffects, 0, sizeof gTapEffects);

    memset(gUtf8Buffer, 0, sizeof gUtf8Buffer);
    memset(gTextBuffer, 0, sizeof gTextBuffer);
    gBoxCaption = "Box";
    memset(gErrorBoxText, 0, sizeof gErrorBoxText);
    gMainWnd = 0;
    gWindowProcHook = nullptr;
    gOptions = OptionsRecord();

    gButtonHoverHook = nullptr;
    gHoveredButton = -1;
    gBlinkCounters = {0, 0, 0, 0.085f};
}

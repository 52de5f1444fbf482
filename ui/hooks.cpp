// The UI toolkit's hooks.
#include "ui/hooks.h"

#include "engine/base/memory.h"
#include "engine/input.h"
#include "engine/startup.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/text_colors.h"

namespace {

// Puts the auto-repeat gate and two release functions into hook slots, so that lower code reaches
// them through pointers and needs no UI headers.
void ReleaseSharedWork() { gFieldSortList.Free(); }
void ReleaseMenuGrid() { gMenuGrid.Clear(); }

}  // namespace

void InstallUiHooks() {
    gAutoRepeatHook = CheckAutoRepeat;
    gGlobalObjectHooks[kGlobalSharedWork] = {nullptr, ReleaseSharedWork};
    gGlobalObjectHooks[kGlobalMenuGrid] = {nullptr, ReleaseMenuGrid};
}
